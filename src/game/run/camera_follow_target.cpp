/*
 * Moves the camera after the blob once per frame, in LateUpdate. That step lets go of a dead blob,
 * takes up a living one, picks a state from the blob's flags, and lets the state set the wanted x
 * and y; Place then applies the limits and smooths the camera towards them. The wanted x waits in
 * xPosTemp_ and becomes xPos_ only while the finish is far enough away. Zooming runs as a separate
 * routine that also keeps the lead in step with the view's width.
 */
#include "game/run/camera_follow_target.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/smooth_damp.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

constexpr float kRowEase = 5;
constexpr float kJetPackEase = 5;
// Multiplied by the frame time to give a smoothing time: at 60 frames per second, 5 means about
// 0.083 s and the spring's 1 about 0.017 s.
constexpr float kFollowDamp = 5;
constexpr float kSpringDamp = 1;
// Of the lead's full swing from one side to the other, per second.
constexpr float kLeadSwing = 3;

// Clamping `t` matters on long frames: an ease of 5 over 0.3 s gives 1.5, which would otherwise
// shoot past the target.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

SceneMode CurrentSceneMode() {
  const GameStateController* state = GameStateController::Instance();
  return state ? state->sceneMode() : SceneMode::Play;
}

}  // namespace

// Looked up on every call and possibly null, so each caller checks the result.
engine::Camera* CameraFollowTarget::mainCam() const {
  if (auto* own = GetComponent<engine::Camera>()) return own;
  return engine::Camera::main();
}

void CameraFollowTarget::Awake() {
  const engine::Camera* camera = mainCam();
  targetX = transform().position().x;
  targetY = 10;
  if (engine::Camera* c = mainCam()) c->SetOrthographicSize(kStartSize);
  // Comes after the start size is set, because the lead is computed from the size read here.
  RefreshLead(camera ? camera->orthographicSize() : kStartSize);
}

// Twice the size is the view's height, and times the aspect its width. At size 12 and 16:9 that is
// 24 * 1.78 = 42.7 units, giving a lead of about 17.1. The aspect is remembered so that LateUpdate
// notices a change.
void CameraFollowTarget::RefreshLead(float size) {
  const engine::Camera* camera = mainCam();
  leadAspect_ = camera ? camera->aspect() : 16.0f / 9.0f;
  xOffset = 2 * size * leadAspect_ * kLeadShare;
}

float CameraFollowTarget::ActualZoom() const {
  const engine::Camera* camera = mainCam();
  return camera ? camera->orthographicSize() : kStartSize;
}

void CameraFollowTarget::Zoom(float size, bool instant) {
  engine::Camera* camera = mainCam();
  if (!camera) return;
  size = std::clamp(size, ZOOM_MIN, ZOOM_MAX);
  // A running ease would overwrite the new size on its next frame.
  StopRoutine(zooming_);
  if (instant || !gameObject().activeInHierarchy()) {
    camera->SetOrthographicSize(size);
    return;
  }
  zooming_ = StartRoutine(EaseZoom(camera->orthographicSize(), size));
}

// Interpolates linearly between fixed ends over one second of summed frame time. The last pass
// clamps to 1 and so lands exactly on `to`.
engine::Routine CameraFollowTarget::EaseZoom(float from, float to) {
  for (float i = 0; i < 1;) {
    i += engine::Time::deltaTime();
    const float size = Lerp(from, to, std::min(1.0f, i));
    if (engine::Camera* camera = mainCam()) camera->SetOrthographicSize(size);
    RefreshLead(size);
    co_await engine::NextFrame{};
  }
}

void CameraFollowTarget::PlaceAt(engine::Vec3 blob, int runningDirection) {
  leadSign_ = runningDirection < 0 ? -1.0f : 1.0f;
  xPos_ = xPosTemp_ = blob.x;
  actualY_ = std::max(blob.y, kLowestY);
  // Leftover smoothing speed would carry the camera away from the spot it was just put on.
  velocity_ = engine::Vec3(0);
  const engine::Vec3 at = transform().position();
  transform().SetPosition({blob.x + xOffset * leadSign_, actualY_, at.z});
}

// Does nothing while a blob is held. A dead one is refused, or LateUpdate would take up again what
// it has just let go. The aim starts at the blob's position, so no values from an earlier blob
// remain.
void CameraFollowTarget::Acquire() {
  if (target_) return;
  CharacterHandler* handler = CharacterHandler::Instance();
  CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
  if (!blob || blob->isDead()) return;
  target_ = blob;
  rb_ = blob->rigidbody();
  const engine::Vec3 at = blob->transform().position();
  xPos_ = xPosTemp_ = at.x;
  actualY_ = at.y;
}

// The order is the priority: a spring wins over the jetpack. The state is rewritten on every
// followed frame, so of the states set from outside only Stop lasts, as LateUpdate tests it before
// calling this.
void CameraFollowTarget::ChooseState(const CharacterMover& blob) {
  if (blob.springing) {
    cameraState_ = CameraStates::Spring;
  } else if (blob.wearingJetpack) {
    cameraState_ = CameraStates::FollowingJetPack;
  } else if (CurrentSceneMode() == SceneMode::Edit && !blob.gravityInversed) {
    cameraState_ = CameraStates::Editor;
  } else {
    cameraState_ = CameraStates::Following;
  }
}

// Holds a row until the blob leaves a band around it, then takes the blob's row. Holding row 2,
// rows 1 to 4 change nothing, row 0 moves it down and row 5 up. With inverted gravity the band is
// mirrored: two rows up or three down.
void CameraFollowTarget::PosCalculation(float y, bool inverse, float dt) {
  const int row = static_cast<int>(y / LevelManager::GRID_SIZE);
  if (!inverse) {
    // Down as soon as the blob is two rows below, up only three rows above.
    if (row < targetrow - 1) targetrow = row;
    actualrow = row;
    if (row > targetrow + 2) targetrow = row;
  } else {
    if (row > targetrow + 1) targetrow = row;
    actualrow = row;
    if (row < targetrow - 2) targetrow = row;
  }
  actualY_ = Lerp(actualY_, static_cast<float>(targetrow) * LevelManager::GRID_SIZE, kRowEase * dt);
}

void CameraFollowTarget::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  // While a zoom runs, EaseZoom already refreshes the lead with the eased size.
  if (engine::Camera* camera = mainCam(); camera && camera->aspect() != leadAspect_ && !IsRoutineRunning(zooming_)) {
    // A turned phone or a resized window: the lead keeps its share of the view.
    RefreshLead(camera->orthographicSize());
  }
  // A blob that died or reached the finish is let go; the next one is taken up.
  if (const CharacterMover* held = target_.Get(); held && held->isDead()) target_ = nullptr;
  const bool editing = CurrentSceneMode() == SceneMode::Edit;
  if (cameraState_ != CameraStates::Stop && !overriddenByTutorial && !editing) {
    Acquire();
    if (const CharacterMover* blob = target_.Get()) {
      ChooseState(*blob);
      if (const engine::Rigidbody2D* body = rb_.Get()) {
        velocityX = body->velocity().x;
        velocityY = body->velocity().y;
      }
      const engine::Vec3 at = blob->transform().position();
      // Turning round, the lead swings over in a moment instead of a whip.
      const float way = blob->runningDirection < 0 ? -1.0f : 1.0f;
      // The sign moves by at most 3 per second, so a full turn from 1 to -1 takes about 0.67 s.
      leadSign_ = std::clamp(leadSign_ + std::clamp(way - leadSign_, -kLeadSwing * dt, kLeadSwing * dt), -1.0f, 1.0f);
      switch (cameraState_) {
        case CameraStates::Following:
          damp = kFollowDamp;
          xPosTemp_ = at.x;
          // At this speed the row logic is bypassed and targetrow keeps its old value until the
          // blob slows down.
          if (std::abs(velocityY) > kDirectTrackSpeed) {
            actualY_ = at.y;
          } else {
            PosCalculation(at.y, blob->gravityInversed, dt);
          }
          break;
        case CameraStates::Spring:
          actualY_ = at.y;
          xPosTemp_ = at.x;
          damp = kSpringDamp;
          break;
        case CameraStates::FollowingJetPack:
          damp = kFollowDamp;
          xPosTemp_ = at.x;
          // Eases towards the blob's exact height, with no row steps.
          actualY_ = Lerp(actualY_, at.y, kJetPackEase * dt);
          break;
        case CameraStates::Editor:
        case CameraStates::Stop:
          break;
      }
      Place(dt);
    }
  }
  // Outside the conditions above, so listeners hear of it even when the camera is stopped or moved
  // by someone else.
  onCameraTransformChanged_.Raise(transform());
}

void CameraFollowTarget::Place(float dt) {
  const CharacterMover* blob = target_.Get();
  LevelManager* level = LevelManager::Instance();
  const engine::GameObject* finish = level ? level->FinalPoint() : nullptr;
  // With no finish the distance is infinite and x keeps advancing. With one at x 100, a blob at 84
  // still moves the aim, while at 86 the aim holds.
  const float finishX = finish ? finish->transform().position().x : std::numeric_limits<float>::infinity();
  // Near the finish the camera stops while the blob runs on into it.
  if (!blob || finishX - blob->transform().position().x > kFinishStop) xPos_ = xPosTemp_;
  // Stored back, so a later rise eases from the floor and not from somewhere below it.
  actualY_ = std::max(actualY_, kLowestY);
  const engine::Vec3 from = transform().position();
  const engine::Vec3 aim{xPos_ + xOffset * leadSign_, actualY_, from.z};
  // velocity_ carries the motion from frame to frame. The aim reuses the camera's own z, so its
  // depth doesn't change.
  transform().SetPosition(engine::SmoothDamp(from, aim, velocity_, dt * damp,
                                             std::numeric_limits<float>::infinity(), dt));
}

}  // namespace game
