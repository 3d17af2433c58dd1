/*
 * Moves the tile's "Body" from a random start to its own place, scale and angle. Start records the
 * resting pose and draws the start, Update advances the clock, and Apply turns a fraction of that
 * time into a pose. Apply works from the stored values, not from the last frame's pose, so errors
 * don't build up.
 */
#include "game/services/gui_effects.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {
namespace {

engine::Transform& Body(engine::GameObject& object) {
  for (engine::Transform* child : object.transform().children()) {
    if (child->gameObject().name() == "Body") return *child;
  }
  return object.transform();
}

}  // namespace

// At t = 0.5, u is -0.5 and the result about 1.09; the peak is about 1.1 near t = 0.58.
float GuiEffects::Spring(float t) {
  constexpr float c = 1.70158f;
  const float u = std::clamp(t, 0.0f, 1.0f) - 1;
  return 1 + (c + 1) * u * u * u + c * u * u;
}

void GuiEffects::Start() {
  engine::Transform& body = Body(gameObject());
  place_ = body.localPosition();
  scale_ = body.localScale();
  // 1 bottom, 2 left, 3 right, 4 top, then the four corners.
  const int direction = engine::Random::Range(1, 9);
  float dx = 0, dy = 0;
  // Corners set both offsets: direction 5 gives (-1920, -1080) with the default screen.
  if (direction == 2 || direction == 5 || direction == 7) dx = -screenSize.x;
  if (direction == 3 || direction == 6 || direction == 8) dx = screenSize.x;
  if (direction == 1 || direction == 5 || direction == 6) dy = -screenSize.y;
  if (direction == 4 || direction == 7 || direction == 8) dy = screenSize.y;
  from_ = place_ + engine::Vec3(dx, dy, 0);
  startScale_ = engine::Random::Range(0, 2) == 0 ? 0.0f : 5.0f;
  const int axis = engine::Random::Range(0, 3);
  axis_ = axis == 0 ? engine::Vec3(1, 0, 0) : axis == 1 ? engine::Vec3(0, 1, 0) : engine::Vec3(0, 0, 1);
  started_ = true;
  Apply(0);
}

void GuiEffects::Update() {
  if (!started_ || isDone()) return;
  // The cap makes the last step exactly 1, after which isDone stops further updates.
  time_ = std::min(kSeconds, time_ + engine::Time::deltaTime());
  Apply(time_ / kSeconds);
}

// Before Start there is no recorded pose to restore, hence the check.
void GuiEffects::OnDestroy() {
  // A tile whose entrance is cut short stands where it belongs.
  if (started_) Apply(1);
}

void GuiEffects::Apply(float t) {
  engine::Transform& body = Body(gameObject());
  const float k = Spring(t);
  body.SetLocalPosition(from_ + (place_ - from_) * k);
  const float s = startScale_ + (1 - startScale_) * k;
  body.SetLocalScale(engine::Vec3(scale_.x * s, scale_.y * s, scale_.z));
  body.SetLocalEulerAngles(axis_ * (360.0f * (t >= 1 ? 1.0f : k)));
}

}  // namespace game
