/*
 * Runs each object through a repeating cycle of waiting and scaling. Start stores the original
 * scale and draws the first wait; Step then counts `timeGap` down, picks a target, blends toward
 * it and begins the next wait.
 */
#include "game/run/random_scale_object.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

void RandomScaleObject::Start() {
  for (ScalerGroup& group : _scalers) {
    for (Scaler& scaler : group.scalers) {
      if (engine::GameObject* object = scaler.transforms.Get()) scaler.origScale = object->transform().localScale();
      scaler.timeGap = engine::Random::Range(timeGap.x, timeGap.y);
      scaler.delay = true;
    }
  }
  inited = true;
}

void RandomScaleObject::Update() {
  if (!inited) return;
  const float dt = engine::Time::deltaTime();
  for (ScalerGroup& group : _scalers) {
    for (Scaler& scaler : group.scalers) Step(scaler, dt);
  }
}

void RandomScaleObject::Step(Scaler& scaler, float dt) {
  engine::GameObject* object = scaler.transforms.Get();
  if (!object) return;
  engine::Transform& t = object->transform();
  if (scaler.delay) {
    scaler.timeGap -= dt;
    if (scaler.timeGap > 0) return;
    // The lower limit keeps the division by `scaleTime` below valid.
    scaler.scaleTime = std::max(engine::Random::Range(scaleTime.x, scaleTime.y), 1e-3f);
    scaler.from = t.localScale();
    // An object off its original scale goes back, otherwise it goes to the scaled size: (1, 1, 1)
    // with the default `scaleSize` heads for (1, 2, 0).
    scaler.to = t.localScale() != scaler.origScale ? scaler.origScale : scaler.origScale * scaleSize;
    scaler._scaleTime = 0;
    scaler.delay = false;
    return;
  }
  if (scaler._scaleTime < 1) {
    scaler._scaleTime += dt / scaler.scaleTime;
    t.SetLocalScale(scaler.from + (scaler.to - scaler.from) * std::min(scaler._scaleTime, 1.0f));
    return;
  }
  // Sets the exact target, since a rounding error left by the blend would upset the comparison
  // that picks the next direction.
  t.SetLocalScale(scaler.to);
  scaler.timeGap = engine::Random::Range(timeGap.x, timeGap.y);
  scaler.delay = true;
}

}  // namespace game
