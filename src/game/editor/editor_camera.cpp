/*
 * Moves the main camera through a target point: dragging and edge scrolling change the target, and
 * LateUpdate brings the camera closer to it each frame. Zoom is separate: the touch and mouse
 * methods only return the wanted size, and Zoom applies it, at once or through a routine. The
 * camera is looked up anew on each use, so the methods cope with there being none.
 */
#include "game/editor/editor_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace game {
namespace {

// Fingers that start closer than this (world units) give no pinch to measure.
constexpr float kLeastPinch = 1e-3f;

float Clamp(float zoom) { return std::clamp(zoom, EditorCamera::ZOOM_MIN, EditorCamera::ZOOM_MAX); }

}  // namespace

engine::Camera* EditorCamera::mainCam() const { return engine::Camera::main(); }

float EditorCamera::ActualZoom() const {
  const engine::Camera* camera = mainCam();
  return camera ? camera->orthographicSize() : ZOOM_MIN;
}

void EditorCamera::Zoom(float size, bool instant) {
  engine::Camera* camera = mainCam();
  if (!camera) return;
  size = Clamp(size);
  // An ease still running would go on setting the size each frame and fight the new one.
  StopRoutine(easing_);
  if (instant || !gameObject().activeInHierarchy()) {
    camera->SetOrthographicSize(size);
    return;
  }
  easing_ = StartRoutine(EaseZoom(camera->orthographicSize(), size));
}

engine::Routine EditorCamera::EaseZoom(float from, float to) {
  for (float t = 0; t < 1;) {
    co_await engine::NextFrame{};
    engine::Camera* camera = mainCam();
    if (!camera) co_return;
    // Capping t at 1 makes the last step land exactly on the wanted size. From 10 to 30, t = 0.25
    // gives 15.
    t = std::min(1.0f, t + engine::Time::deltaTime());
    camera->SetOrthographicSize(from + (to - from) * t);
  }
}

void EditorCamera::JumpTo(float x, float y) {
  // The target moves along with the camera, or LateUpdate would ease it back to the old place.
  targetX = x;
  targetY = y;
  if (engine::Camera* camera = mainCam()) {
    const float z = camera->transform().position().z;
    camera->transform().SetPosition({x, y, z});
  }
}

void EditorCamera::SetBounds(engine::Vec2 origin, engine::Vec2 size) {
  boundsOrigin_ = origin;
  // A negative size would put the upper bound below the lower one, which the clamp can't work
  // with.
  boundsSize_ = glm::max(size, engine::Vec2(0));
}

engine::Vec2 EditorCamera::ClampToBounds(engine::Vec2 p) const {
  return glm::clamp(p, boundsOrigin_, boundsOrigin_ + boundsSize_);
}

engine::Vec2 EditorCamera::World(engine::Vec2 screen) const {
  const engine::Camera* camera = mainCam();
  if (!camera) return screen;
  const engine::Vec3 w = camera->ScreenToWorldPoint({screen, 0});
  return {w.x, w.y};
}

void EditorCamera::EdgeScroll(engine::Vec2 pointer, engine::Vec2 screen, float dt, float speed) {
  engine::Vec2 target(targetX, targetY);
  const float step = dt * speed;
  // On a screen 1000 pixels wide this scrolls beyond 900 and below 100. The axes are tested
  // separately, so a corner moves the target diagonally.
  if (pointer.x > (1 - kEdge) * screen.x) target.x += step;
  if (pointer.x < kEdge * screen.x) target.x -= step;
  if (pointer.y > (1 - kEdge) * screen.y) target.y += step;
  if (pointer.y < kEdge * screen.y) target.y -= step;
  target = ClampToBounds(target);
  targetX = target.x;
  targetY = target.y;
}

float EditorCamera::CameraMoveWithTouch(float zoom) {
  using engine::Input;
  using engine::TouchPhase;
  const int touches = Input::touchCount();
  if (touches == 0) return zoom;
  const engine::Touch first = Input::GetTouch(0);
  if (first.phase == TouchPhase::Began) {
    // The world point under the finger is remembered, and the drag later tries to keep it there.
    touch2 = true;
    touch2Pos = World(first.position);
  }
  if (touches >= 2) {
    const engine::Touch second = Input::GetTouch(1);
    if (second.phase == TouchPhase::Began) {
      touch3Pos = World(second.position);
    } else if (first.phase == TouchPhase::Moved || second.phase == TouchPhase::Moved) {
      const float d = glm::distance(World(first.position), World(second.position));
      const float d0 = glm::distance(touch3Pos, touch2Pos);
      // Two fingers that went down on one spot have no start distance to
      // compare with: that pinch measures from now on instead.
      if (d0 < kLeastPinch) {
        touch2Pos = World(first.position);
        touch3Pos = World(second.position);
        return zoom;
      }
      // The change is relative to the start distance: from 4 units apart to 6, a zoom of 20
      // becomes 20 + (4 - 6) / 4 = 19.5, which is nearer.
      return Clamp(zoom + (d0 - d) / d0);
    }
    return zoom;
  }
  if (touch2 && first.phase == TouchPhase::Moved) {
    const engine::Camera* camera = mainCam();
    // The shift is added to where the camera is, not to the target, because World measures the
    // finger through the camera's present position.
    const engine::Vec3 at = camera ? camera->transform().position() : engine::Vec3(targetX, targetY, 0);
    const engine::Vec2 p = ClampToBounds(engine::Vec2(at.x, at.y) + (touch2Pos - World(first.position)));
    targetX = p.x;
    targetY = p.y;
  }
  // Once the first finger lifts, nothing is dragged until a first touch begins again.
  if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) touch2 = false;
  return zoom;
}

float EditorCamera::CameraMoveWithMouse(float zoom, float wheelLines) { return Clamp(zoom - wheelLines); }

void EditorCamera::LateUpdate() {
  engine::Camera* camera = mainCam();
  if (!camera) return;
  const engine::Vec3 at = camera->transform().position();
  // At 60 frames per second and a vertDamp of 1.5 this is 0.2, a fifth of the remaining way. The
  // upper limit keeps a long frame from overshooting the target.
  const float t = std::clamp(engine::Time::deltaTime() * vertDamp * 8, 0.0f, 1.0f);
  camera->transform().SetPosition({at.x + (targetX - at.x) * t, at.y + (targetY - at.y) * t, at.z});
}

}  // namespace game
