#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// The developer scene "UploadLevel": every own level file of the data
/// folder as a row with an upload control, so that each can be sent to the
/// level server under the author "Unknown". Reached from the options'
/// developer control; its back control returns to the menu.
class UploadLevel : public engine::Behaviour {
 public:
  static constexpr const char* kSceneName = "UploadLevel";
  static constexpr const char* kAuthor = "Unknown";

  /// Registers the scene; `persistentObjects` makes the objects every scene
  /// of the game stands on (the profile, the services) when they are missing.
  static void RegisterScene(std::function<void()> persistentObjects);

  engine::Handle<engine::ui::RectTransform> container;

  /// Rows for the own level files ("*.bytes" without "AUTOSAVE" or ";").
  void FillContainer();

 protected:
  void Start() override;
};

}  // namespace game
