/*
 * Carries one run of a level from start to end and turns its result into stored progress. State
 * changes travel through events: EndGame raises one, and the handlers connected in Awake and
 * OnEnable move state_ between None, GameStarted, GamePaused and GameEnded. Pickups and platforms
 * gather in plain counters, which SaveLevelData banks into the profile and the protected prefs
 * when the run is won. The level's name and number come from the LevelManager on each request, and
 * an empty name stops both storing and the counting of tries. The restart count is kept apart in a
 * persistent object.
 */
#include "game/level/game_state_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/value_table.h"
#include "game/level/level_manager.h"
#include "game/level/run_links.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/analytics_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

constexpr std::string_view kBuiltInPrefix = "Levels/";
constexpr float kLightSpeedMultiplier = 1.5f;
constexpr float kLightSpeedEaseSeconds = 0.5f;

// The liquid ids (Profile) that the run's vials bank into: green, blue, red, white.
constexpr int kVialLiquids[4] = {1, 2, 4, 5};

// What outlives the level scene: a persistent object made on first need, so
// that a continue's price grows across reloads of the level.
class RunCarryOver : public engine::SingletonBehaviour<RunCarryOver, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::All}> {
 public:
  static RunCarryOver* Find() { return FindInstance(); }
  static RunCarryOver& Get() {
    if (RunCarryOver* found = FindInstance()) return *found;
    return *engine::GameObject::Create("RunCarryOver")->AddComponent<RunCarryOver>();
  }
  int restarts = 1;
};

// Stores `stars` under the level's "_stars" when higher; the stars stored before.
int RaiseStoredStars(const std::string& levelName, int stars) {
  // Returns the value read before the write, so a caller can pay out just the gain. With 2 stored,
  // a run of 1 leaves 2 in place and still returns 2.
  const std::string key = GameStateController::LevelKey(levelName, GameStateController::kStarsKey);
  const int old = ProtectedPlayerPrefs::GetInt(key, 0);
  if (stars > old) ProtectedPlayerPrefs::SetInt(key, stars);
  return old;
}

// The profile sets the scale when there is one; the engine is set directly only without a profile.
void SetTimeScale(float scale) {
  if (Profile* profile = Profile::Instance()) {
    profile->TimeScaler(scale);
  } else {
    engine::Time::SetTimeScale(scale);
  }
}

// The run's screens live under their own roots, beside their manager.
void ShowScreens(GuiPanelManager* screens, bool shown) {
  if (!screens) return;
  screens->gameObject().SetActive(shown);
  if (engine::ui::RectTransform* panels = screens->panelRoot.Get()) panels->gameObject().SetActive(shown);
  if (engine::ui::RectTransform* popups = screens->popupRoot.Get()) popups->gameObject().SetActive(shown);
}

}  // namespace

// The built-in prefix is cut off before the suffix is joined on, so "Levels/A" and "A" share one
// key: with "_stars" both give "A_stars". Other folders stay part of the key.
std::string GameStateController::LevelKey(std::string_view levelName, std::string_view suffix) {
  if (levelName.starts_with(kBuiltInPrefix)) levelName.remove_prefix(kBuiltInPrefix.size());
  std::string key(levelName);
  key += suffix;
  return key;
}

// The exact match is tested first, then the threshold. For 21 platforms the threshold is floor(20
// * 0.75) = 15: 21 gives three stars, 16 to 20 give two, 1 to 15 give one and 0 gives none.
int GameStateController::StarsForRun(int actualPlatforms, int platformCount) {
  const int two = static_cast<int>(std::floor((platformCount - 1) * 0.75));
  if (actualPlatforms == platformCount) return 3;
  if (actualPlatforms > two) return 2;
  return actualPlatforms >= 1 ? 1 : 0;
}

bool GameStateController::IsRewardGate(int gateIndex) {
  // The mask's bits stand for gates 3, 5 and 9; a shift by 32 or more is no
  // question the mask can answer.
  constexpr unsigned kRewardGates = 0x228;
  // The range test must stay ahead of the shift, because shifting by a negative count is undefined
  // as well.
  return gateIndex >= 0 && gateIndex < 32 && ((1u << gateIndex) & kRewardGates) != 0;
}

// Reading never creates the carrier; without one the answer is 1, the same value a new carrier
// starts with. SetRestarts creates it.
int GameStateController::restarts() {
  const RunCarryOver* carry = RunCarryOver::Find();
  return carry ? carry->restarts : 1;
}

void GameStateController::SetRestarts(int value) { RunCarryOver::Get().restarts = value; }

// The pause handler is connected here and not in OnEnable, so OnDisable leaves it connected while
// it drops the other three.
void GameStateController::Awake() {
  SetTimeScale(1);
  createdAt_ = engine::Time::timeAsDouble();
  pausedConnection_ = onGamePaused_.Add(this, &GameStateController::GamePaused);
  state_ = GameState::None;
}

void GameStateController::OnEnable() {
  lightSpeedConnection_ = onLightSpeedPickUp_.Add(this, &GameStateController::LightSpeed);
  endingConnection_ = onGameEnding_.Add(this, &GameStateController::GameEnding);
  startingConnection_ = onGameStarting_.Add(this, &GameStateController::GameStarting);
}

void GameStateController::OnDisable() {
  lightSpeedConnection_.Disconnect();
  endingConnection_.Disconnect();
  startingConnection_.Disconnect();
}

// The subtraction is done in double and narrowed afterwards, so a long session does not cost the
// run's time its precision.
float GameStateController::LevelTime() const {
  return static_cast<float>(engine::Time::timeAsDouble() - createdAt_);
}

std::string GameStateController::LevelName() const {
  LevelManager* level = LevelManager::Instance();
  return level ? level->ActualLevel().levelName : std::string();
}

// Without a level manager this gives -1, the same number GameEnding reports as an online level.
int GameStateController::LevelNumber() const {
  LevelManager* level = LevelManager::Instance();
  return level ? level->ActualLevel().levelNumber : -1;
}

void GameStateController::SetSceneMode(SceneMode mode) {
  mode_ = mode;
  GuiPanelManager* screens = GuiPanelManager::Instance();
  if (mode == SceneMode::Edit) {
    // The editor canvas is made on the first switch to Edit and reused later, since leaving Edit
    // only deactivates it. Without the template there is no canvas, yet the run's screens are
    // still hidden.
    if (!editorCanvas_ && engine::Resources::HasTemplate(kLevelEditorTemplate)) {
      LevelManager* level = LevelManager::Instance();
      engine::Transform* parent = level ? level->gameObject().transform().parent() : nullptr;
      editorCanvas_ = engine::Resources::Instantiate(kLevelEditorTemplate, parent);
    }
    if (engine::GameObject* editor = editorCanvas_.Get()) editor->SetActive(true);
    ShowScreens(screens, false);
    return;
  }
  if (auto* spawn = engine::FindObjectOfType<ICharacterSpawn>(true)) spawn->RestartCharacter();
  if (engine::GameObject* editor = editorCanvas_.Get()) editor->SetActive(false);
  ShowScreens(screens, true);
}

void GameStateController::CountPlatform() {
  ++ActualPlatforms;
  onPopulationChange_.Raise(static_cast<float>(ActualPlatforms));
}

void GameStateController::EndGame(bool win) {
  // GameEnding sets GameEnded in answer to the event, so a second call for the same run stops here
  // and the end is not logged twice.
  if (state_ == GameState::GameEnded) return;
  onGameEnding_.Raise(win);
}

void GameStateController::GamePaused(bool pause) {
  // A pause holds a running run only, and a resume goes back to it only from
  // the pause: an ended run stays ended.
  if (pause && state_ == GameState::GameStarted) state_ = GameState::GamePaused;
  if (!pause && state_ == GameState::GamePaused) state_ = GameState::GameStarted;
}

void GameStateController::GameStarting() {
  if (TransitionEffectHandler* ink = TransitionEffectHandler::Instance()) ink->Hide();
  const std::string name = LevelName();
  // A try counts only for a named level played from its beginning. Two fresh starts and one
  // continue store 2. startedFromCheckPoint must therefore be set before the starting event is
  // raised.
  if (mode_ == SceneMode::Play && !startedFromCheckPoint && !name.empty()) {
    const std::string key = LevelKey(name, kTryKey);
    ProtectedPlayerPrefs::SetInt(key, ProtectedPlayerPrefs::GetInt(key, 0) + 1);
  }
  state_ = GameState::GameStarted;
}

void GameStateController::GameEnding(bool win) {
  state_ = GameState::GameEnded;
  bestPercent = std::max(bestPercent, percent);
  const std::string name = LevelName();
  const int number = LevelNumber();
  const bool online = number == -1;
  AnalyticsManager::LogEvent(online ? "onlineLevelFinished" : "levelFinished",
                             {{"level", std::to_string(number)},
                              {"levelName", name},
                              {"try", ProtectedPlayerPrefs::GetInt(LevelKey(name, kTryKey), 0)},
                              {"success", win},
                              {"percent", percent}});
  if (TrelmUtil* publisher = TrelmUtil::Instance()) {
    // Reads the stars stored at this moment, so a win counts here only if it was saved before the
    // ending event; otherwise the answer comes from earlier runs.
    const bool passed = ProtectedPlayerPrefs::GetInt(LevelKey(name, kStarsKey), 0) > 0;
    publisher->TEALogEvent("gt_end_play", {{"ectype_type", std::string(online ? "线上关卡" : "普通关卡")},
                                           {"ectype_id", number},
                                           {"result", std::string(win ? "success" : "fail")},
                                           {"score", StarNum},
                                           {"duration", static_cast<int>(LevelTime() - levelStartTime)},
                                           {"kill_num", 0},
                                           {"passed", std::string(passed ? "yes" : "no")}});
  }
}

void GameStateController::LightSpeed(bool on) {
  if (!gameObject().activeInHierarchy()) return;
  // The running ease is stopped first, otherwise two routines would write the multiplier in the
  // same frames.
  StopRoutine(speedEase_);
  speedEase_ = StartRoutine(EaseSpeedMultiplier(on ? kLightSpeedMultiplier : 1.0f));
}

engine::Routine GameStateController::EaseSpeedMultiplier(float target) {
  // Starting from the current value avoids a jump when an ease is cut short. Going from 1 to 1.5,
  // the multiplier is 1.25 after 0.25 seconds; switched off there, it eases from 1.25 back to 1.
  const float from = characterSpeedMultiplier;
  for (float t = 0; t < kLightSpeedEaseSeconds; t += engine::Time::deltaTime()) {
    characterSpeedMultiplier = from + (target - from) * (t / kLightSpeedEaseSeconds);
    co_await engine::NextFrame{};
  }
  // The loop's last step falls short of the target, so the exact value is set here.
  characterSpeedMultiplier = target;
}

std::optional<std::string> GameStateController::LevelToStore(const char* caller) const {
  std::string name = LevelName();
  if (name.empty()) {
    engine::Log::Warning(caller, ": no level is loaded; nothing stored");
    return std::nullopt;
  }
  return name;
}

// A lost run stores only its percentage; a win banks everything collected. The counters are not
// cleared here, so a second call for the same win would bank coins, vials and DNA again.
void GameStateController::SaveLevelData(int starNumber, bool win) {
  StarNum = starNumber;
  const std::optional<std::string> level = LevelToStore("SaveLevelData");
  if (!level) return;
  const std::string& name = *level;
  const std::string percentKey = LevelKey(name, kPercentKey);
  if (!win) {
    // Keeps the highest value: with 60 stored and a best of 45, 60 stays.
    ProtectedPlayerPrefs::SetInt(percentKey, std::max(bestPercent, ProtectedPlayerPrefs::GetInt(percentKey, 0)));
    return;
  }
  ProtectedPlayerPrefs::SetInt(LevelKey(name, kPlatformsKey), ActualPlatforms);
  const int oldStars = RaiseStoredStars(name, starNumber);
  Profile* profile = Profile::Instance();
  // Levels with a negative number add only newly gained stars to the daily count: going from 1 to
  // 3 adds 2, and repeating 3 adds nothing.
  if (starNumber > oldStars && LevelNumber() < 0 && profile) {
    profile->GetPlayerData().dailyPurplestar += starNumber - oldStars;
  }
  ProtectedPlayerPrefs::SetInt(percentKey, 100);
  if (profile) {
    if (ActualCoin > 0) profile->AddCoin(ActualCoin);
    const int vials[4] = {vial1, vial2, vial3, vial4};
    for (int i = 0; i < 4; ++i) {
      if (vials[i] > 0) profile->AddLiquid(kVialLiquids[i], static_cast<float>(vials[i]));
    }
    if (recipeSnippets > 0) profile->AddDNA(recipeSnippets);
  }
  if (recipeSnippets > 0) ProtectedPlayerPrefs::SetBool(LevelKey(name, kDnaCollectedKey), true);
  if (blueprint > 0) ProtectedPlayerPrefs::SetBool(LevelKey(name, kBlueprintCollectedKey), true);
  // Saving comes last so that it includes the coins, liquids, DNA and daily stars added above.
  if (profile) profile->Save(false);
}

// Stores the stars alone: no percentage, no platform count, and nothing collected is banked.
void GameStateController::SaveMyLevelData(int starNumber) {
  StarNum = starNumber;
  const std::optional<std::string> level = LevelToStore("SaveMyLevelData");
  if (!level) return;
  RaiseStoredStars(*level, starNumber);
  if (Profile* profile = Profile::Instance()) profile->Save(false);
}

// Clears what was counted and collected, then refreshes the counter view so it reads the zeros.
// percent, bestPercent and StarNum keep their values.
void GameStateController::RestartValues() {
  ActualPlatforms = ActualCoin = recipeSnippets = blueprint = 0;
  vial1 = vial2 = vial3 = vial4 = 0;
  if (auto* hud = engine::FindObjectOfType<IRunCounterView>(true)) hud->UpdateTexts();
}

void GameStateController::StartFromCheckPoint(const CheckPointData& data) {
  // Set before the search, so the run is treated as a continue even when the checkpoint is not
  // found.
  startedFromCheckPoint = true;
  const ICheckPointSpawn* checkPoint = nullptr;
  for (const ICheckPointSpawn* candidate : engine::FindObjectsOfType<ICheckPointSpawn>()) {
    if (candidate->CheckPointID() == data.checkPointID) {
      checkPoint = candidate;
      break;
    }
  }
  if (!checkPoint) {
    engine::Log::Warning("Continue: checkpoint ", data.checkPointID, " is not in the level; the spawn stays");
    return;
  }
  // With gravity inverted the blob starts one unit below the checkpoint's top position: a top at y
  // = 4 gives y = 3.
  const engine::Vec3 position =
      data.gravityInversed ? checkPoint->TopPosition() - engine::Vec3(0, 1, 0) : checkPoint->SpawnPosition();
  if (auto* spawn = engine::FindObjectOfType<ICharacterSpawn>(true)) spawn->MoveSpawnTo(position, data.isInversedCheckPoint);
}

}  // namespace game
