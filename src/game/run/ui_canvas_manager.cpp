/*
 * Holds two independent behaviours of the run's screen. One swaps the canvases when the game state
 * controller announces the end of a run, listening only while enabled; the other writes the energy
 * amount and makes its text blink by swapping two colours on a timer. Handles that are not set are
 * skipped.
 */
#include "game/run/ui_canvas_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/level/game_state_controller.h"

namespace game {
namespace {

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

constexpr engine::Color kCritical = engine::Color(0.94f, 0.28f, 0.35f);

}  // namespace

// At the first frame, not at creation: a template made in code hands the
// canvases over after it adds the component.
void UICanvasManager::Start() {
  SetActive(uiCanvas, true);
  SetActive(winCanvas, false);
  SetActive(loseCanvas, false);
}

void UICanvasManager::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    ending_ = state->OnGameEnding().Add(this, &UICanvasManager::GameEnding);
  }
}

void UICanvasManager::OnDisable() { ending_.Disconnect(); }

void UICanvasManager::GameEnding(bool win) {
  SetActive(uiCanvas, false);
  SetActive(winCanvas, win);
  SetActive(loseCanvas, !win);
}

void IngameEnergyDisplay::Start() {
  // Start must read the text's own colour before Update first changes it, since the blink returns
  // to this value.
  if (engine::ui::Text* text = displayText.Get()) defaultColor_ = currentColor_ = text->color();
}

void IngameEnergyDisplay::SetEnergyLevel(int amount) {
  currentEnergyAmount = amount;
  if (engine::ui::Text* text = displayText.Get()) text->SetText(std::to_string(amount));
}

void IngameEnergyDisplay::Update() {
  if (currentEnergyAmount > criticalLevel) return;
  // The timer is tested before the frame is added, and what exceeds the limit is dropped. At a
  // frequency of 0.5 with frames of 0.2 s, the colour changes on the fourth frame; at 0 it changes
  // on each.
  if (timer_ >= colorChangeFrequency) {
    timer_ = 0;
    currentColor_ = currentColor_ == kCritical ? defaultColor_ : kCritical;
    if (engine::ui::Text* text = displayText.Get()) text->SetColor(currentColor_);
  }
  timer_ += engine::Time::deltaTime();
}

}  // namespace game
