#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/foundation/progress_bar.h"
#include "game/run/tutorial_anim.h"
#include "game/screens/ingame_fixture.h"

using game::TutorailStates;
using game::UIHandler;
using ingame_testing::IngameLevel;
using ingame_testing::IngameSession;

namespace {

struct StarStep {
  int platforms;
  float bar2, bar3;
  bool gold1, gold2, gold3;
};

bool Gold(const engine::Handle<engine::ui::Image>& star) { return star->color() == UIHandler::kStarGold; }

// A built-in level with ten platforms: thresholds 6 and 3; the bars fill
// with each platform and a star turns gold at the count that earns it.
TEST(IngameHudTest, TheStarBarsFillWithThePlatformsTouched) {
  IngameSession s({.number = 5, .world = 0});
  s.Level().numberOfPlatfroms = 10;
  s.StartRun();
  s.State()->StartGame();  // the thresholds of the level as it now stands
  UIHandler* hud = s.Hud();
  EXPECT_EQ(hud->twoStarPlatformNumer, 6);
  EXPECT_EQ(hud->threeStarPlatfromNumber, 3);
  const StarStep steps[] = {{1, 0, 0, true, false, false},
                            {6, 5, 0, true, false, false},
                            {7, 6, 0, true, true, false},
                            {8, 6, 1, true, true, false},
                            {10, 6, 3, true, true, true}};
  int touched = 0;
  for (const StarStep& step : steps) {
    while (touched < step.platforms) {
      s.State()->CountPlatform();
      ++touched;
    }
    SCOPED_TRACE(step.platforms);
    EXPECT_EQ(hud->actualPopulation->text(), std::to_string(step.platforms));
    EXPECT_FLOAT_EQ(hud->star2Progress->CurrentValue(), step.bar2);
    EXPECT_FLOAT_EQ(hud->star3Progress->CurrentValue(), step.bar3);
    EXPECT_EQ(Gold(hud->star1), step.gold1);
    EXPECT_EQ(Gold(hud->star2), step.gold2);
    EXPECT_EQ(Gold(hud->star3), step.gold3);
  }
  s.State()->StartGame();
  EXPECT_EQ(hud->star3->color(), UIHandler::kStarGrey) << "a new run greys them";
}

// An own level: magenta stars, its name up to the ";" and no world line.
TEST(IngameHudTest, AnOwnLevelShowsItsNameAndMagentaStars) {
  IngameSession s;
  s.Level().levelName = "Loop de loop;8841";
  s.Level().numberOfPlatfroms = 1;
  s.Hud()->ShowLevelTexts();
  s.StartRun();
  EXPECT_EQ(s.Hud()->levelText->text(), "Loop de loop");
  EXPECT_FALSE(s.Child(s.Hud()->gameObject(), "WorldLine")->activeSelf());
  s.State()->CountPlatform();
  EXPECT_EQ(s.Hud()->star3->color(), UIHandler::kStarMagenta);
}

// A built-in level names its number and the world; a stored world that the
// configuration does not have leaves the world line out.
TEST(IngameHudTest, TheHeaderNamesTheLevelAndTheWorld) {
  for (int world : {1, 40, -2}) {
    SCOPED_TRACE(world);
    IngameSession s({.number = 3, .world = 0});
    game::ProtectedPlayerPrefs::SetInt("lastPlayedWorld", world);
    s.Hud()->ShowLevelTexts();
    s.StartRun();
    EXPECT_EQ(s.Hud()->levelText->text(), "Level 3");
    engine::GameObject* line = s.Child(s.Hud()->gameObject(), "WorldLine");
    if (world == 1) {
      EXPECT_EQ(s.Hud()->worldText->text(), "Sunny Dunes");
      EXPECT_TRUE(line->activeSelf());
    } else {
      EXPECT_FALSE(line->activeSelf());
    }
  }
}

// The counters follow the run's, and the pause button waits for the end of
// the in-game tutorial.
TEST(IngameHudTest, CountersAndThePauseButton) {
  for (TutorailStates tutorial : {TutorailStates::inGameStep2, TutorailStates::laborFeed}) {
    IngameSession s({.tutorial = tutorial});
    s.StartRun();
    EXPECT_EQ(s.Hud()->pauseButton->gameObject().activeSelf(), tutorial == TutorailStates::laborFeed);
    s.State()->ActualCoin = 12;
    s.State()->vial3 = 2;
    s.State()->recipeSnippets = 1;
    s.Hud()->UpdateTexts();
    EXPECT_EQ(s.Hud()->actualCoin->text(), "12");
    EXPECT_EQ(s.Hud()->actualVial3->text(), "2");
    EXPECT_EQ(s.Hud()->actualDNA->text(), "1");
  }
}

// The hold hand turns from white to green over a hold of 1.5 s.
TEST(IngameHudTest, TheHoldHandGreensAsItIsHeld) {
  IngameSession s;
  UIHandler* hud = s.Hud();
  hud->ShowTutorial(false);
  EXPECT_TRUE(hud->IsTutorialActive());
  hud->ChangeColorHand(1, 0.75f);
  EXPECT_EQ(hud->tutorialHoldImage->color(), engine::Color(0.5f, 1, 0.5f, 1));
  hud->ChangeColorHand(1, 2);
  EXPECT_EQ(hud->tutorialHoldImage->color(), engine::Color(0, 1, 0, 1));
  hud->ChangeColorHand(0, 2);
  EXPECT_EQ(hud->tutorialHoldImage->color(), engine::Color(1, 1, 1, 1));
  hud->HideTutorial();
  EXPECT_FALSE(hud->IsTutorialActive());
}

struct CardCase {
  int level, world;
  TutorailStates tutorial;
  const char* card;  // empty: none
};

// The how-to-play card of a first level freezes the run until its confirm.
TEST(IngameHudTest, HowToPlayCardsOnTheFirstLevels) {
  const CardCase cases[] = {{1, 0, TutorailStates::inGameStep1, "TapCard"},
                            {3, 0, TutorailStates::inGameStep2, "HoldCard"},
                            {9, 0, TutorailStates::laborFeed, "JetpackCard"},
                            {15, 0, TutorailStates::spin, "JumperCard"},
                            {19, 0, TutorailStates::levelSelect, "AntigravityCard"},
                            {3, 1, TutorailStates::inGameStep2, ""},
                            {3, 0, TutorailStates::end, ""},
                            {4, 0, TutorailStates::inGameStep2, ""}};
  for (const CardCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " in world " + std::to_string(c.world));
    game::ProtectedPlayerPrefs::DeleteAll();
    testing_support::TestEngine t;
    game::RegisterGameContent();
    game::Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", std::string("W1")}, {"LevelNumber", c.level}, {"WorldIndex", c.world},
                  {"EditorMode", false}});
    t.LoadScene("Game");
    game::Profile::Instance()->tutorialState = c.tutorial;
    t.Step(2);
    auto* cards = engine::FindObjectOfType<game::TutorialAnim>();
    ASSERT_NE(cards, nullptr);
    engine::GameObject* shown = cards->ShownCard();
    if (!*c.card) {
      EXPECT_EQ(shown, nullptr);
      EXPECT_EQ(engine::Time::timeScale(), 1);
      continue;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), c.card);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    t.StepSeconds(2);
    EXPECT_EQ(game::GuiPanelManager::Instance()->CurrentPanel(), game::ScreenIds::kIntroPanel) << "the run waits";
    cards->Close();
    EXPECT_EQ(cards->ShownCard(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

}  // namespace
