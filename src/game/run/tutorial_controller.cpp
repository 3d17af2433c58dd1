/*
 * Builds the tutorial's trigger strips and hand hint, holds the game when the blob crosses a
 * warning strip, and lets it go on after the right input. A strip reports its state to
 * OnChangedTutorialPickup, which stores it in tutorialState and pauses; Update then watches the
 * jump input and passes releases to ReleaseRule and holding to HoldRule, which resume. The start
 * of a run opens this path through focus and tutorialControllerActive, and its end closes it
 * through focus.
 */
#include "game/run/tutorial_controller.h"

#include <span>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/profile.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/input_manager.h"
#include "game/run/jump_input.h"
#include "game/run/tutorial_hint.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

// Zones are tall, thin strips: whatever height the blob runs at, it crosses them.
constexpr float kZoneWidth = 0.4f;
constexpr float kZoneHeight = 80;

void SetTimeScale(float scale) {
  if (Profile* profile = Profile::Instance()) {
    profile->TimeScaler(scale);
  } else {
    engine::Time::SetTimeScale(scale);
  }
}

void SetInputEnabled(bool on) {
  if (InputManager* gate = InputManager::Instance()) gate->inputEnabled = on;
}

engine::GameObject* BuildController(const char* name, std::span<const TutorialController::Zone> zones) {
  engine::GameObject* root = engine::GameObject::Create(name);
  auto* controller = root->AddComponent<TutorialController>();
  for (const TutorialController::Zone& zone : zones) {
    engine::GameObject* strip = engine::GameObject::Create("TutorialPickup", &root->transform());
    // The strip stands in the middle of its column: column 9 gives nine whole cells plus half a
    // cell. With its middle at a height of 40, the 80-high strip spans 0 to 80.
    const float x = static_cast<float>(zone.column) * LevelManager::GRID_SIZE + LevelManager::GRID_HALF_SIZE;
    strip->transform().SetLocalPosition({x, kZoneHeight / 2, 0});
    auto* trigger = strip->AddComponent<engine::BoxCollider2D>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({kZoneWidth, kZoneHeight});
    auto* pickup = strip->AddComponent<TutorialPickup>();
    pickup->tutorialState = zone.state;
    // Linked both ways: the strip reports through this handle, and the controller switches the
    // strips on and off through its list.
    pickup->controller = controller;
    controller->tutorialPickups.emplace_back(pickup);
  }
  controller->hintObject = TutorialHint::Build(*root);
  return root;
}

}  // namespace

void TutorialPickup::OnTriggerEnter2D(engine::Collider2D& other) {
  // Other colliders crossing the strip must not hold the game; only the player's tag counts.
  if (!other.gameObject().CompareTag(CharacterMover::kPlayerTag)) return;
  if (TutorialController* owner = controller.Get()) owner->OnChangedTutorialPickup(tutorialState);
}

void TutorialController::RegisterTemplates() {
  engine::Resources::RegisterTemplate(kTapTemplate, [] { return BuildController(kTapTemplate, kTapZones); });
  engine::Resources::RegisterTemplate(kHoldTemplate, [] { return BuildController(kHoldTemplate, kHoldZones); });
}

// The count of hold stops and the two report flags are cleared here and not at a run's start, so
// each report goes out at most once for a controller.
void TutorialController::Awake() {
  tapAndHoldIndex = 0;
  tapAndHoldTrigger1 = tapAndHoldTrigger2 = false;
}

void TutorialController::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    starting_ = state->OnGameStarting().Add(this, &TutorialController::OnStartTutorialGame);
    ending_ = state->OnGameEnding().Add(this, &TutorialController::OnEndTutorialGame);
  }
}

void TutorialController::OnDisable() {
  starting_.Disconnect();
  ending_.Disconnect();
}

ITutorialHints* TutorialController::Hints() const {
  engine::GameObject* hint = hintObject.Get();
  return hint ? hint->GetComponent<TutorialHint>() : nullptr;
}

void TutorialController::OnStartTutorialGame() {
  const GameStateController* state = GameStateController::Instance();
  const bool tutorial = state && state->sceneMode() == SceneMode::Play && state->isTutorialGame;
  // Both flags are needed for a zone or an input to count. The end of a run clears focus alone;
  // the next start sets both again.
  focus = tutorialControllerActive = tutorial;
  // Hiding the object would also drop these connections; the zones and the
  // hint go instead, so that a later run of the same scene can bring them back.
  for (const auto& zone : tutorialPickups) {
    if (TutorialPickup* pickup = zone.Get()) pickup->gameObject().SetActive(tutorial);
  }
  if (!tutorial) {
    if (ITutorialHints* hints = Hints()) hints->HideTutorial();
  }
  // A state left from an earlier run would let the first release or hold of this one act on a zone
  // not yet reached.
  tutorialState = TutorialState::None;
  holdWarning = false;
  holdMeasured = false;
}

void TutorialController::OnEndTutorialGame(bool) {
  focus = false;
  ITutorialHints* hints = Hints();
  // Only a visible hint means that the tutorial holds the time; otherwise the scale is left alone.
  if (!hints || !hints->IsTutorialActive()) return;
  // The run is over: the time runs again, but nothing tells the run it goes
  // on, so no pause panel opens over its end and it cannot end twice.
  SetTimeScale(prevTimeScale);
  hints->HideTutorial();
}

bool TutorialController::IsPaused() const {
  const GameStateController* state = GameStateController::Instance();
  return state && state->currentGameState() == GameState::GamePaused;
}

void TutorialController::Pause() {
  // Keeps the last scale above 0. If time already stands still, storing 0 would make Resume leave
  // the game frozen: from scale 1, two calls of Pause and one of Resume still end at 1.
  prevTimeScale = engine::Time::timeScale() > 0 ? engine::Time::timeScale() : prevTimeScale;
  SetTimeScale(0);
  if (GameStateController* state = GameStateController::Instance()) state->PauseGame(true);
}

void TutorialController::Resume() {
  SetTimeScale(prevTimeScale);
  if (GameStateController* state = GameStateController::Instance()) state->PauseGame(false);
}

void TutorialController::OnChangedTutorialPickup(TutorialState state) {
  if (!focus || !tutorialControllerActive) return;
  tutorialState = state;
  ITutorialHints* hints = Hints();
  switch (state) {
    case TutorialState::None:
      holdWarning = false;
      break;
    case TutorialState::TapWarning: {
      const CharacterHandler* handler = CharacterHandler::Instance();
      const CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
      // A blob that has already jumped needs no prompt, so the run is not held. Without a blob the
      // game is held as usual.
      if (blob && blob->jumped) break;
      holdWarning = false;
      Pause();
      if (hints) hints->ShowTutorial(true);
      break;
    }
    case TutorialState::HoldWarning:
      holdWarning = true;
      // Forgets any earlier measurement, so the hold at this zone is timed from its own first held
      // frame.
      holdMeasured = false;
      Pause();
      if (hints) {
        hints->ShowTutorial(false);
        hints->ChangeColorHand(0, 0);
      }
      // Undoes an earlier InputDisable, since the player has to press now.
      SetInputEnabled(true);
      // Counts the hold zones crossed: 1 at column 9 and 2 at column 24 of the hold template.
      // HoldRule picks its report by this number.
      ++tapAndHoldIndex;
      break;
    case TutorialState::InputEnable:
      SetInputEnabled(true);
      break;
    case TutorialState::InputDisable:
      SetInputEnabled(false);
      break;
  }
}

void TutorialController::InputEnable() { SetInputEnabled(true); }
void TutorialController::InputDisable() { SetInputEnabled(false); }

void TutorialController::Update() {
  const bool held = JumpInput::IsDown();
  const bool released = wasHeld_ && !held;
  // Kept up to date even while the tutorial is inactive, so a press let go in that time does not
  // turn up later as a fresh release.
  wasHeld_ = held;
  if (!focus || !tutorialControllerActive) return;
  if (released) {
    ReleaseRule();
  } else if (held) {
    HoldRule();
  }
}

// A tap counts when the press is let go, not when it begins. For a hold, letting go is a failure:
// the measurement is dropped, so two holds of one second each do not add up to the 1.5 needed.
void TutorialController::ReleaseRule() {
  ITutorialHints* hints = Hints();
  if (tutorialState == TutorialState::TapWarning && IsPaused()) {
    Resume();
    if (hints) hints->HideTutorial();
  } else if (tutorialState == TutorialState::HoldWarning) {
    holdMeasured = false;
    if (IsPaused()) {
      if (hints) hints->ChangeColorHand(0, 0);
    } else {
      // Let go during the held stretch: hold again.
      Pause();
      if (hints) {
        hints->ShowTutorial(false);
        hints->ChangeColorHand(0, 0);
      }
    }
  }
}

void TutorialController::HoldRule() {
  if (tutorialState != TutorialState::HoldWarning || !IsPaused()) return;
  // Measured in real time: the pause has set the time scale to 0, and scaled time would not
  // advance.
  const double now = engine::Time::realtimeSinceStartup();
  if (TrelmUtil* publisher = TrelmUtil::Instance()) {
    if (tapAndHoldIndex == 1 && !tapAndHoldTrigger1) {
      tapAndHoldTrigger1 = true;
      publisher->TEATutorialAction(8, "8_第3关进入关卡后第一个连续跳跃处点击并按住操作");
    } else if (tapAndHoldIndex == 2 && !tapAndHoldTrigger2) {
      tapAndHoldTrigger2 = true;
      publisher->TEATutorialAction(9, "9_第3关进入关卡后第二个连续跳跃处点击并按住操作");
    }
  }
  // The first held frame only marks the start. With a start at 10.0, a frame at 11.2 gives t = 1.2
  // and a tint of 0.8; the first frame past 11.5 resumes the run.
  if (!holdMeasured) {
    holdMeasured = true;
    startTime = now;
    return;
  }
  const float t = static_cast<float>(now - startTime);
  ITutorialHints* hints = Hints();
  if (hints) hints->ChangeColorHand(1, t);
  if (t > kHoldSeconds) {
    // tutorialState stays HoldWarning after this, until the None zone is crossed. Letting go
    // before that zone therefore makes ReleaseRule pause again.
    Resume();
    if (hints) hints->HideTutorial();
  }
}

}  // namespace game
