#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class RenderTexture;
}  // namespace engine

namespace game {

class CreateTransitionRT;

enum class TransitionType : std::int32_t {
  Show = 0,  ///< ink flowing in
  Hide = 1,  ///< ink flowing out
};

/// Told when an ink animation starts (transitioning true) and when it has
/// ended (false).
using OnTransitionStateChange = std::function<void(TransitionType type, bool transitioning)>;

/// The ink that covers scene changes: it flows over the screen ("InkFlow")
/// before the old scene goes and off it ("InkFlowOut") once the new scene
/// stands. One lives for the whole run of the app, made from the
/// "TransitionEffectHandler" template: its camera renders the ink into a
/// render texture (through the `CreateTransitionRT` effect) that the
/// `TransitionImage` on its own top-most canvas shows. While the ink covers
/// the screen the raycaster of the canvas tagged "MainCanvas" is off. The
/// animations and their waits count real time, so they also run while the
/// game is paused. A later handler destroys its object.
class TransitionEffectHandler : public engine::SingletonBehaviour<TransitionEffectHandler, engine::SingletonRules{
    .persistent = true}> {
 public:
  static constexpr std::string_view inkFlowInAnimationStateName = "InkFlow";
  static constexpr std::string_view inkFlowOutAnimationStateName = "InkFlowOut";
  /// The tag of the scene's main canvas, whose raycaster the ink switches off.
  static constexpr const char* kMainCanvasTag = "MainCanvas";

  /// Raised at once when an animation starts and in the routine phase of the
  /// frame in which it has ended, before that animation's callback runs.
  /// Shared by every handler of the run; subscribers keep a
  /// `ScopedConnection`.
  static engine::Sink<TransitionType, bool> OnTransitionStateChange() { return engine::Sink(onTransitionStateChange_); }

  /// The handler: the recorded one, else the first in the loaded scenes (then
  /// recorded). Null in a scene without one.
  static TransitionEffectHandler* Instance() { return FindInstance(); }
  /// Registers the "TransitionEffectHandler" template.
  static void RegisterTemplate();

  /// Plays the ink in and then loads `scene`. True when the change is under
  /// way; false, with nothing changed, when a transition is already running
  /// (the request is dropped) or the scene is unknown. Without a handler the
  /// scene loads at once, with a log line.
  static bool LoadSceneWithTransition(std::string_view scene);

  /// Plays the ink in (covering the screen, input off) and then runs `cb`.
  /// False, and `cb` never runs, while a transition is running.
  bool Show(std::function<void()> cb = {});
  /// Plays the ink out, then runs `cb` and switches the input back on.
  /// False, and `cb` never runs, while a transition is running.
  bool Hide(std::function<void()> cb = {});

  bool CurrentlyTransitioning() const { return currentlyTransitioning; }
  /// What the camera renders the ink into.
  std::shared_ptr<engine::RenderTexture> RenderTexture() const;

  /// Played when the ink starts to flow either way; null plays nothing.
  engine::AudioClipRef whooshClip;

 protected:
  void OnAwake() override;

 private:
  static engine::Event<TransitionType, bool> onTransitionStateChange_;

  bool Play(TransitionType type, std::string_view state, std::function<void()> cb);
  engine::Routine WaitForAnimation(TransitionType type, std::function<void()> cb);
  /// Switches the raycaster of the canvas tagged "MainCanvas", when there is one.
  static void SetInput(bool enabled);
  void SetRendering(bool on);
  void MatchTargetToScreen();

  engine::Handle<engine::Camera> camera;
  engine::Handle<engine::Animator> anim;
  engine::Handle<CreateTransitionRT> imgEffect;
  engine::Handle<engine::AudioSource> whoosh;
  bool currentlyTransitioning = false;
};

}  // namespace game
