#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The random-blob offer of the level selector: every `minutes` of the game
/// clock a rewarded video gives a trial blob of a random recipe in the
/// selector's first empty glass, made in the lab. The next offer's time is
/// the protected long "cooldown".
class RandomBlobTimer : public engine::Behaviour {
 public:
  static constexpr const char* kCooldownKey = "cooldown";

  /// The offer's button under `parent` at `position`.
  static RandomBlobTimer* Build(engine::ui::RectTransform& parent, engine::Vec2 position);

  /// Offline: the no-network message. With no empty glass nothing (the
  /// video would pay for nothing). Otherwise a rewarded video; a completed
  /// one starts the pause, makes the first empty glass the selected one and
  /// opens the lab to make the blob there.
  void OnClick();

  int minutes = 2;
  std::int64_t cooldown = 0;
  bool buttonAvailable = false;
  int previewSec = -1;
  /// The index of the selector's first empty glass, set by the selector
  /// (which shows the offer only while there is one); none or -1: no blob.
  std::function<int()> firstEmpty;

  engine::Handle<engine::ui::Button> button;
  engine::Handle<engine::ui::Text> containerTimer;
  engine::Handle<engine::GameObject> shine, particle, gradientImg;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  int EmptyGlass() const;
  void Rewarded(bool completed);
  void ShowUp(bool up);
  float clock_ = 0;
};

}  // namespace game
