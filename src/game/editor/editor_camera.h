#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

/// The editor's hold on the main camera while the editor shows: the camera
/// eases late in each frame towards a target point that the editor moves,
/// at a size (zoom, half the view's height in world units) of 10 to 30.
/// The editor moves the target by panning, pinching, the wheel and strokes
/// held at the screen's edges; the level's bounds keep the target on it.
class EditorCamera : public engine::Behaviour {
 public:
  static constexpr float ZOOM_MIN = 10;
  static constexpr float ZOOM_MAX = 30;
  static constexpr float ZOOM_RANGE = ZOOM_MAX - ZOOM_MIN;
  /// Of the screen's width or height: a held stroke this near an edge scrolls.
  static constexpr float kEdge = 0.1f;

  /// The camera tagged "MainCamera", or null.
  engine::Camera* mainCam() const;
  /// Its size now; the wanted zoom without a camera.
  float ActualZoom() const;
  /// Clamps the size to 10..30 and sets it at once, or eases to it over a
  /// second of game time.
  void Zoom(float size, bool instant);
  /// Puts the camera at (x, y) keeping its depth, and aims there.
  void JumpTo(float x, float y);

  /// The level's extent the target is kept in: from `origin` over `size`,
  /// world units.
  void SetBounds(engine::Vec2 origin, engine::Vec2 size);
  /// A held stroke near an edge: the target moves `speed` world units per
  /// second towards that edge, within the bounds. `pointer` and `screen` in
  /// pixels, `dt` in seconds.
  void EdgeScroll(engine::Vec2 pointer, engine::Vec2 screen, float dt, float speed);
  /// Camera mode, once per frame: one finger drags the level under it, two
  /// pinch (farther apart: nearer). Returns the wanted zoom, from `zoom`.
  float CameraMoveWithTouch(float zoom);
  /// The wheel: one camera-size unit per line, turned away zooming in.
  /// Returns the wanted zoom, from `zoom`.
  static float CameraMoveWithMouse(float zoom, float wheelLines);
  /// Ends a camera drag (focus lost).
  void EndDrag() { touch2 = false; }

  float targetX = 11;
  float targetY = 10;
  /// The easing speed: each frame the camera covers Δt × vertDamp × 8 of the
  /// way left to the target.
  float vertDamp = 1.5f;

 protected:
  void LateUpdate() override;

 private:
  engine::Vec2 ClampToBounds(engine::Vec2 p) const;
  engine::Vec2 World(engine::Vec2 screen) const;
  engine::Routine EaseZoom(float from, float to);

  engine::Vec2 boundsOrigin_{0};
  engine::Vec2 boundsSize_{0};
  bool touch2 = false;
  engine::Vec2 touch2Pos{0};
  engine::Vec2 touch3Pos{0};
  engine::RoutineHandle easing_;
};

}  // namespace game
