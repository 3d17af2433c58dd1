#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// The "Options Panel" template: a window with the settings in a scrolling
/// list (and, in debug builds, the developer's buttons below them), a slider
/// beside the list and a back button.
class OptionsPanelLayout {
 public:
  /// The revive tokens the developer's button grants.
  static constexpr int kDeveloperTokens = 5;

  static engine::GameObject* Build();
};

}  // namespace game
