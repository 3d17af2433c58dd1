/*
 * Throws the blob from a spring to its target and, in the editor, draws the path of the throw. The
 * trigger only leaves a SpringPoint with the CharacterHandler and raises a flag on the blob; the
 * flight starts when SpringCharToTarget is called. Flight then moves the blob frame by frame, and
 * Land undoes what Flight changed on it. flyingBlob_ and flight_ describe the current throw and
 * must be kept in step, so that a blob whose routine is stopped still gets landed.
 */
#include "game/items/target_spring.h"

#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "game/items/player_contact.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
constexpr const char* kActiveParameter = "Active";
constexpr engine::Color kPreviewColor(1, 0, 0, 1);
constexpr float kPreviewWidth = 0.2f;
// Above the level's items, so the preview reads over what it crosses.
constexpr int kPreviewOrder = 50;

}  // namespace

void TargetSpring::OnCreated() {
  LevelItemPlatform::OnCreated();
  animator_ = gameObject().GetComponent<engine::Animator>();
}

void TargetSpring::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  LevelItemPlatform::Init(grid, x, y, w, h);
  const GameStateController* state = GameStateController::Instance();
  if (state && state->sceneMode() == SceneMode::Edit) {
    // Made once; LateUpdate draws the throw along it from then on.
    if (!line) {
      line = gameObject().AddComponent<engine::LineRenderer>();
      line->SetColors(kPreviewColor, kPreviewColor);
      line->SetWidth(kPreviewWidth, kPreviewWidth);
      // All points start on the spring itself, so the line has no length until LateUpdate lays out
      // the arc.
      line->SetPositions(std::vector<engine::Vec3>(kPreviewPoints, gameObject().transform().position()));
      line->SetSortingOrder(kPreviewOrder);
      if (editorLineMaterial) line->SetSharedMaterial(editorLineMaterial);
    }
    // LateUpdate puts the spring to sleep when it finds no line, so a spring that gets one later
    // has to be woken here.
    SetSleeping(false);
  } else if (engine::LineRenderer* existing = line.Get()) {
    // Only the editor adds the line, and it keeps it in `line`.
    engine::Destroy(existing);
    line = nullptr;
  }
}

// A call with the current value does nothing. A change goes to MarkReached directly and not
// through the base class's SetActive.
void TargetSpring::SetActive(bool value) {
  if (value != active) MarkReached(value);
}

void TargetSpring::OnTriggerEnter2D(engine::Collider2D& other) {
  CharacterMover* blob = PlayerBlob(other);
  if (!blob) return;
  const engine::CircleCollider2D* body = blob->physicalCollider.Get();
  // Prefers the centre of the blob's physical collider, since the collider that touched the
  // trigger may be a different one; that one serves only as a fallback.
  const float x = (body ? body->bounds() : other.bounds()).center.x;
  if (CharacterHandler* handler = CharacterHandler::Instance()) handler->springPoint = SpringPoint{x, this};
  blob->springActivated = true;
}

engine::Vec3 TargetSpring::ChildPosition() const {
  if (const LevelItemChild* target = Child()) return target->gameObject().transform().position();
  // Without a linked child the target is the centre of the next cell to the right. A spring at
  // cell (3, 2) aims at 4.5 cells across and 2.5 cells up.
  return {static_cast<float>(map_x + 1) * kCell + kCell / 2, static_cast<float>(map_y) * kCell + kCell / 2, 0};
}

engine::Vec3 TargetSpring::FlightTarget(float z) const {
  const engine::Vec3 target = ChildPosition();
  return {target.x - 1, target.y + (inverse ? -1.0f : 1.0f), z};
}

void TargetSpring::SpringCharToTarget(float springTime, engine::GameObject& charObj) {
  if (!gameObject().activeInHierarchy()) return;
  StopRoutine(flight_);
  // The stopped routine can no longer release its blob, so a different one is landed here. The
  // same blob is left as it is, because the new flight takes it over at once.
  if (engine::GameObject* previous = flyingBlob_.Get(); previous && previous != &charObj) Land(*previous);
  // Set before the routine starts, because Flight runs up to its first wait inside StartRoutine.
  // With a negative springTime it even lands there, and a later assignment would mark a finished
  // flight as running.
  flyingBlob_ = &charObj;
  flight_ = StartRoutine(Flight(springTime, &charObj));
}

engine::Routine TargetSpring::Flight(float springTime, engine::Handle<engine::GameObject> blob) {
  SetAnimationActive(true);
  // These two pointers are used only before the first wait. After it the blob may be gone, so the
  // loop asks the handle again and Land looks the components up anew.
  auto* mover = blob->GetComponent<CharacterMover>();
  auto* body = blob->GetComponent<engine::Rigidbody2D>();
  const float gravity = mover && mover->gravityInversed ? -1.0f : 1.0f;
  // A kinematic body is not moved by gravity or forces, which would otherwise work against the
  // positions set below.
  if (body) body->SetIsKinematic(true);
  if (mover) mover->springing = true;

  const engine::Vec3 from = blob->transform().position();
  const engine::Vec3 to = FlightTarget(from.z);
  const float springY = gameObject().transform().position().y;
  // Height from the spring to the landing point, counted in the direction of the throw, plus a
  // fixed extra so that a level throw still arcs. With the spring at y 0 and the landing point at
  // 5 this is 15, and where the curve reads 1 the blob is 15 * 0.75 = 11.25 off the straight line.
  const float arc = (inverse ? springY - to.y : to.y - springY) + kArcExtra;
  for (float t = 0; t <= springTime;) {
    engine::GameObject* flying = blob.Get();
    if (!flying) {
      // The blob is gone (it died, or a new try began): nothing to hand back.
      flyingBlob_ = nullptr;
      co_return;
    }
    // The timer moves on before the blob is placed and the loop ends only once t exceeds
    // springTime. The last step is therefore past the end, and the clamp below puts it on the
    // target. With a deltaTime of 0 the blob stays where it is.
    t += kFlightSpeed * engine::Time::deltaTime();
    // A springTime of 0 counts as a finished flight, which avoids dividing by zero.
    const float progress = springTime > 0 ? t / springTime : 1.0f;
    engine::Vec3 at = glm::mix(from, to, std::clamp(progress, 0.0f, 1.0f));
    // The curve bends the straight path; for a blob with inverted gravity the bend points down.
    at.y += springAnimationCurve.Evaluate(progress) * arc * kArcLift * gravity;
    flying->transform().SetPosition(at);
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* flying = blob.Get()) Land(*flying);
}

void TargetSpring::Land(engine::GameObject& blob) {
  if (auto* body = blob.GetComponent<engine::Rigidbody2D>()) body->SetIsKinematic(false);
  if (auto* mover = blob.GetComponent<CharacterMover>()) mover->springing = false;
  SetAnimationActive(false);
  // Clears the record only if it names this blob, so landing one blob cannot wipe out the flight
  // of another.
  if (flyingBlob_ == &blob) flyingBlob_ = nullptr;
}

void TargetSpring::SetAnimationActive(bool value) {
  // Land also runs from OnDisable, when the object may already be inactive; the animator is then
  // left alone.
  if (engine::Animator* animation = animator_.Get(); animation && animation->gameObject().activeInHierarchy()) {
    animation->SetBool(kActiveParameter, value);
  }
}

void TargetSpring::OnDisable() {
  LevelItemPlatform::OnDisable();
  // The routine has to stop before the blob is landed, or it could go on moving a body that
  // physics has taken back. Without the landing the blob would stay kinematic with springing set.
  StopRoutine(flight_);
  if (engine::GameObject* blob = flyingBlob_.Get()) Land(*blob);
  flyingBlob_ = nullptr;
}

void TargetSpring::LateUpdate() {
  engine::LineRenderer* preview = line.Get();
  if (!preview) {
    // Only the editor's preview follows the spring; Init wakes it for one.
    SetSleeping(true);
    return;
  }
  const engine::Vec3 from = gameObject().transform().position();
  const engine::Vec3 to = ChildPosition();
  // Unlike in Flight, the sign for a hanging spring is part of the arc here, as there is no blob
  // whose gravity could give it. From y 20 to a target at 16 it is -(4 + 10) = -14.
  const float arc = inverse ? -(from.y - to.y + kArcExtra) : to.y - from.y + kArcExtra;
  std::vector<engine::Vec3> points;
  points.reserve(kPreviewPoints);
  for (int i = 0; i < kPreviewPoints; ++i) {
    // Dividing by one less than the number of points makes the first p 0 and the last 1, so the
    // line reaches both ends; point 10 of 21 lies at 0.5.
    const float p = static_cast<float>(i) / static_cast<float>(kPreviewPoints - 1);
    engine::Vec3 at = glm::mix(from, to, p);
    at.y += arc * springAnimationCurve.Evaluate(p) * kArcLift;
    points.push_back(at);
  }
  preview->SetPositions(std::move(points));
}

}  // namespace game
