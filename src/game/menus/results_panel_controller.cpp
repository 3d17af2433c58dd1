/*
 * Runs the screen that closes a run. OnOpened clears the counters, reads the outcome from the
 * message, fills the shared labels, hides the page parts and hands over to OpenLose, OpenSkip or
 * OpenWin before the base class opens the panel. On a win, star must be set first, because saving,
 * analytics and the bar animation all read it, and completedPlatforms is the running total the
 * animation builds up. Timed work runs in routines that check their handles again after waiting.
 * Event connections made in OnEnable are dropped in OnDisable.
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
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using namespace results_support;

constexpr float kBlobSize = 300;

}  // namespace

int ResultsPanelController::StarsFor(int touched, int platformCount) {
  // With 10 platforms this is floor(9 * 0.75) = 6, so 1 to 6 touched give one star, 7 to 9 give
  // two and 10 give three. BarSequence repeats this formula for its stage sizes, so both must
  // change together.
  const int two = static_cast<int>(std::floor((platformCount - 1) * 0.75));
  // Tested before the threshold: 10 of 10 is also above 6 and would otherwise come out as two
  // stars.
  if (touched == platformCount) return 3;
  if (touched >= 1 && touched <= two) return 1;
  if (touched > two) return 2;
  return 0;
}

std::string ResultsPanelController::RatedLevelId(const std::string& levelName) {
  // Splits at the first semicolon, so "Maze;123" gives "123", while "a;b;12" leaves "b;12", which
  // the digit test below rejects.
  const auto at = levelName.find(';');
  if (at == std::string::npos) return {};
  std::string id = levelName.substr(at + 1);
  // The record is a list joined with ',' and '*': only a plain number may go in.
  if (id.empty() || !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); })) return {};
  return id;
}

void ResultsPanelController::Awake() {
  VrelGuiPanel::Awake();
  // Drops a figure that is already there, so that creating the new one does not leave two on the
  // panel.
  if (selectedBlobController) engine::Destroy(&selectedBlobController->gameObject());
  if (root) {
    selectedBlobController = MenuBlobFigure::Create(*root, menu_player::SelectedRecipe(), kBlobSize);
    // Stays hidden until PlaceBlob gives it a spot on the page being opened.
    selectedBlobController->gameObject().SetActive(false);
  }
  if (GameStateController* state = GameStateController::Instance()) {
    // Connected here and not among the connections OnDisable drops, so a reward multiplier still
    // reaches the panel while it is disabled.
    multiplier_ = state->MultiplyRewards().Add([this](int m) { MultiplyRewards(m); });
  }
}

void ResultsPanelController::OnEnable() {
  VrelGuiPanel::OnEnable();
  restarting = false;
  // The price rises by one with each counted restart: 39 at none, 41 after two.
  SetText(checkpointCostText, std::to_string(continuePrice + GameStateController::restarts()));
  if (PlayerData* data = menu_player::Data()) {
    // Both energy events lead to the same redraw, since another selected blob brings its own
    // energy and maximum.
    energyLoaded_ = data->EnergyLoaded().Add([this] { SetEnergy(); });
    blobSelected_ = data->NewBlobSelected().Add([this] { SetEnergy(); });
  }
  RefreshContinueButtons();
  for (auto& s : onlineStars) Show(s, false);
  if (spin) afterReward_ = spin->RunAfterReward().Add([this] { EnableBack(); });
}

void ResultsPanelController::OnDisable() {
  energyLoaded_.Disconnect();
  blobSelected_.Disconnect();
  afterReward_.Disconnect();
  VrelGuiPanel::OnDisable();
}

void ResultsPanelController::RefreshContinueButtons() {
  PlayerData* data = menu_player::Data();
  // A token continue needs player data, at least one token and a use left in reviveCounter. If one
  // of them is missing, the video button takes its place, so the two are not offered together.
  const bool revive = data && data->reviveToken() >= 1 && reviveCounter > 0;
  Show(continueRevive, revive);
  Show(continueVideo, !revive);
  if (continueVideo) {
    if (auto* button = continueVideo->GetComponent<ui::Button>()) {
      button->SetInteractable(TimeManager::IsInternetReachable());
    }
  }
}

void ResultsPanelController::OnOpened(const GuiMessages& messages) {
  QOVLevelData* level = Level();
  if (CharacterHandler* handler = CharacterHandler::Instance()) SetText(totalCandyText, std::to_string(handler->Coins));
  star = 0;
  completedPlatforms = 0;
  // Stopped before the bars are cleared: a sequence left from an earlier opening would go on
  // adding to completedPlatforms and writing old values into the bars.
  StopRoutine(bars_);
  for (auto& bar : progressbars) {
    if (bar) bar->SetCurrentValue(0);
  }
  for (auto& bar : onlineProgressbars) {
    if (bar) bar->SetCurrentValue(0);
  }
  // No message, or a message without the key, counts as a win.
  const std::string gameState = messages ? messages->Get<std::string>(kGameStateKey).value_or(kWin) : kWin;
  // Any text other than the win and skip words opens the lose page.
  page_ = gameState == kWin ? Page::Win : gameState == kSkip ? Page::Skip : Page::Lose;

  // The figure is shown before its mood is set: a hidden figure keeps no mood.
  PlaceBlob(page_ == Page::Win ? blobWinPos.Get() : page_ == Page::Skip ? blobSkipPos.Get() : blobContinuePos.Get(),
            page_ == Page::Win);

  // Numbers below 1 mark an online level here. Without a level the number is -1 and the title
  // labels keep their text.
  const int number = level ? level->levelNumber : -1;
  if (level && number < 1) {
    // Shows the part before the semicolon. When there is none, find gives npos and substr returns
    // the whole name.
    SetText(onlineLevelText, level->levelName.substr(0, level->levelName.find(';')));
    SetText(onlineLevelAuthor, level->author);
  } else if (level) {
    std::string title = LocalizationManager::Text("ID_LEVEL_NUMBER");
    const auto at = title.find("{0}");
    // The number replaces "{0}" where the translation has it; otherwise it goes at the end after a
    // space, so a text without the placeholder still shows the level.
    title = at == std::string::npos ? title + " " + std::to_string(number)
                                    : title.replace(at, 3, std::to_string(number));
    SetText(levelText, title);
    SetText(skipLevelText, title);
    ConfigDatabase* config = ConfigDatabase::Instance();
    const int world = ProtectedPlayerPrefs::GetInt(menu_ids::kLastPlayedWorld, 0);
    // The world index comes from saved preferences, so it is checked against the configured worlds
    // before it is used as an index.
    if (config && world >= 0 && world < static_cast<int>(config->Levels().size())) {
      SetText(worldText, LocalizationManager::Text(config->Levels()[static_cast<std::size_t>(world)].WorldName()));
    }
  }
  // Everything optional goes off first, and the page opened below turns on what it needs. Without
  // this, parts of the previous page would stay visible.
  Show(continuePanel, false);
  Show(winPanel, false);
  Show(onlineWinPanel, false);
  Show(energyIndicator, false);
  Show(charachter, false);
  Show(backgroundCircle, false);
  // Lose and skip both report a failed attempt. A win reports its completion from
  // SendWinAnalytics, once the stars are known.
  if (page_ != Page::Win && level) {
    if (number < 1) {
      ProgressionAnalytics::ProgressionEvent(ProgressionAnalytics::Status::Fail, "OnlineLevel", level->levelName, "");
    } else {
      ProgressionAnalytics::ProgressionEvent(ProgressionAnalytics::Status::Fail, std::to_string(level->worldIndex),
                                             std::to_string(number), "");
    }
  }
  switch (page_) {
    case Page::Lose: OpenLose(); break;
    case Page::Skip: OpenSkip(); break;
    case Page::Win: OpenWin(); break;
  }
  // Every page opens as a screen opens: its buttons come on and it animates in.
  VrelGuiPanel::OnOpened(messages);
}

void ResultsPanelController::PlaceBlob(ui::RectTransform* spot, bool happy) {
  // Without a spot the figure keeps its present parent and visibility.
  if (!selectedBlobController || !spot) return;
  selectedBlobController->transform().SetParent(&spot->transform(), false);
  if (auto* rect = ui::RectTransform::Of(selectedBlobController->gameObject())) {
    // Zeroed after the change of parent, because the anchored position is measured against the new
    // one.
    rect->SetAnchoredPosition(engine::Vec2(0));
  }
  selectedBlobController->gameObject().SetActive(true);
  selectedBlobController->ChangeState(happy ? MenuBlobMood::Happy : MenuBlobMood::Idle);
}

void ResultsPanelController::SaveLoss() {
  // Records the run with no stars and false where OpenWin passes true. OpenLose calls it first, so
  // the loss is recorded before the player picks a button.
  if (GameStateController* state = GameStateController::Instance()) state->SaveLevelData(0, false);
}

void ResultsPanelController::OpenLose() {
  SaveLoss();
  PlayOnce(&AudioConfigDatabase::failedResultsPanelSound);
  GameStateController* state = GameStateController::Instance();
  PlayerData* data = menu_player::Data();
  // A continue needs a checkpoint reached in this run. With none, only the coloured background is
  // shown instead of the continue panel.
  if (state && !state->cpData.alreadyActivatedCheckPointIDs.empty()) {
    ShowControl(nextButton, false);
    Show(mainMenuButton, false);
    Show(restartButton, false);
    Show(skipPanel, false);
    SetText(videoCounter, std::to_string(vidCounter) + "/3");
    SetText(tokenCounter, std::to_string(reviveCounter) + "/3");
    if (continueVideo) {
      if (auto* button = continueVideo->GetComponent<ui::Button>()) button->SetInteractable(vidCounter > 0);
    }
    if (continueRevive) {
      if (auto* button = continueRevive->GetComponent<ui::Button>()) button->SetInteractable(reviveCounter > 0);
    }
    // The lower limit of 1 keeps the range valid when insults is zero or negative. The number
    // drawn completes the text key, so 1 gives "ID_INSULT_1".
    const int k = engine::Random::Range(1, std::max(1, insults) + 1);
    SetText(insultText, LocalizationManager::Text("ID_INSULT_" + std::to_string(k)));
    Show(continuePanel, true);
  } else if (backgroundCircle) {
    if (auto* image = backgroundCircle->GetComponent<ui::Image>()) image->SetColor(engine::Color::FromHex(0xF0485A));
    Show(backgroundCircle, true);
  }
  // The balances are filled in for both forms of the lose page.
  if (data) {
    SetText(coins, std::to_string(data->coin()));
    SetText(token, std::to_string(data->reviveToken()));
  }
}

void ResultsPanelController::OpenSkip() {
  Show(skipPanel, true);
  QOVLevelData* level = Level();
  ConfigDatabase* config = ConfigDatabase::Instance();
  int unlock = 0, gate = 0;
  // Called for nextLevelName; unlock and gate only receive the other two results.
  if (level && config) config->GetLevelData(level->levelNumber + 1, level->worldIndex, nextLevelName, unlock, gate);
}

void ResultsPanelController::OpenWin() {
  PlayOnce(&AudioConfigDatabase::spinnerWin);
  QOVLevelData* level = Level();
  GameStateController* state = GameStateController::Instance();
  PlayerData* data = menu_player::Data();
  const int n = level ? level->numberOfPlatfroms : 0;
  const int P = state ? state->ActualPlatforms : 0;
  // Must come before the save, the analytics and the bar routine, which all take the result from
  // star.
  star = StarsFor(P, n);
  if (state) state->SaveLevelData(star, true);
  const int number = level ? level->levelNumber : -1;
  const int world = level ? level->worldIndex : -1;
  const std::string name = level ? level->levelName : std::string();
  // Only the level number is tested, so level 10 of any world can bring up the popup until it is
  // suppressed.
  if (number == 10 && data && !data->rateItSupressed) {
    if (auto* panels = Panels()) panels->OpenPopup(ScreenIds::kReviewPopup);
  }
  // Exactly one of the two win panels is chosen: a number of zero or below, including the -1 of a
  // missing level, takes the online one.
  Show(winPanel, number > 0);
  Show(onlineWinPanel, number <= 0);
  Show(energyIndicator, Active(winPanel));
  Show(skipPanel, false);
  StartRoutine(Interstitial());
  if (name.find(';') != std::string::npos) {
    // The flag is stored under the full name, id included. Until it is set the rating block stands
    // in place of the online menu button; afterwards only the button is shown.
    const bool rated = ProtectedPlayerPrefs::GetBool(name + RateKey, false);
    Show(rateLevel, !rated);
    ShowControl(onlineMainMenu, rated);
  } else {
    Show(rateLevel, false);
    ShowControl(onlineMainMenu, true);
  }
  SetEnergy();
  // Stored one lower than the level number: winning level 7 writes 6.
  ProtectedPlayerPrefs::SetInt(kLastLevelButtonKey, number - 1);
  if (Active(winPanel)) ProtectedPlayerPrefs::SetString(std::to_string(world) + "_LastPlayedLevelName", name);
  for (auto* text : {platformsText.Get(), onlinePlatformsText.Get()}) {
    // BarSequence reads this label back as the start of its count, so it has to hold a number
    // before the routine gets going.
    if (text) text->SetText("0");
  }
  for (auto* text : {allPlatformsText.Get(), onlineAllPlatformsText.Get()}) {
    if (text) text->SetText("/" + std::to_string(n));
  }
  if (Active(winPanel)) {
    SendWinAnalytics(false);
    if (star > 0) {
      bars_ = StartRoutine(BarSequence(progressbars, stars, platformsCounterText, platformsText));
    }
    // Hiding the stars after starting the routine works because BarSequence waits 0.3 seconds
    // before it lights the first one.
    for (auto& s : stars) Show(s, false);
  }
  if (Active(onlineWinPanel)) {
    SendWinAnalytics(true);
    if (star > 0) {
      bars_ = StartRoutine(BarSequence(onlineProgressbars, onlineStars, onlinePlatformsCounterText, onlinePlatformsText));
    }
    for (auto& s : onlineStars) Show(s, false);
    // Moves the figure from the normal win spot, where OnOpened put it, to the online one.
    PlaceBlob(blobWinOnlinePos.Get(), true);
    if (data) data->firstOnlineLevel = true;
  }
  if (state) {
    SetText(collectedCoinsText, std::to_string(state->ActualCoin));
    const int vials[] = {state->vial1, state->vial2, state->vial3, state->vial4};
    for (std::size_t i = 0; i < collectedVialText.size(); ++i) SetText(collectedVialText[i], std::to_string(vials[i]));
    SetText(collectedDNA, std::to_string(state->recipeSnippets));
  }
  ConfigDatabase* config = ConfigDatabase::Instance();
  const int type = config ? static_cast<int>(config->GetBlueprintTypeByLevelNumber(world, number)) : 0;
  // Shown only when the run collected a blueprint and the configuration names a type for this
  // level; type 0 means there is none.
  Show(blueprintContainer, state && state->blueprint > 0 && type != 0);
  // Each type has its own key, so type 3 is marked as found under "Blueprint_3".
  if (state && state->blueprint > 0 && type != 0) ProtectedPlayerPrefs::SetInt("Blueprint_" + std::to_string(type), 1);
  if (type != 0 && showBlueprint) showBlueprint(type);
  // Hides the whole block two levels above the total, not just the text.
  if (totalCandyText) {
    if (auto* parent = totalCandyText->transform().parent()) {
      if (auto* grand = parent->parent()) grand->gameObject().SetActive(false);
    }
  }
  SetButtonOrder({nextButton ? &nextButton->gameObject() : nullptr, restartButton.Get(), mainMenuButton.Get()});
  // Keep this between SaveLevelData and SetNextButtons: the star totals compared there should
  // already include this win.
  if (Profile* profile = Profile::Instance()) {
    profile->CalcualteStartsAllWorld();
    profile->Save(false);
  }
  SetNextButtons(number, world);
  // A missing level has number -1 and starts no tutorial step.
  if (number >= 0) TutorialHooks(number);
}

void ResultsPanelController::SetNextButtons(int L, int W) {
  ConfigDatabase* config = ConfigDatabase::Instance();
  Profile* profile = Profile::Instance();
  PlayerData* data = menu_player::Data();
  int g = 0, u = 0, g2 = 0;
  const bool hasGate = config && config->GetLevelGateIndex(L, W, g);
  // Looks for the following level in the same world. When the lookup fails, the code below tries
  // the first level of the next world.
  if (config && hasGate && config->GetLevelData(L + 1, W, nextLevelName, u, g2)) {
    const int worldStars = profile ? profile->CalcualteStarts(W) : 0;
    // The next level is open if it shares this level's gate, if the world has enough stars, or if
    // the gate was bought. With 14 stars, a need of 15 and a new gate not bought, the disabled
    // button appears with "14/15".
    const bool open = g == g2 || worldStars >= u ||
                      ProtectedPlayerPrefs::GetBool("world" + std::to_string(W) + "_gate" + std::to_string(g) +
                                                        "_unlockBuyed",
                                                    false);
    ShowControl(nextButton, open);
    ShowControl(nextDisableButton, !open);
    Show(nextGateStarBg1, !open);
    ShowControl(nextGateStar, !open);
    SetText(nextGateStar, std::to_string(worldStars) + "/" + std::to_string(u));
    lastLevel = false;
    return;
  }
  // All four go off first, so the early returns below leave no way on and no star price showing.
  ShowControl(nextGateStar, false);
  Show(nextGateStarBg1, false);
  ShowControl(nextButton, false);
  ShowControl(nextDisableButton, false);
  lastLevel = false;
  const int worlds = config ? static_cast<int>(config->Levels().size()) : 0;
  // Stops for a missing level and for the last configured world, and keeps the index below in
  // range.
  if (W < 0 || W + 1 >= worlds) return;
  const WordData& next = config->Levels()[static_cast<std::size_t>(W + 1)];
  if (next.LevelNames().empty()) return;
  const int f = next.UnlockStars();
  // The next world is measured against the player's stored star count, where gates inside a world
  // use that world's stars alone.
  const int s = data ? data->stars : 0;
  if (s < f) {
    ShowControl(nextDisableButton, true);
    ShowControl(nextGateStar, true);
    Show(nextGateStarBg1, true);
    SetText(nextGateStar, std::to_string(s) + "/" + std::to_string(f));
    return;
  }
  // Tells that the next button now leads out of this world; nextLevelName then holds level 1 of
  // world W + 1.
  lastLevel = true;
  ShowControl(nextButton, true);
  int unlock = 0, gate = 0;
  config->GetLevelData(1, W + 1, nextLevelName, unlock, gate);
}

void ResultsPanelController::TutorialHooks(int L) {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  const int tutorial = static_cast<int>(profile->tutorialState);
  if (tutorial < 5 && nextButton) {
    // The level number goes along because the popup's callback moves the tutorial state according
    // to it.
    StartRoutine(Highlight(0.2f, &nextButton->gameObject(), {}, L));
  } else if (tutorial == 6 && spinButton) {
    // The -1 makes the callback return early, so highlighting the wheel leaves the tutorial state
    // alone.
    StartRoutine(Highlight(0.4f, &spinButton->gameObject(), rewardContainer, -1));
  }
}

engine::Routine ResultsPanelController::Highlight(float delay, engine::Handle<engine::GameObject> target,
                                                  engine::Handle<engine::GameObject> extra, int levelNumber) {
  VrelPanelManagerBase* panels = Panels();
  if (!panels || !target) co_return;
  TutorialStruct step(target.Get(), 1, true);
  if (extra) step.AddAdditionalObjects({extra});
  // The callback captures the number alone and looks the profile up again, so it does not depend
  // on this panel still being there.
  panels->OpenTutorialPopup(delay, std::move(step), [levelNumber] {
    Profile* profile = Profile::Instance();
    if (!profile || levelNumber < 0) return;
    const int before = static_cast<int>(profile->tutorialState);
    // Levels up to 4 advance the state by one, so 2 becomes 3. Level 5 sets it straight to 5,
    // whatever was skipped, and higher levels change nothing.
    if (levelNumber <= 4) {
      profile->tutorialState = static_cast<TutorailStates>(before + 1);
    } else if (levelNumber == 5) {
      profile->tutorialState = static_cast<TutorailStates>(5);
      AnalyticsManager::LogEvent("tutorial_ingame_succes");
    }
    // Written out only if the state really moved.
    if (static_cast<int>(profile->tutorialState) != before) profile->Save(false);
  });
  co_return;
}

engine::Routine ResultsPanelController::BarSequence(std::array<engine::Handle<ProgressBar>, 3> bars,
                                                    std::array<engine::Handle<engine::GameObject>, 3> starObjects,
                                                    engine::Handle<RollingCounterText> counter,
                                                    engine::Handle<ui::Text> shown) {
  QOVLevelData* level = Level();
  GameStateController* state = GameStateController::Instance();
  const int n = level ? level->numberOfPlatfroms : 0;
  const int P = state ? state->ActualPlatforms : 0;
  const int two = static_cast<int>(std::floor((n - 1) * 0.75));
  const int three = n - two - 1;
  // A level of one or two platforms has empty middle stages: the stars that
  // light are always the stars that were saved.
  const int maximum[] = {1, std::max(two, 0), std::max(three, 0)};
  // The platforms each stage gets. With n = 10 the stages hold 1, 6 and 3, so P = 8 splits into 1,
  // 6 and 1. With P = 4 the split is 1, 3 and -3, and the clamp below turns the negative share
  // into 0.
  const int border[] = {P >= 1 ? 1 : P, P < two + 1 ? P - 1 : two, P < two + three + 1 ? P - two - 1 : three};
  const float factors[] = {2, completedPlatforms > 10 ? 0.1f : 1, 0.2f};
  co_await engine::Seconds{0.3f};
  for (int stage = 0; stage < 3; ++stage) {
    const std::size_t i = static_cast<std::size_t>(stage);
    const int target = std::clamp(border[i], 0, maximum[i]);
    completedPlatforms += target;
    if (shown && !counter) shown->SetText(std::to_string(completedPlatforms));
    if (counter && counter->gameObject().activeInHierarchy()) {
      int from = 0;
      // Continues from the number the label holds now, so a later stage does not start from zero
      // again.
      if (shown) from = std::atoi(shown->text().c_str());
      float factor = factors[i];
      // In the last stage a total of ten or less is counted with factor 1 and a larger one with
      // 0.2.
      if (stage == 2 && completedPlatforms <= 10) factor = 1;
      if (stage == 1 && completedPlatforms <= 10) factor = 1;
      counter->Count(from, completedPlatforms, factor);
    }
    ProgressBar* bar = bars[i].Get();
    // Set before the values, since the stages differ in size and the bar is filled in platforms,
    // not in fractions.
    if (bar) bar->SetMaxValue(static_cast<float>(maximum[i]));
    float value = 0;
    // t runs at twice real time, so a countTime of 1 takes about half a second.
    for (float t = 0; t < countTime;) {
      t += 2 * engine::Time::deltaTime();
      // Each frame covers the fraction t of the distance left, and the whole of it once t reaches
      // 1. A countTime below 1 could end the loop short of the target, and the fullness checks
      // after it would then stop the sequence.
      value = maximum[i] == 0 ? 0 : value + (target - value) * std::min(t, 1.0f);
      if (bars[i]) bars[i]->SetCurrentValue(value);
      // A star lights a little early, above 80 percent. With n = 10 and P = 6 the second bar
      // reaches 5 of 6, which passes this test, but the run earned one star, so the comparison
      // with star keeps the second one dark.
      const bool full = maximum[i] == 0 ? target >= 0 : value > 0.8f * maximum[i];
      if (full && starObjects[i] && !starObjects[i]->activeSelf() && star >= stage + 1) {
        starObjects[i]->SetActive(true);
        PlayOnce(&AudioConfigDatabase::gainedStarSound);
      }
      co_await engine::NextFrame{};
    }
    // Goes on only when the first bar is full and platforms remain. A level of one platform stops
    // here with three stars earned, and the closing loop lights the other two.
    if (stage == 0 && !(value >= maximum[0] && value < P)) break;
    // With n = 10, P = 7 fills the second bar exactly and ends here, while P = 8 goes on to the
    // third. An empty second stage also lets a complete run through.
    if (stage == 1 && !(value >= maximum[1] && P > two + 1) && !(maximum[1] == 0 && P == n)) break;
  }
  // The stars lit are the stars saved, whatever the stages made of it.
  for (int s = 0; s < 3; ++s) {
    auto& object = starObjects[static_cast<std::size_t>(s)];
    if (object && star >= s + 1 && !object->activeSelf()) object->SetActive(true);
  }
}

void ResultsPanelController::SetButtonOrder(const std::array<engine::GameObject*, 3>& order) {
  // The first pass records every scale before the second sets any to zero. The recorded scale is
  // the size a button grows back to, so call this while the buttons stand at full size.
  std::array<CustomRTHolder, 3> places;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!order[i]) continue;
    if (auto* rect = ui::RectTransform::Of(*order[i])) {
      places[i] = {rect->anchoredPosition(), engine::Vec2(rect->transform().localScale()), false};
    }
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Hidden buttons are left as they are. The delay follows the slot, so the third button waits
    // 0.5 seconds even if the second is skipped.
    if (places[i].empty || !order[i] || !order[i]->activeSelf()) continue;
    const engine::Vec3 scale(places[i].localScale, 1);
    order[i]->transform().SetLocalScale(engine::Vec3(0, 0, 1));
    StartRoutine(GrowButton(order[i], scale, static_cast<float>(i) * 0.25f));
  }
}

engine::Routine ResultsPanelController::GrowButton(engine::Handle<engine::GameObject> button, engine::Vec3 scale,
                                                   float delay) {
  co_await engine::Seconds{delay};
  for (float timer = 0; timer <= 1;) {
    // Growth takes about a quarter of a second, as the timer runs four times as fast as the clock.
    timer += 4 * engine::Time::deltaTime();
    // Checked after every wait, because the button may have been destroyed in the meantime.
    if (!button) co_return;
    const float k = std::min(timer, 1.0f);
    button->transform().SetLocalScale(engine::Vec3(scale.x * k, scale.y * k, 1));
    co_await engine::NextFrame{};
  }
  if (button) button->transform().SetLocalScale(scale);
}

void ResultsPanelController::SetEnergy() {
  BlobStruct* blob = menu_player::SelectedBlob();
  // With no blob selected, the text and bar keep what they last showed.
  if (!blob) return;
  SetText(energytext, std::to_string(blob->Energy()));
  if (energy) {
    energy->SetMaxValue(static_cast<float>(blob->MaxEnergy()));
    energy->SetCurrentValue(static_cast<float>(blob->Energy()));
  }
}

void ResultsPanelController::SetInteractable(std::initializer_list<ui::Button*> buttons, bool on) {
  for (ui::Button* button : buttons) {
    if (button) button->SetInteractable(on);
  }
}

engine::Routine ResultsPanelController::Interstitial() {
  PlayerData* data = menu_player::Data();
  if (data) {
    // Counts down once per win. After a reset to 5, the fifth win brings it to 0 and makes an ad
    // due.
    --data->interstitialLimit;
    engine::Log::Info("Profile.Instance.GetPlayerData().interstitialLimit = ", data->interstitialLimit);
  }
  auto buttonOf = [](const engine::Handle<engine::GameObject>& o) { return o ? o->GetComponent<ui::Button>() : nullptr; };
  // The ways off the page are locked for about two seconds, so the player cannot leave before the
  // ad decision has been made.
  SetInteractable({nextButton.Get(), spinButton.Get(), nextButtonSkip.Get(), menuButtonSkip.Get(),
                   buttonOf(mainMenuButton), buttonOf(restartButton)},
                  false);
  co_await engine::Seconds{1};
  // Fetched again, since the player data may have been replaced or removed during the wait.
  data = menu_player::Data();
  if (data) {
    engine::Log::Info("Profile.Instance.GetPlayerData().interstitialLimit = ", data->interstitialLimit);
    if (PluginManager::interstitialShouldOpen() && menu_player::TutorialState() == 9 && data->interstitialLimit <= 0) {
      if (AdManager* ads = PluginManager::ads()) ads->ShowFullscreenAd();
      TrelmUtil* bridge = TrelmUtil::Instance();
      // The count restarts even if there was no ad manager to show anything; 5 applies when the
      // bridge is absent.
      data->interstitialLimit = bridge ? bridge->isOpenFreq : 5;
    }
  }
  co_await engine::Seconds{1};
  // The wheel button is left out because it has conditions of its own below.
  SetInteractable({nextButton.Get(), nextButtonSkip.Get(), menuButtonSkip.Get(), buttonOf(mainMenuButton),
                   buttonOf(restartButton)},
                  true);
  // The wheel comes back once the tutorial is past state 4 or there is a connection, and then only
  // if it has not been spun yet. If neither holds, it stays locked.
  if (spinButton && (menu_player::TutorialState() > 4 || TimeManager::IsInternetReachable())) {
    spinButton->SetInteractable(!spin || !spin->AlreadySpinned());
  }
}

void ResultsPanelController::SendWinAnalytics(bool online) {
  QOVLevelData* level = Level();
  if (!level) return;
  ValueTable parameters = LevelParameters(*level);
  AnalyticsManager::LogEvent(online ? "trelm_onlineLevelWin" : "trelm_levelWin", parameters);
  // Added after the first event, so the win event goes out without the stars and only the star
  // event carries them.
  parameters.Set("star", star);
  AnalyticsManager::LogEvent(online ? "trelm_onlineLevelStar" : "trelm_levelStar", parameters);
  TrelmUtil* bridge = TrelmUtil::Instance();
  if (online) {
    if (bridge) bridge->ChangeAdjustSaveData(AdjustEventType::LevelDIY);
    ProgressionAnalytics::ProgressionEvent(ProgressionAnalytics::Status::Complete, "OnlineLevel", level->levelName, "",
                                           star);
  } else {
    // Reported for level number 50 in whichever world it lies, and not for online levels.
    if (bridge && level->levelNumber == 50) bridge->ChangeAdjustSaveData(AdjustEventType::Level50);
    ProgressionAnalytics::ProgressionEvent(ProgressionAnalytics::Status::Complete, std::to_string(level->worldIndex),
                                           std::to_string(level->levelNumber), level->levelName, star);
  }
  if (bridge) {
    nlohmann::json attributes;
    if (online) {
      attributes["chapter_id"] = "OnlineLevel";
    } else {
      // A number here, but text for online levels, so whoever reads chapter_id meets both kinds.
      attributes["chapter_id"] = level->worldIndex;
    }
    attributes["chapter_name"] = online ? "OnlineLevel" : "NormalLevel";
    attributes["level_id"] = level->levelNumber;
    attributes["level_name"] = level->levelName;
    attributes["level_stars"] = star;
    // Real time since the level began, cut to whole seconds: 83.9 is sent as 83.
    attributes["level_played_time"] = static_cast<int>(engine::Time::realtimeSinceStartup() - bridge->levelStartTime);
    bridge->SendDataToTrelmBI("gameplay", "level_win", attributes);
  }
}

void ResultsPanelController::SendButtonClick(bool reload) {
  QOVLevelData* level = Level();
  if (!level) return;
  ValueTable parameters = LevelParameters(*level);
  // The two flags are opposites, so one event name covers both buttons and exactly one flag is
  // true.
  parameters.Set("clickButtonReload", reload);
  parameters.Set("clickButtonMainMenu", !reload);
  AnalyticsManager::LogEvent("trelm_levelResultPanelButtonClick", parameters);
}

}  // namespace game
