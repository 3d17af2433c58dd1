/*
 * Builds a screen's animator controller in code: three states of equal length, each with an alpha
 * track, and a scale track on the two moving ones. One bool drives every transition, so the caller
 * only flips it and the graph picks the motion.
 */
#include "game/foundation/screen_animation.h"

#include "engine/anim/animator_controller.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/gui_animator_controlled_by_panel.h"

namespace game {
namespace {

void Fade(engine::AnimatorState& state, float from, float to) {
  state.AddTrack<float>()
      .AddKey(0, from)
      .AddKey(ScreenAnimation::kSeconds, to)
      .SetInterpolation(engine::KeyInterpolation::EaseInOut)
      .Bind<engine::ui::CanvasGroup>([](engine::ui::CanvasGroup& group, float alpha) { group.alpha = alpha; });
}

void Scale(engine::AnimatorState& state, const std::string& path, float from, float mid, float to) {
  // An empty path would bind to the root itself, so no track is made for it.
  if (path.empty()) return;
  // Opening runs 0.85 at 0 s, 1.03 at 0.175 s and 1 at 0.25 s; z stays 1 throughout.
  state.AddTrack<engine::Vec3>(path)
      .AddKey(0, engine::Vec3(from, from, 1))
      .AddKey(ScreenAnimation::kSeconds * 0.7f, engine::Vec3(mid, mid, 1))
      .AddKey(ScreenAnimation::kSeconds, engine::Vec3(to, to, 1))
      .SetInterpolation(engine::KeyInterpolation::EaseInOut)
      .BindLocalScale();
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> ScreenAnimation::Controller(const std::string& scalePath) {
  // The names the panel's animator is driven by.
  using Panel = GuiAnimatorControlledByPanel;
  const char* isOpen = Panel::switchAnimationParameter;
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddBool(isOpen);
  engine::AnimatorLayer& layer = controller->layer(0);
  engine::AnimatorState& hidden = layer.AddState(Panel::hiddenAnimationState, kSeconds);
  // A flat track still writes alpha 0, which keeps the screen invisible until it is first opened.
  Fade(hidden, 0, 0);
  hidden.AddTransition(Panel::openAnimationState).If(isOpen);
  engine::AnimatorState& open = layer.AddState(Panel::openAnimationState, kSeconds);
  Fade(open, 0, 1);
  // A little overshoot reads as a pop.
  Scale(open, scalePath, 0.85f, 1.03f, 1);
  open.AddTransition(Panel::closeAnimationState).IfNot(isOpen);
  engine::AnimatorState& close = layer.AddState(Panel::closeAnimationState, kSeconds);
  Fade(close, 1, 0);
  Scale(close, scalePath, 1, 0.97f, 0.85f);
  // Reopening goes straight from the closed state; no transition leads back to the hidden one.
  close.AddTransition(Panel::openAnimationState).If(isOpen);
  layer.SetDefaultState(Panel::hiddenAnimationState);
  return controller;
}

}  // namespace game
