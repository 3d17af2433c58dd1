/*
 * Runs a cutoff value from 0 to 1 to cover the camera's image, or from 1 to 0 to uncover it. Both
 * directions share one routine that steps each frame, waits briefly, switches the effect off and
 * then raises the events. The instant cover starts no routine and leaves the effect on until a
 * later transition ends. The events are static, so a handler hears every instance.
 */
#include "game/foundation/camera_transitioner.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "game/foundation/apply_img_effect_to_cam.h"
#include "game/foundation/messenger.h"
#include "game/foundation/transition_shaders.h"

namespace game {

engine::Event<> CameraTransitioner::onTransOutEnded_;
engine::Event<> CameraTransitioner::onTransInEnded_;
engine::Event<> CameraTransitioner::onTransEnded_;

namespace {

constexpr const char* kCutoff = "_Cutoff";

}  // namespace

void CameraTransitioner::Awake() {
  MakeInstancedMaterial();
  if (!imgEffectScript) {
    auto* effect = gameObject().AddComponent<ApplyImgEffectToCam>();
    effect->mat = instancedTransMat;
    effect->SetEnabled(false);
    imgEffectScript = effect;
  }
  // A scene may be asked to start covered.
  if (Messenger* messenger = Messenger::Instance()) {
    for (const ValueTable& table : messenger->ReceiveMessage("TransitionMessage")) {
      if (table.Has("ScreenTransition")) GoFullBlack();
    }
  }
}

void CameraTransitioner::TransitionOut(float transitionTime) { StartTransition(0, 1, transitionTime); }

void CameraTransitioner::TransitionIn(float transitionTime) { StartTransition(1, 0, transitionTime); }

void CameraTransitioner::GoFullBlack() {
  inTransition = true;
  MakeInstancedMaterial();
  SetEffectEnabled(true);
  instancedTransMat->SetFloat(kCutoff, 1);
}

void CameraTransitioner::MakeInstancedMaterial() {
  // The copy is made once and kept, and cloning leaves `transitionMaterial` itself unchanged by
  // the animation.
  if (instancedTransMat) return;
  instancedTransMat = transitionMaterial ? transitionMaterial->Clone() : TransitionShaders::CreateCutoffMaterial();
}

void CameraTransitioner::StartTransition(float from, float to, float transitionTime) {
  // The running transition ends here, without its events.
  if (inTransition) StopAllRoutines();
  MakeInstancedMaterial();
  StartRoutine(Transition(from, to, transitionTime));
}

engine::Routine CameraTransitioner::Transition(float from, float to, float transitionTime) {
  inTransition = true;
  SetEffectEnabled(true);
  float timer = 0;
  while (timer <= transitionTime) {
    timer += engine::Time::deltaTime();
    // The timer has already advanced, so the first frame moves, and the clamp lands the last one
    // on `to`: 0.5 s in frames of 0.2 s gives shares 0.4, 0.8 and 1. A time of 0 goes straight to
    // 1 without dividing by zero.
    float share = transitionTime > 0 ? std::clamp(timer / transitionTime, 0.0f, 1.0f) : 1.0f;
    if (imgEffectScript && imgEffectScript->mat) imgEffectScript->mat->SetFloat(kCutoff, from + (to - from) * share);
    co_await engine::NextFrame{};
  }
  co_await engine::Seconds{cameraWait};
  inTransition = false;
  SetEffectEnabled(false);
  // `from` tells the direction. The flag is already cleared, so a handler can start the next
  // transition without stopping this routine.
  if (from == 0) onTransOutEnded_.Raise();
  if (from == 1) onTransInEnded_.Raise();
  onTransEnded_.Raise();
}

void CameraTransitioner::SetEffectEnabled(bool enabled) {
  if (imgEffectScript) imgEffectScript->SetEnabled(enabled);
}

}  // namespace game
