/*
 * Opens the level map inside the real menu scene and checks its buttons, gates, stars, taps,
 * energy and tutorial holds. A test usually stores values or edits the configuration, then loads
 * the main menu and opens the map, which builds itself from them. Time moves by stepping the
 * engine, so animations and countdowns are read at chosen moments. The closing tests need no
 * fixture: they compare seeded runs and check the arithmetic of the background's sections and
 * colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/messenger.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/menus/blueprint_ui.h"
#include "game/menus/level_button.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/menus/lock_gate.h"
#include "game/menus/menu_back_ground_colorer.h"
#include "game/menus/moving_blob.h"
#include "game/player/config_database.h"
#include "game/player/time_manager.h"
#include "menu_fixture.h"

namespace {

using game::LevelButton;
using game::LevelButtonState;
using game::LevelSelectorPanel;
using menu_testing::MenuScene;
using menu_testing::TutorailStates;

std::vector<std::string> Names(int count, const char* prefix = "") {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::string(prefix) + "L" + std::to_string(i + 1));
  return names;
}

class LevelMapTest : public ::testing::Test, public MenuScene {
 protected:
  LevelSelectorPanel* Map() { return ScreenOf<LevelSelectorPanel>(LevelSelectorPanel::kId); }
  game::LevelButtonManager& Builder() { return *game::LevelButtonManager::Instance(); }
  // Takes a one-based number, so Button(3) is buttons[2]. Zero wraps to a huge index, and at()
  // throws for it as it does for a number past the end.
  LevelButton& Button(int number) { return *Builder().buttons.at(static_cast<std::size_t>(number - 1)); }
  game::BlobStruct& Blob() { return data().selectedBlob(); }
  // Replaces the levels of world 0 only; call it before the map opens, as the buttons are built
  // from these names.
  void World(std::vector<std::string> names) { config->Levels()[0].SetLevelNames(std::move(names)); }
  void OpenMap() {
    Start();
    Open(LevelSelectorPanel::kId);
  }
  int ShownGates() {
    int shown = 0;
    for (const auto& gate : Builder().lockGates) shown += gate && gate->gameObject().activeSelf();
    return shown;
  }
  float Tube(const char* property) { return Button(1).instantiatedMat->GetFloat(property); }
};

TEST_F(LevelMapTest, EveryLevelGetsAButtonAndEveryStartedGroupOfTenAGate) {
  struct Case {
    int levels;
    int gates;
    bool comingSoon;
  };
  // The gate count is the number of levels divided by ten and rounded up: 25 and 30 levels both
  // give 3, 99 gives 10 and a single level gives 1. Of these cases, only the full hundred swaps
  // the coming-soon sign for the end tube.
  const Case cases[] = {{25, 3, true}, {30, 3, true}, {99, 10, true}, {100, 10, false}, {1, 1, true}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    World(Names(c.levels));
    Open(LevelSelectorPanel::kId);
    EXPECT_EQ(ShownGates(), c.gates);
    ASSERT_EQ(Builder().buttons.size(), static_cast<std::size_t>(c.levels));
    for (int n = 1; n <= c.levels; ++n) EXPECT_EQ(Button(n).levelNumber, n);
    EXPECT_EQ(Button(c.levels).level, "L" + std::to_string(c.levels)) << "the last level is playable";
    EXPECT_EQ(Builder().comingSoon->activeSelf(), c.comingSoon);
    EXPECT_EQ(Builder().endTube->activeSelf(), !c.comingSoon);
    // The scene stays loaded through the loop, so leaving for the main menu makes the next pass a
    // real opening, one that builds from the new names.
    Open(game::MainMenuPanelController::kId);
  }
}

TEST_F(LevelMapTest, AWorldWithoutLevelsShowsItsSignAndNoBlob) {
  // Zero-based, so 1 selects Levels()[1], the entry emptied below. It is stored before Start so
  // that it is already there when the scene loads.
  game::ProtectedPlayerPrefs::SetInt("lastPlayedWorld", 1);
  Start();
  // Every shipped world has its levels: this one loses them.
  game::ConfigDatabase::Instance()->Levels()[1].SetLevelNames({});
  Open(game::LevelSelectorPanel::kId);
  EXPECT_EQ(Map()->selectedWorld, 1);
  EXPECT_TRUE(Builder().buttons.empty());
  EXPECT_EQ(ShownGates(), 0);
  EXPECT_TRUE(Builder().comingSoon->activeSelf());
  EXPECT_FALSE(Map()->movingBlob->gameObject().activeSelf());
  EXPECT_EQ(Map()->starts->text(), "0/0");
}

TEST_F(LevelMapTest, ALevelNameLosesItsPathUpToLevels) {
  for (auto [entry, name] : {std::pair{"Levels/W1_Level01", "W1_Level01"}, std::pair{"W1_Level02", "W1_Level02"},
                             std::pair{"Built/Levels/X", "X"}, std::pair{"", ""}}) {
    EXPECT_EQ(game::LevelButtonManager::LevelName(entry), name);
  }
}

TEST_F(LevelMapTest, TheMapOpensOnTheLastPlayedLevelOfTheWorldElseOnLevelOne) {
  for (auto [stored, expected] : {std::pair{"", 1}, std::pair{"W1_Level07", 7}, std::pair{"Elsewhere", 1}}) {
    SCOPED_TRACE(stored);
    game::ProtectedPlayerPrefs::SetString("0_LastPlayedLevelName", stored);
    OpenMap();
    EXPECT_EQ(Map()->movingBlob->currentlyOnThisButton.Get(), &Button(expected));
    EXPECT_EQ(Map()->worldname->text(), game::LocalizationManager::Instance()->GetString("ID_WORLD_1"));
  }
}

TEST_F(LevelMapTest, AButtonShowsItsStoredStarsBehindAnOpenGateAndIsCorkedBehindAClosedOne) {
  struct Case {
    int stored;
    bool gateOpen;
    LevelButtonState state;
    float fill;
    float close;
    int stars;
  };
  // Stars above three count as three, as the 5 shows. In the last case the closed gate wins over
  // three stored stars. Keep it last: the check after the loop builds on the gate it leaves
  // closed.
  const Case cases[] = {{0, true, LevelButtonState::unlocked, 0, 0, 0},  {1, true, LevelButtonState::star1, 0.516f, 0, 1},
                        {2, true, LevelButtonState::star2, 0.707f, 0, 2}, {3, true, LevelButtonState::star3, 1, 0, 3},
                        {5, true, LevelButtonState::star3, 1, 0, 3},      {3, false, LevelButtonState::inactive, 0, 1, 0}};
  OpenMap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored * 10 + c.gateOpen);
    game::ProtectedPlayerPrefs::SetInt("W1_Level01_stars", c.stored);
    Button(1).gate->targetStarts = c.gateOpen ? 0 : 1000;
    Button(1).CheckState();
    EXPECT_EQ(Button(1).currentState, c.state);
    EXPECT_FLOAT_EQ(Tube(LevelButton::fillAmountProperty), c.fill);
    EXPECT_FLOAT_EQ(Tube(LevelButton::closingAnimatedProperty), c.close);
    EXPECT_EQ(Button(1).instantiatedMat->GetInt(LevelButton::filledTubeProperty), c.stars > 0 ? 1 : 0);
    EXPECT_EQ(Button(1).star1->gameObject().activeSelf() + Button(1).star2->gameObject().activeSelf() +
                  Button(1).star3->gameObject().activeSelf(),
              c.stars);
  }
  // The gate is still closed from the last case, so star3 here means that completeAll passes over
  // the gate too. The flag is static and would leak into later tests of the same process, hence
  // the reset below.
  game::ConfigDatabase::completeAll = true;
  Button(1).CheckState();
  EXPECT_EQ(Button(1).currentState, LevelButtonState::star3);
  game::ConfigDatabase::completeAll = false;
}

TEST_F(LevelMapTest, ATapSpendsOneEnergyPointOnceTheLevelStartsAndSendsTheBlobThere) {
  OpenMap();
  const int energy = Blob().Energy();
  TapOn(Button(3).gameObject());
  // The tap itself marks the map as busy and stores the level's name; the energy goes later, once
  // the start has gone through.
  EXPECT_TRUE(Map()->levelStartedLoading);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetString("0_LastPlayedLevelName", ""), "W1_Level03");
  EXPECT_EQ(Blob().Energy(), energy) << "nothing spent before the start";
  t.StepSeconds(0.4);
  // A second tap during the travel is refused.
  Button(5).LoadLevel();
  Settle(1.5);
  EXPECT_EQ(Blob().Energy(), energy - 1);
  EXPECT_EQ(Map()->movingBlob->currentlyOnThisButton.Get(), &Button(3));
  auto levels = game::Messenger::Instance()->ReceiveMessage("Level");
  // Exactly one message means that the refused call on level 5 sent none; checking the first entry
  // alone would not show a second.
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].GetString("ActualLevel"), "W1_Level03");
  EXPECT_EQ(levels[0].Get<int>("LevelNumber"), 3);
}

TEST_F(LevelMapTest, ARefusedStartSpendsNothingAndTheMapTakesTapsAgain) {
  OpenMap();
  // A copy, not a reference: Blob() returns the live record, and comparing that with itself would
  // prove nothing.
  const game::BlobStruct before = Blob();
  // On the level the blob stands on, the travel is one dive.
  TapOn(Button(1).gameObject());
  // Stops before the dive ends, so the transition requested below is already running when the
  // level's own start comes up and is refused.
  t.StepSeconds(0.2);
  // Another scene change takes the ink first.
  ASSERT_TRUE(game::TransitionEffectHandler::LoadSceneWithTransition("loadingScene"));
  t.StepSeconds(0.7);
  ASSERT_TRUE(game::Messenger::Instance()->ReceiveMessage("Level").empty());
  EXPECT_EQ(Blob().Energy(), before.Energy());
  EXPECT_EQ(Blob().nextEnergyTime, before.nextEnergyTime);
  // Also holds when the map has gone with the scene change: Map() is then null and the && stops
  // before the dereference.
  EXPECT_FALSE(Map() && Map()->levelStartedLoading);
}

TEST_F(LevelMapTest, WithoutEnergyATapOpensTheEnergyPopupAndChangesNothing) {
  ProbePopups({"Energy Popup"});
  OpenMap();
  Blob().energy = 0;
  // Not yet due, so that the refill leaves it empty.
  Blob().nextEnergyTime = game::TimeManager::Now() + 10 * game::TimeManager::TicksPerMinute;
  TapOn(Button(4).gameObject());
  Settle();
  ASSERT_EQ(TopPopup(), "Energy Popup");
  auto& values = ScreenOf<menu_testing::ProbePopup>("Energy Popup")->last;
  EXPECT_EQ(values.Get<int>("glassIndex"), data().SelectedBlobId());
  EXPECT_EQ(values.GetString("levelName"), "W1_Level04");
  EXPECT_EQ(values.Get<int>("levelIndex"), 4);
  EXPECT_EQ(values.Get<engine::Handle<LevelButton>>("levelButton")->Get(), &Button(4));
  EXPECT_EQ(Blob().Energy(), 0);
  EXPECT_FALSE(Map()->levelStartedLoading);
  // The default comes back, so the refused tap has not written a last played level, unlike a tap
  // that starts one.
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetString("0_LastPlayedLevelName", "none"), "none");
}

TEST_F(LevelMapTest, ACorkedLevelIgnoresTapsSilently) {
  OpenMap();
  ASSERT_EQ(Button(25).currentState, LevelButtonState::inactive) << "gate 2 wants 40 stars";
  const int energy = Blob().Energy();
  // Called directly, so the refusal is LoadLevel's own and does not rest on where button 25 lies
  // on the screen.
  Button(25).LoadLevel();
  Settle();
  EXPECT_FALSE(Map()->levelStartedLoading);
  EXPECT_EQ(Blob().Energy(), energy);
}

TEST_F(LevelMapTest, DuringTheTutorialOnlyTheFirstLevelWithoutStarsIsHighlightedOncePerBuild) {
  game::ProtectedPlayerPrefs::SetInt("W1_Level01_stars", 2);
  Start();
  // Come from the hub's own step on Play, as the tutorial leads there.
  profile->tutorialState = TutorailStates::levelSelect;
  Open(LevelSelectorPanel::kId);
  EXPECT_TRUE(Builder().tutorialHighlighted);
  // Reads the material levelTube wears at the moment, which may differ from instantiatedMat during
  // the highlight; the last check wants the two to be the same again after the tap.
  EXPECT_FLOAT_EQ(Button(2).levelTube->material->GetFloat(LevelButton::highlightProperty), 1);
  EXPECT_NE(Button(3).levelTube->material->GetFloat(LevelButton::highlightProperty), 1);
  EXPECT_TRUE(IsShown("TutorialPopup"));
  // The step ends on its tap and the tube takes its own look back.
  TapOn(Button(2).gameObject());
  EXPECT_EQ(Button(2).levelTube->material, Button(2).instantiatedMat);
}

TEST_F(LevelMapTest, TheTutorialHoldsTheMapStillAndALaterOpeningLetsItMove) {
  Start();
  profile->tutorialState = TutorailStates::spin;
  Open(LevelSelectorPanel::kId);
  EXPECT_FALSE(Map()->scroll->horizontal);
  game::VrelPanelManagerBase::Instance()->CloseTutorialPopup();
  profile->tutorialState = TutorailStates::end;
  // The test does not expect the new state to free a map that is already open: it leaves and comes
  // back, so that the opening reads the state anew.
  Open(game::MainMenuPanelController::kId);
  Open(LevelSelectorPanel::kId);
  EXPECT_TRUE(Map()->scroll->horizontal);
}

TEST_F(LevelMapTest, TheEnergyBarAndItsCountdownFollowTheSelectedBlob) {
  OpenMap();
  Blob().energy = 2;
  Blob().nextEnergyTime = game::TimeManager::Now() + 7 * game::TimeManager::TicksPerMinute + 5 * game::TimeManager::TicksPerSecond;
  Map()->SetupEnergyIndicator();
  t.Step();
  EXPECT_EQ(Map()->energyText->text(), "2");
  EXPECT_FLOAT_EQ(Map()->progressBar->CurrentValue(), 2);
  EXPECT_TRUE(Map()->energyTimerObj->activeSelf());
  EXPECT_EQ(Map()->energyTimer->text(), "07:05");
  // Longer refills show their hours.
  Blob().nextEnergyTime = game::TimeManager::Now() + game::TimeManager::TicksPerHour + 5 * game::TimeManager::TicksPerMinute +
                          3 * game::TimeManager::TicksPerSecond;
  // No new setup this time: the countdown picks up the changed time by itself. An hour, five
  // minutes and three seconds read "1:05:03", with no leading zero on the hour, while below an
  // hour the minutes have one.
  t.Step();
  EXPECT_EQ(Map()->energyTimer->text(), "1:05:03");
  Blob().trialBlob = true;
  Blob().energy = 0;
  Map()->SetupEnergyIndicator();
  t.Step();
  EXPECT_FLOAT_EQ(Map()->progressBar->MaxValue(), 1);
  EXPECT_FALSE(Map()->energyTimerObj->activeSelf()) << "no countdown for a trial blob";
}

TEST_F(LevelMapTest, SpendingEnergyDrainsTheBarOverASecondAndTheCountAtOnce) {
  OpenMap();
  ASSERT_EQ(Map()->energyText->text(), "5");
  Map()->EnergyUseVisuals();
  EXPECT_EQ(Map()->energyText->text(), "4");
  EXPECT_TRUE(Map()->particle1->activeSelf());
  // The bar falls evenly from 5 to 4, so half a second gives about 4.5. Another 0.6 s makes 1.1 s
  // in all, past the end of the drain, which allows the tighter tolerance below.
  t.StepSeconds(0.5);
  EXPECT_NEAR(Map()->progressBar->CurrentValue(), 4.5f, 0.05f);
  t.StepSeconds(0.6);
  EXPECT_NEAR(Map()->progressBar->CurrentValue(), 4, 0.001f);
  EXPECT_FALSE(Map()->particle1->activeSelf());
}

TEST_F(LevelMapTest, BackLeadsToTheWorldSelectorUnlessALevelIsStarting) {
  ProbePanels({"LaborContainer"});
  OpenMap();
  // Set by hand to stand for a level being loaded. While it holds, Escape neither leads to another
  // panel nor opens a popup.
  Map()->levelStartedLoading = true;
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(Current(), LevelSelectorPanel::kId);
  EXPECT_TRUE(TopPopup().empty()) << "the key is taken all the same";
  Map()->levelStartedLoading = false;
  Map()->BackButton();
  Settle();
  EXPECT_EQ(Current(), "LevelPackSelectorPanel");
}

TEST_F(LevelMapTest, TheBlobButtonWaitsForTheTutorialAndTheGiftShowsForAnEmptyGlass) {
  ProbePanels({"LaborContainer"});
  Start();
  profile->tutorialState = TutorailStates::laborCreator;
  Open(LevelSelectorPanel::kId);
  Map()->SelectBlob();
  Settle();
  EXPECT_EQ(TopPopup(), game::MessagePopupController::kId);
  EXPECT_FALSE(Map()->tryRandomBlob->activeSelf());
  Manager().CloseAllPopup(true);
  profile->tutorialState = TutorailStates::end;
  // The fresh player owns one blob, so the added one sits at index 1, which is the firstEmpty
  // expected below.
  data().OwnBlobs.push_back(game::BlobStruct(1));
  Map()->CheckForEmptyBlobHolder();
  EXPECT_TRUE(Map()->tryRandomBlob->activeSelf());
  EXPECT_EQ(Map()->firstEmpty, 1);
  Map()->SelectBlob();
  Settle();
  EXPECT_EQ(Current(), "LaborContainer");
}

TEST_F(LevelMapTest, ABlueprintBadgeShowsWhetherItWasCollected) {
  game::ProtectedPlayerPrefs::SetInt(game::Blueprint_UI::CollectedKey(game::UnlockableItems::Jelly), 1);
  OpenMap();
  auto* jelly = Button(3).blueprintContainer->gameObject().GetComponentInChildren<game::Blueprint_UI>();
  auto* pipe = Button(5).blueprintContainer->gameObject().GetComponentInChildren<game::Blueprint_UI>();
  ASSERT_NE(jelly, nullptr);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(Button(4).blueprintContainer->gameObject().GetComponentInChildren<game::Blueprint_UI>(), nullptr);
  EXPECT_TRUE(jelly->collected());
  EXPECT_FALSE(pipe->collected());
  // No picture for the item: the sheet keeps its pictogram.
  auto sprite = jelly->previewImage->sprite();
  jelly->SetPreviewImage();
  EXPECT_EQ(jelly->previewImage->sprite(), sprite);
}

// Which decoration each button of the first world shows (-1: none) when the
// map opens on an engine started from `seed`.
std::vector<int> DecorationsUnder(std::uint64_t seed) {
  testing_support::TestEngine::Options options;
  options.seed = seed;
  // Each call owns a whole engine that ends with the function, which is why the result is plain
  // numbers. The LevelMapTest fixture would keep a second engine alive beside it, so the caller
  // uses TEST.
  MenuScene menu(options);
  menu.Start();
  menu.Open(LevelSelectorPanel::kId);
  std::vector<int> shown;
  for (const auto& button : game::LevelButtonManager::Instance()->buttons) {
    int pick = -1;
    for (std::size_t i = 0; i < button->deko.size(); ++i) {
      if (button->deko[i] && button->deko[i]->activeSelf()) pick = static_cast<int>(i);
    }
    shown.push_back(pick);
  }
  return shown;
}

TEST(LevelMapSeedTest, TheDecorationsRepeatUnderTheSameSeedAndChangeWithAnother) {
  const std::vector<int> first = DecorationsUnder(3);
  ASSERT_FALSE(first.empty());
  // Fails if all entries are -1, as an equal second run would then say nothing about the seed.
  EXPECT_NE(std::count(first.begin(), first.end(), -1), static_cast<long>(first.size())) << "some are shown";
  EXPECT_EQ(DecorationsUnder(3), first);
  EXPECT_NE(DecorationsUnder(4), first);
}

TEST(MenuBackGroundColorerTest, SectionBordersFollowTheGatesAsTheMapScrolls) {
  // The first border is fixed at 0; the next ones are the gate plus the second argument minus the
  // third: 1500 - 1000 - 1024 = -524, then 976 and 2476. Slots without a gate hold 90000.
  const auto borders = game::MenuBackGroundColorer::SectionBorders({1500, 3000, 4500}, -1000, 1024);
  const std::array<float, 12> expected = {0, -524, 976, 2476, 90000, 90000, 90000, 90000, 90000, 90000, 90000, 90000};
  EXPECT_EQ(borders, expected);
  // Twelve slots less the fixed first one leave room for eleven gates; the other four of these
  // fifteen are dropped.
  std::vector<float> many(15, 100);
  EXPECT_EQ(game::MenuBackGroundColorer::SectionBorders(many, 0, 0)[11], 100) << "at most eleven gates";
}

TEST(MenuBackGroundColorerTest, FewerThanTwelveColoursGoRound) {
  using game::MenuBackGroundColorer;
  const std::vector<engine::Color> three = {engine::Color(1, 0, 0), engine::Color(0, 1, 0), engine::Color(0, 0, 1)};
  // The index wraps at the number of colours: 4 % 3 = 1 and 11 % 3 = 2. An empty list has nothing
  // to wrap around and still has to give an opaque colour.
  EXPECT_EQ(MenuBackGroundColorer::SectionColor(three, 4), three[1]);
  EXPECT_EQ(MenuBackGroundColorer::SectionColor(three, 11), three[2]);
  EXPECT_EQ(MenuBackGroundColorer::SectionColor({}, 5).a, 1) << "a colour even without any";
}

}  // namespace
