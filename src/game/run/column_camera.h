#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

/// On a background camera: sends a decoration across its view from right to
/// left in `travelTime` seconds, waits a second and sends it again. The
/// decoration only moves while the running blob is shown, so it waits with
/// the blob through a death and a restart. It starts and ends just outside
/// the view's sides, whatever the screen's shape.
class ColumnCamera : public engine::Behaviour {
 public:
  /// Seconds between two crossings.
  static constexpr float kPause = 1;

  /// True while the running blob's body is drawn.
  static bool BlobShown();

  engine::Handle<engine::GameObject> column;
  float travelTime = 2;
  /// Whether the decoration may move this frame (BlobShown unless set).
  std::function<bool()> moving;

 protected:
  void Start() override;

 private:
  engine::Routine Loop();
  /// Half the view's width plus the decoration's.
  float Reach() const;
  engine::Handle<engine::Camera> thisCam_;
};

/// Watches the background camera's width and eases its speed up six times
/// over a second while the light-speed boost is on, and back down after.
class ColumnSpawner : public engine::Behaviour {
 public:
  static constexpr float kSpeedUp = 6;
  static constexpr float kEaseTime = 1;

  /// Eases `speed` to six times (on) or a sixth (off) of its value now.
  void SpeedUp(bool onoff);
  void InverseDirection() { direction = -direction; }

  engine::Handle<engine::GameObject> column, column2;
  engine::Handle<engine::Camera> bgCam;
  float columnTravelTime = 1;
  float safetyDistance = 5;
  float speed = 1;
  int direction = 1;
  float actualCamWidth = 0;
  float mainCamPreviousX = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Routine Ease(float from, float to);
  engine::ScopedConnection lightSpeed_;
  engine::RoutineHandle easing_;
};

}  // namespace game
