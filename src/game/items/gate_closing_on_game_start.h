#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace game {

/// A gate picture that closes each time a run begins: over `secondsToClose`
/// of game time its renderer's "_Cutoff" follows `closingCurve`. It listens
/// to GameStateController::OnGameStarting while enabled, once however often
/// it is enabled.
class GateClosingOnGameStart : public engine::Behaviour {
 public:
  static constexpr const char* kCutoff = "_Cutoff";

  /// Closes the gate (a timed sequence on this component, started now).
  virtual void GameStart();

  /// Set by the template.
  float secondsToClose = 1;
  /// Maps progress 0..1 to the cut-off value.
  engine::AnimationCurve closingCurve;

 protected:
  /// Takes the renderer on the same object.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Close();

  engine::Handle<engine::Renderer> mat;
  engine::ScopedConnection gameStarting_;
  engine::RoutineHandle closing_;
};

}  // namespace game
