#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class Camera;
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace game {

class CharacterMover;

/// The level camera's hold on the running blob, on the main camera. In a
/// run it follows the blob with a lead in its running direction, so that
/// what comes is on screen in time; vertically it steps by whole grid rows so
/// that small jumps do not shake the view, follows tightly during a spring's
/// throw and smoothly with the jetpack, and stops advancing just before the
/// finish. It owns the camera's size (the zoom). In the Edit scene mode the
/// editor moves the camera itself; this one then only announces it.
///
/// Everything happens in LateUpdate, on the scaled frame time: with the run
/// paused the camera holds still.
class CameraFollowTarget : public engine::Behaviour {
 public:
  enum class CameraStates { Following = 0, Spring = 1, Stop = 2, FollowingJetPack = 3, Editor = 4 };

  static constexpr float ZOOM_MIN = 10;
  static constexpr float ZOOM_MAX = 30;
  static constexpr float ZOOM_RANGE = ZOOM_MAX - ZOOM_MIN;
  /// The size a level starts at: half the view's height, world units.
  static constexpr float kStartSize = 12;
  /// The lead ahead of the blob, as a share of the view's width.
  static constexpr float kLeadShare = 0.4f;
  /// The lowest y the camera aims at (3.5 cells): the grid's bottom stays in view.
  static constexpr float kLowestY = 7.3499994f;
  /// Nearer than this to the finish the camera's x stops advancing.
  static constexpr float kFinishStop = 15;
  /// Falling or rising faster than this, the camera takes the blob's y as it is.
  static constexpr float kDirectTrackSpeed = 40;

  /// The scene's camera follow, found by a scene-wide search on first use.
  static CameraFollowTarget* Instance() { return engine::FindSingleton<CameraFollowTarget>(engine::SingletonSearch::All); }

  CameraStates cameraState() const { return cameraState_; }
  void SetCameraState(CameraStates state) { cameraState_ = state; }
  /// Clamps to 10..30; `instant` sets it at once and keeps the lead, else
  /// it eases there over one second of game time, the lead following.
  void Zoom(float size, bool instant);
  /// The camera's size now.
  float ActualZoom() const;
  float GetActualZoom() const { return ActualZoom(); }
  engine::Camera* mainCam() const;
  /// Puts the camera at once where it follows the blob from (the blob's
  /// first frame): ahead of it by the lead, at its height but no lower than
  /// kLowestY.
  void PlaceAt(engine::Vec3 blob, int runningDirection);

  /// The Editor target, written by the editor and by the blob late in its frames.
  float targetX = 0;
  float targetY = 10;
  float vertDamp = 1.5f;
  /// The horizontal lead: kLeadShare of the view's width.
  float xOffset = 0;
  /// The smoothing time of the current state, in frames.
  float damp = 10;
  /// The row the camera holds, and the blob's row.
  int targetrow = 1;
  int actualrow = 2;
  /// While set the camera does not move (it still announces itself).
  bool overriddenByTutorial = false;
  float velocityX = 0;
  float velocityY = 0;

  /// At once, at the end of every LateUpdate, whatever the state: the
  /// camera's transform, for the background layers.
  engine::Sink<engine::Transform&> OnCameraTransformChanged() { return engine::Sink(onCameraTransformChanged_); }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Acquire();
  void ChooseState(const CharacterMover& blob);
  void PosCalculation(float y, bool inverse, float dt);
  void Place(float dt);
  void RefreshLead(float size);
  engine::Routine EaseZoom(float from, float to);

  CameraStates cameraState_ = CameraStates::Following;
  engine::Handle<CharacterMover> target_;
  engine::Handle<engine::Rigidbody2D> rb_;
  float xPos_ = 0;
  float xPosTemp_ = 0;
  float actualY_ = 0;
  float actualX_ = 0;
  /// +1 leads to the right, -1 to the left: the way the blob runs, eased.
  float leadSign_ = 1;
  float leadAspect_ = 0;
  engine::Vec3 velocity_{0};
  engine::RoutineHandle zooming_;
  engine::Event<engine::Transform&> onCameraTransformChanged_;
};

}  // namespace game
