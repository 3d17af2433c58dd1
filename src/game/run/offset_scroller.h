#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

/// Streaks on a mesh that rush by while the light-speed boost is on: the
/// texture scrolls `speed` repeats a second in the running direction, and
/// eases back to rest within half a second when the boost ends. It also
/// tells the shaders the running direction ("_RunningDirection"), each frame.
class OffsetScroller : public engine::Behaviour {
 public:
  static constexpr const char* kRunningDirection = "_RunningDirection";
  /// The animation switch that shows the streaks.
  static constexpr const char* kLightSpeed = "lightSpeed";
  /// Seconds from the boost's end to a still texture.
  static constexpr float kEaseBack = 0.5f;

  /// Called on the run's light-speed event: starts or ends the rush.
  void LightSpeed(bool entering);
  /// Turns the running direction round.
  void InverseDirection() { direction = -direction; }

  int direction = 1;
  float speed = 1;
  float offset = 0;
  bool speeding = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine EaseBack(float from);
  engine::Material* Mat();

  engine::ScopedConnection lightSpeed_;
  engine::RoutineHandle easing_;
};

}  // namespace game
