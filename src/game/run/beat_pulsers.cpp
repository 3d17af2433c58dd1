/*
 * Eases a bass level and feeds it to a background material, a camera effect's material or an
 * object's scale. The smoothing rule is shared, but each pulser keeps its own currentValue and
 * must advance it once per frame.
 */
#include "game/run/beat_pulsers.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/foundation/audio_peer.h"

namespace game {

float BeatPulse::Step(float current, float dt) {
  if (AudioPeer::equalizerCurve.length() == 0) return current;
  const float target = std::clamp(AudioPeer::equalizerCurve.Evaluate(0) / 6, 0.0f, 1.0f);
  // A curve value of 3 makes the target 0.5; from 0 with dt 0.02 the step covers a fifth of the
  // way, to 0.1. The cap at 1 stops frames longer than 0.1 s from overshooting.
  return current + (target - current) * std::min(dt * 10, 1.0f);
}

void PulsingBackground::Awake() {
  engine::Renderer* renderer = GetComponent<engine::Renderer>();
  const engine::Material* shared = renderer ? renderer->sharedMaterial().get() : nullptr;
  // Tested on the shared material, before a copy is made.
  if (!shared || !shared->HasProperty(kPulseT)) {
    engine::Destroy(this);
    return;
  }
  renderer_ = renderer;
  renderer->material();  // its own copy, so only this background pulses
}

void PulsingBackground::Update() {
  engine::Renderer* renderer = renderer_.Get();
  if (!renderer || AudioPeer::equalizerCurve.length() == 0) return;
  currentValue = BeatPulse::Step(currentValue, engine::Time::deltaTime());
  renderer->material().SetFloat(kPulseT, currentValue);
}

void PulsingImageEffect::Start() {
  if (!imgEffect.Get()) imgEffect = GetComponent<CameraImageEffect>();
  CameraImageEffect* effect = imgEffect.Get();
  if (!effect || !effect->mat) return;
  // The effect and mat_ hold the same clone, so Update's writes show on screen. Without an effect
  // or material mat_ stays null and Update does nothing.
  mat_ = effect->mat->Clone();
  effect->mat = mat_;
}

void PulsingImageEffect::Update() {
  if (!mat_ || AudioPeer::equalizerCurve.length() == 0) return;
  currentValue = BeatPulse::Step(currentValue, engine::Time::deltaTime());
  mat_->SetFloat(kBeatT, currentValue);
}

void CanvasPulser::Update() {
  currentValue = BeatPulse::Step(currentValue, engine::Time::deltaTime());
  // Sets the scale outright, replacing any other: a value of 0.5 gives 1.005 on all axes.
  const float s = 1 + currentValue * 0.01f;
  transform().SetLocalScale({s, s, s});
}

}  // namespace game
