/*
 * Animates one float property of a renderer with a per-frame coroutine. Enabling connects
 * GameStart to the event, the event starts Close, and disabling ends the connection.
 */
#include "game/items/gate_closing_on_game_start.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/level/game_state_controller.h"

namespace game {

void GateClosingOnGameStart::Awake() { mat = gameObject().GetComponent<engine::Renderer>(); }

void GateClosingOnGameStart::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    gameStarting_ = state->OnGameStarting().Add(this, &GateClosingOnGameStart::GameStart);
  }
}

void GateClosingOnGameStart::OnDisable() { gameStarting_.Disconnect(); }

void GateClosingOnGameStart::GameStart() {
  if (!gameObject().activeInHierarchy()) return;
  // A second start cancels the running sequence first, so two of them don't write the property in
  // turn.
  StopRoutine(closing_);
  closing_ = StartRoutine(Close());
}

engine::Routine GateClosingOnGameStart::Close() {
  if (secondsToClose <= 0) co_return;
  // The timer advances before it is used: with 1 second and frames of 0.4 the curve is read at
  // 0.4, 0.8 and 1.2, so the last read lies past 1.
  for (float timer = 0; timer <= secondsToClose;) {
    timer += engine::Time::deltaTime();
    if (engine::Renderer* picture = mat.Get()) picture->properties().SetFloat(kCutoff, closingCurve.Evaluate(timer / secondsToClose));
    co_await engine::NextFrame{};
  }
}

}  // namespace game
