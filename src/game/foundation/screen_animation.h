#pragma once

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
}  // namespace engine

namespace game {

/// The screens' open and close motion: a short scale-and-fade. States
/// "Hidden" (the default, nothing shown), "Open" and "Close", switched by the
/// bool "IsOpen". The root's CanvasGroup fades; the object at `scalePath`
/// (below the root; empty: nothing scales) grows in and shrinks out.
class ScreenAnimation {
 public:
  static constexpr float kSeconds = 0.25f;
  static std::shared_ptr<const engine::AnimatorController> Controller(const std::string& scalePath);
};

}  // namespace game
