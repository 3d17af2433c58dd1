#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace testing_support {

using CallList = std::vector<std::string>;

/// A behaviour that writes "<object>:<Callback>" to a shared list for every
/// lifecycle callback, so that a test asserts on the order as a whole.
/// `onX` hooks let a test act inside a callback.
class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::shared_ptr<CallList> calls, bool recordUpdates = true)
      : calls_(std::move(calls)), recordUpdates_(recordUpdates) {}

  std::function<void()> onAwake, onStart, onUpdate, onEnable, onDisable, onDestroy;

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void FixedUpdate() override {
    if (recordUpdates_) Note("FixedUpdate", nullptr);
  }
  void Update() override {
    if (recordUpdates_) Note("Update", onUpdate);
    else if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (recordUpdates_) Note("LateUpdate", nullptr);
  }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)", nullptr); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)", nullptr); }
  void OnApplicationQuit() override { Note("Quit", nullptr); }

 private:
  void Note(const char* what, const std::function<void()>& hook) {
    calls_->push_back(gameObject().name() + ":" + what);
    if (hook) hook();
  }
  std::shared_ptr<CallList> calls_;
  bool recordUpdates_;
};

}  // namespace testing_support
