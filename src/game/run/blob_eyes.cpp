#include "game/run/blob_eyes.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

constexpr float kClosedSeconds = 0.09f;
constexpr float kClosedScale = 0.12f;
// Vertical speed at which the pupils reach the top or bottom of their look.
constexpr float kLookSpeed = 12;

}  // namespace

void BlobEyes::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  const CharacterMover* blob = mover.Get();
  const engine::Rigidbody2D* body = blob ? blob->rigidbody() : nullptr;
  // The eyes sit in the mirrored and flipped body, so ahead is +x and up is
  // away from the ground whichever way the blob runs and falls.
  const float rise = body ? body->velocity().y * (blob->gravityInversed ? -1.0f : 1.0f) : 0;
  const float up = std::clamp(rise / kLookSpeed, -1.0f, 1.0f);
  const bool sucked = blob && blob->isSucked();
  for (const auto& pupil : pupils) {
    if (engine::GameObject* p = pupil.Get()) {
      p->transform().SetLocalPosition({sucked ? 0 : lookReach, up * lookReach, 0});
    }
  }
  if (closedFor_ > 0) {
    closedFor_ -= dt;
  } else if ((untilBlink_ -= dt) <= 0) {
    closedFor_ = kClosedSeconds;
    untilBlink_ = Random(1.5f, 3.5f);
  }
  const float open = closedFor_ > 0 ? kClosedScale : 1.0f;
  for (const auto& eye : eyes) {
    if (engine::GameObject* e = eye.Get()) {
      const engine::Vec3 s = e->transform().localScale();
      e->transform().SetLocalScale({s.x, open, s.z});
    }
  }
}

}  // namespace game
