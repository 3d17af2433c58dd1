/*
 * Carries out the player's choice once a run is over: continue from the checkpoint, restart,
 * reload, go on to another level, rate, or leave for the menu. The ways that cost something
 * (coins, a revive token, energy or a watched video) go ahead only after that cost is checked. The
 * restarting flag stops a second continue or restart, and messageSetup marks that the bookkeeping
 * before a next level is done. The wheel and the back key share enableBack, which holds the key
 * while a spin is under way.
 */
#include "game/menus/results_panel_controller.h"
#include "game/menus/results_panel_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/rolling_counter_text.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_player.h"
#include "game/menus/spin.h"
#include "game/player/blob_struct.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/ui_handler.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using namespace results_support;

}  // namespace


// Continues the run at the last checkpoint. With video true it is already paid for, by an ad or a
// revive token. Otherwise coins are taken here, and each such continue raises the next price: with
// a continuePrice of 20 and restarts at 1 it costs 21, then 22.
void ResultsPanelController::ButtonContinueFromCheckPoint(bool video) {
  if (restarting) return;
  Profile* profile = Profile::Instance();
  if (!video) {
    if (!profile || !profile->UseCoin(continuePrice + GameStateController::restarts())) return;
    AnalyticsManager::LogEvent("purchase-coin", "item", std::string("checkpoint"));
  }
  restarting = true;
  SaveLoss();
  GameStateController* state = GameStateController::Instance();
  CharacterHandler* handler = CharacterHandler::Instance();
  LevelManager* levels = LevelManager::Instance();
  if (state) {
    const CheckPointData& cp = state->cpData;
    state->ActualPlatforms = cp.numberOfplatforms;
    state->ActualCoin = cp.numberOfCandies;
    state->recipeSnippets = cp.DNA;
    state->vial1 = cp.vial1;
    state->vial2 = cp.vial2;
    state->vial3 = cp.vial3;
    state->vial4 = cp.vial4;
    state->StartFromCheckPoint(cp);
  }
  if (handler) handler->RestartCharacter();
  if (levels) levels->RestartLevel(true);
  if (handler) handler->StartGame(true);
  if (state) state->AnnouncePopulation();
  // The HUD still shows the counts of the run that died.
  if (UIHandler* hud = UIHandler::Instace()) hud->UpdateTexts();
  if (auto* panels = Panels()) panels->OpenPanel(ScreenIds::kIngamePanel);
  if (!video) GameStateController::SetRestarts(GameStateController::restarts() + 1);
  // This comes last because the character is looked up after RestartCharacter and StartGame have
  // run: the checkpoint's gravity and jetpack go to the character that now plays.
  if (state && handler && handler->ActualCharacter()) {
    handler->ActualCharacter()->InverseGravity(state->cpData.gravityInversed);
    handler->ActualCharacter()->JetPackPickedUp(state->cpData.jetpack);
  }
}

void ResultsPanelController::ButtonContinueFromCheckPointVideo() {
  if (restarting) return;
  Profile* profile = Profile::Instance();
  // UseReviveTokken stands last in the test, so a token is spent only when a revive is left and a
  // profile exists. When any part fails, the video is tried instead.
  if (reviveCounter > 0 && profile && profile->UseReviveTokken(1)) {
    ButtonContinueFromCheckPoint(true);
    --reviveCounter;
    return;
  }
  engine::Log::Info("Result1: ", engine::Time::timeScale());
  AdManager* ads = PluginManager::ads();
  if (!ads) return;
  // The answer may come when the panel is gone, so the handle is tested before use. The view is
  // logged before that test, whether it was rewarded or not.
  ads->ShowVideoAd(TrelmAdPlacementType::ContinueFromCheckPoint, eAdNetwork::Mediation,
                   [self = engine::Handle<ResultsPanelController>(this)](bool rewarded) {
                     TrelmUtil* bridge = TrelmUtil::Instance();
                     if (bridge) bridge->LogEventViewAds(TrelmAdPlacementType::ContinueFromCheckPoint, rewarded, "CheckPoint");
                     if (!rewarded || !self) return;
                     engine::Log::Info("reward for video on checkpoint gained");
                     self->ButtonContinueFromCheckPoint(true);
                     --self->vidCounter;
                     if (bridge) bridge->SendAdjustNormalEvent(AdjustEventType::ReviveWithAD);
                   });
}

void ResultsPanelController::ButtonRestart() {
  if (restarting) return;
  restarting = true;
  GameStateController* state = GameStateController::Instance();
  CharacterHandler* handler = CharacterHandler::Instance();
  LevelManager* levels = LevelManager::Instance();
  if (state) {
    state->RestartValues();
    state->startedFromCheckPoint = false;
    state->AnnouncePopulation();
  }
  if (handler) {
    // The spawn is moved before the character restarts, or the character would come back at the
    // old spawn point.
    handler->MoveSpawnToStart();
    handler->RestartCharacter();
  }
  SaveLoss();
  if (levels) levels->RestartLevel(false);
  if (handler) handler->StartGame(false);
  if (state) state->cpData.alreadyActivatedCheckPointIDs.clear();
  // Back to 1, so the next coin continue costs continuePrice + 1 again.
  GameStateController::SetRestarts(1);
  // At time scale 0 the new run would stand still. Other scales are left alone.
  if (engine::Time::timeScale() == 0) {
    if (Profile* profile = Profile::Instance()) profile->TimeScaler(1);
  }
}

void ResultsPanelController::ButtonReload() {
  isRestartButton = true;
  BlobStruct* blob = menu_player::SelectedBlob();
  QOVLevelData* level = Level();
  // Without energy the energy popup opens instead, told by isRestart which of the two buttons sent
  // the player there, and nextButton is freed for another try.
  if (!blob || !level || blob->Energy() < 1) {
    if (nextButton) nextButton->SetInteractable(true);
    PlayerData* data = menu_player::Data();
    if (auto* panels = Panels()) {
      panels->OpenPopup(ScreenIds::kEnergyPopup,
                        {{"isRestart", true}, {"glassIndex", data ? data->SelectedBlobId() : 0}});
    }
    return;
  }
  if (Active(winPanel)) SendButtonClick(true);
  const std::string name = level->levelName;
  // The loader gets the energy payment as a callback, which fetches the selected blob anew rather
  // than keep a pointer to it; its result tells whether the energy was spent. The visuals follow
  // only when LoadLevel reports success.
  if (LevelLoader::LoadLevel(name, level->levelNumber, level->worldIndex, true, [] {
        BlobStruct* spent = menu_player::SelectedBlob();
        return spent && spent->DecreaseEnergy(1);
      })) {
    EnergyUseVisuals();
  }
  GameStateController::SetRestarts(1);
}

void ResultsPanelController::ButtonNextLevel() {
  isRestartButton = false;
  QOVLevelData* level = Level();
  if (TrelmUtil* bridge = TrelmUtil::Instance(); bridge && level) bridge->LogEventTutorialActionNextLevel(level->levelNumber);
  BlobStruct* blob = menu_player::SelectedBlob();
  if (!blob || !level || blob->Energy() < 1) {
    if (nextButton) nextButton->SetInteractable(true);
    PlayerData* data = menu_player::Data();
    if (auto* panels = Panels()) {
      panels->OpenPopup(ScreenIds::kEnergyPopup,
                        {{"isRestart", false}, {"glassIndex", data ? data->SelectedBlobId() : 0}});
    }
    return;
  }
  if (Active(skipPanel)) AnalyticsManager::LogEvent("trelm_levelSkip", LevelParameters(*level));
  // Asked before anything is saved or animated, so a refusal leaves the run's records and the
  // energy display as they were.
  if (!LevelLoader::CanLoadLevel()) return;
  EnergyUseVisuals();
  if (nextButton) nextButton->SetInteractable(false);
  // The video button tests and sets the same flag, so the loss is not saved a second time on the
  // way to the next level.
  if (!messageSetup) {
    SaveLoss();
    GameStateController::SetRestarts(1);
    messageSetup = true;
  }
  // After a world's last level comes level 1 of the next world: from level 12 of world 2 to level
  // 1 of world 3. Otherwise only the number grows, to level 13 of world 2.
  const int number = lastLevel ? 1 : level->levelNumber + 1;
  const int world = lastLevel ? level->worldIndex + 1 : level->worldIndex;
  LevelLoader::LoadLevel(nextLevelName, number, world, true, [] {
    BlobStruct* spent = menu_player::SelectedBlob();
    return spent && spent->DecreaseEnergy(1);
  });
}

// Picks the same target as ButtonNextLevel but passes no energy callback: here the watched video
// has paid.
void ResultsPanelController::LoadNext() {
  QOVLevelData* level = Level();
  if (!level) return;
  if (lastLevel) {
    LevelLoader::LoadLevel(nextLevelName, 1, level->worldIndex + 1, true);
  } else {
    LevelLoader::LoadLevel(nextLevelName, level->levelNumber + 1, level->worldIndex, true);
  }
}

void ResultsPanelController::ButtonNextLevelForVideo() {
  AdManager* ads = PluginManager::ads();
  if (!ads) return;
  ads->ShowVideoAd(TrelmAdPlacementType::NextLevel, eAdNetwork::Mediation,
                   [self = engine::Handle<ResultsPanelController>(this)](bool rewarded) {
                     if (TrelmUtil* bridge = TrelmUtil::Instance()) {
                       bridge->LogEventViewAds(TrelmAdPlacementType::NextLevel, rewarded, "NextLevel");
                     }
                     if (!rewarded || !self) return;
                     QOVLevelData* level = Level();
                     if (!self->messageSetup && level) {
                       const std::string key = GameStateController::LevelKey(level->levelName, GameStateController::kStarsKey);
                       // A level passed by video gets at least one star; 2 or 3 earned earlier
                       // stay.
                       if (ProtectedPlayerPrefs::GetInt(key, 0) < 1) ProtectedPlayerPrefs::SetInt(key, 1);
                       self->SaveLoss();
                       GameStateController::SetRestarts(1);
                       self->messageSetup = true;
                     }
                     self->LoadNext();
                   });
}

void ResultsPanelController::ButtonMainMenu() {
  SaveLoss();
  if (SoundManager* sounds = SoundManager::Instance()) sounds->DestroyLoop(SoundManager::BG_MUSIC);
  GameStateController::SetRestarts(1);
  QOVLevelData* level = Level();
  Messenger* messenger = Messenger::Instance();
  const std::string back = level ? level->backPanel : std::string(ScreenIds::kLevelSelectorPanel);
  // The messages for the next scene are left before the transition at the end is started. That
  // transition goes to loadingScene, while LevelToLoad carries the name of the main menu.
  if (messenger) messenger->SendMessageToNextScene({{"LevelToLoad", std::string("mainMenu")}});
  if (level && level->levelNumber == -1) {
    ValueTable open{{"levelName", level->levelName}, {"Author", level->author}};
    if (messenger) messenger->SendDefaultMessage("GUI", {{"OpenPanel", back}, {"OpenPanelMessage", open}});
  } else {
    if (Active(winPanel)) SendButtonClick(false);
    if (messenger) messenger->SendDefaultMessage("GUI", {{"OpenPanel", back}});
  }
  TransitionEffectHandler::LoadSceneWithTransition("loadingScene");
}

void ResultsPanelController::Rate(int rateScore) {
  QOVLevelData* level = Level();
  if (level) {
    const std::string id = RatedLevelId(level->levelName);
    PlayerData* data = menu_player::Data();
    if (!id.empty() && data) {
      // Ratings are appended to one string, each closed by an asterisk: id 57 rated 4 adds
      // "57,4,10*".
      data->ratedLevels += id + "," + std::to_string(rateScore) + ",10*";
    } else if (id.empty()) {
      engine::Log::Warning("No online id in the level name \"", level->levelName, "\"; the rating is not recorded");
    }
    ProtectedPlayerPrefs::SetBool(level->levelName + RateKey, true);
  }
  Show(rateLevel, false);
  // The rating is saved before ButtonMainMenu starts leaving the scene.
  if (Profile* profile = Profile::Instance()) profile->Save(false);
  ButtonMainMenu();
}

void ResultsPanelController::ButtonShare() {
  if (auto* panels = Panels()) panels->OpenPopup(ScreenIds::kSharePopup);
}

void ResultsPanelController::OpenShopPopup(int type) {
  if (auto* panels = Panels()) panels->OpenPopup(ScreenIds::kShopPopup, {{"type", type}});
}

void ResultsPanelController::SelectBlob() {
  if (auto* panels = Panels()) panels->OpenPopup(ScreenIds::kLevelSelectPopup);
}

void ResultsPanelController::EnergyUseVisuals() { StartRoutine(EnergySpend()); }

// Changes only the display; the energy itself is taken by the callback given to the loader. The
// number drops by one at once, while the bar slides down over a second. From 3 it ends at exactly
// 2, because elapsed is capped at 1 in the subtraction.
engine::Routine ResultsPanelController::EnergySpend() {
  Show(particle1, true);
  if (energytext) energytext->SetText(std::to_string(std::max(0, std::atoi(energytext->text().c_str()) - 1)));
  const float start = energy ? energy->CurrentValue() : 0;
  for (float elapsed = 0; elapsed < 1;) {
    elapsed += engine::Time::deltaTime();
    if (energy) energy->SetCurrentValue(start - std::min(elapsed, 1.0f));
    co_await engine::NextFrame{};
  }
  Show(particle1, false);
}

void ResultsPanelController::CheckContinueButtons() {
  PlayerData* data = menu_player::Data();
  if (!data) return;
  // Cleared here so that Update, which polls the flag, calls this once for each return from the
  // shop.
  data->returnedFromShop = false;
  SetText(coins, std::to_string(data->coin()));
  SetText(token, std::to_string(data->reviveToken()));
  SetText(tokenCounter, std::to_string(reviveCounter) + "/3");
  RefreshContinueButtons();
}

void ResultsPanelController::Update() {
  PlayerData* data = menu_player::Data();
  if (data && data->returnedFromShop) CheckContinueButtons();
}

void ResultsPanelController::HideSpin() {
  enableBack = false;
  if (spin) spin->SpinButton(menu_player::TutorialState() == 6);
}

// Frees the back key. Tutorial state 6 also moves on to 7 and is saved at once, so the step is not
// repeated after the app restarts.
void ResultsPanelController::EnableBack() {
  enableBack = true;
  Profile* profile = Profile::Instance();
  if (profile && static_cast<int>(profile->tutorialState) == 6) {
    profile->tutorialState = static_cast<TutorailStates>(7);
    profile->Save(false);
  }
}

// Runs when the app comes back to the front, as it does after a video. A wheel that has already
// spun is left as it is.
void ResultsPanelController::WheelReturns() {
  if (!gameObject().activeInHierarchy() || !spin || spin->AlreadySpinned()) return;
  if (spinButton) spinButton->SetInteractable(true);
  // A video that never came or paid nothing leaves the wheel unspun: the
  // back key may leave again.
  enableBack = true;
}

// Pause and focus may both report the same return; WheelReturns then just sets the same values
// again.
void ResultsPanelController::OnApplicationPause(bool paused) {
  if (!paused) WheelReturns();
}

void ResultsPanelController::OnApplicationFocus(bool focused) {
  if (focused) WheelReturns();
}

void ResultsPanelController::MultiplyRewards(int m) {
  GameStateController* state = GameStateController::Instance();
  if (!state || m < 1) return;
  const int C = state->ActualCoin;
  state->ActualCoin = C * m;
  // The win's save has paid C already.
  if (Profile* profile = Profile::Instance()) {
    // Only the difference is added: with C = 20 and m = 3 the panel shows 60, of which 20 are paid
    // already and 40 are added here. With m = 1 this adds 0.
    profile->AddCoin(C * (m - 1));
    profile->Save(false);
  }
  std::vector<engine::Handle<engine::GameObject>> pulse;
  if (C * m != 0) {
    if (collectedCoinsCounterText) {
      collectedCoinsCounterText->Count(C, C * m, C * m <= 50 ? 1 : 0.2f);
    } else if (collectedCoinsText) {
      collectedCoinsText->SetText(std::to_string(C * m));
    }
    if (collectedCoinsText && collectedCoinsText->transform().parent()) {
      pulse.emplace_back(&collectedCoinsText->transform().parent()->gameObject());
    }
  }
  StartRoutine(Pulse(std::move(pulse)));
}

// Takes the list by value, since the routine outlives the call that started it, and holds handles,
// since an object may be destroyed while it runs.
engine::Routine ResultsPanelController::Pulse(std::vector<engine::Handle<engine::GameObject>> objects) {
  constexpr float kSeconds = 0.25f;
  for (float elapsed = 0; elapsed < kSeconds;) {
    elapsed += engine::Time::deltaTime();
    // Half a sine wave: scale 1 at the start, 1.35 at 0.125 s and 1 again at 0.25 s.
    const float k = 1 + 0.35f * std::sin(3.14159265f * std::min(elapsed, kSeconds) / kSeconds);
    for (auto& object : objects) {
      if (object) object->transform().SetLocalScale(engine::Vec3(k, k, 1));
    }
    co_await engine::NextFrame{};
  }
  for (auto& object : objects) {
    if (object) object->transform().SetLocalScale(engine::Vec3(1));
  }
}

bool ResultsPanelController::OnBackButtonPressed() {
  // A wheel tap whose video never came, or paid nothing, started no spin:
  // nothing holds the back key any longer.
  if (!enableBack && (!spin || !spin->AlreadySpinned())) enableBack = true;
  // With the skip or continue panel up, the back key restarts the level rather than leaving it.
  if (Active(skipPanel) || Active(continuePanel)) {
    ButtonRestart();
  } else if (enableBack) {
    ButtonMainMenu();
  }
  // The key counts as handled even while the wheel holds it and nothing happens.
  return true;
}

}  // namespace game
