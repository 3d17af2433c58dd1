/*
 * Brings a run to one telling moment per test (mid-run, how-to card, death, boosts, pause, win)
 * and saves an offscreen picture of it for each window shape or language. Each test walks a table
 * of shots and builds a fresh session or engine for every entry, so no state carries over from one
 * shot to the next. The usual order is window check, language, start of the run, some simulated
 * time, then the picture. The pictures are not compared with reference images: what can fail a
 * test are the expectations on texts, panels and objects around them.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/player/profile.h"
#include "game/run/boost_indicator_panel.h"
#include "game/run/character_mover.h"
#include "game/run/splatter_handler.h"
#include "game/run/tutorial_anim.h"
#include "game/screens/ingame_fixture.h"

using game::SystemLanguage;
using ingame_testing::IngameLevel;
using ingame_testing::IngameSession;

namespace {

// Asking for offscreen video does not guarantee a GL window, so each test still checks window()
// before it draws.
testing_support::TestEngine::Options Window(int width, int height) {
  testing_support::TestEngine::Options options;
  options.video = engine::EngineConfig::Video::Offscreen;
  options.width = width;
  options.height = height;
  return options;
}

// Needs a live LocalizationManager, so call it only after the session or scene exists. The
// language goes both into the stored preference, as an index, and into the running manager, so
// that the two agree.
void UseLanguage(SystemLanguage language) {
  game::LocalizationManager* texts = game::LocalizationManager::Instance();
  game::ProtectedPlayerPrefs::SetInt(game::Profile::kLanguageIdKey, texts->GetLanguageIndex(language));
  texts->SetLanguage(language);
}

// The name ends up in both the failure trace and the PNG's file name, so it must be unique within
// its table, or a later shot would overwrite an earlier picture.
struct Shot {
  const char* name;
  int width, height;
  SystemLanguage language;
};

// Every screen of the run in the three languages at 16:9, and in English at
// 4:3, 21:9 and portrait 9:16.
constexpr Shot kShots[] = {{"english", 1280, 720, SystemLanguage::English},
                           {"chinese_simplified", 1280, 720, SystemLanguage::ChineseSimplified},
                           {"chinese_traditional", 1280, 720, SystemLanguage::ChineseTraditional},
                           {"4x3", 1024, 768, SystemLanguage::English},
                           {"21x9", 1260, 540, SystemLanguage::English},
                           {"portrait", 720, 1280, SystemLanguage::English}};
// Where the language does not show: the shapes only.
constexpr Shot kShapes[] = {{"16x9", 1280, 720, SystemLanguage::English},
                            {"4x3", 1024, 768, SystemLanguage::English},
                            {"21x9", 1260, 540, SystemLanguage::English},
                            {"portrait", 720, 1280, SystemLanguage::English}};

// No text of the run's screens is a missing key.
void ExpectAllTextsFound(engine::GameObject& root) {
  // These are non-fatal expectations, so one pass lists every offending text under the root, each
  // printed in full.
  for (auto* text : root.GetComponentsInChildren<engine::ui::Text>()) {
    EXPECT_EQ(text->text().find("not found"), std::string::npos) << text->text();
  }
}

// A level mid-run: the header over the level, the stars part filled, the
// counters, the way to the finish.
TEST(IngameScreenshotTest, ALevelMidRunWithTheHud) {
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    IngameSession s({.file = "pickups", .number = 3, .world = 0}, Window(shot.width, shot.height));
    // The skip leaves the whole test, not just this shot: without a window here the remaining
    // shapes are not tried either.
    if (!s.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    UseLanguage(shot.language);
    game::ProtectedPlayerPrefs::SetInt("lastPlayedWorld", 0);
    s.Hud()->ShowLevelTexts();
    // Ten platforms in the level and seven counted below put the run at 7 of 10, which is what
    // leaves the stars part filled.
    s.Level().numberOfPlatfroms = 10;
    s.StartRun();
    s.State()->StartGame();
    for (int i = 0; i < 7; ++i) s.State()->CountPlatform();
    // These counters are written straight into the state without any pickup being collected, so
    // UpdateTexts follows them to bring the HUD in line before the picture.
    s.State()->ActualCoin = 14;
    s.State()->vial1 = 2;
    s.State()->vial4 = 1;
    s.State()->recipeSnippets = 1;
    s.Hud()->UpdateTexts();
    s.t.StepSeconds(1.5);
    ExpectAllTextsFound(s.Hud()->gameObject());
    s.Screenshot(std::string("ingame_hud_") + shot.name + ".png");
  }
}

// Builds the engine by hand instead of using IngameSession, so the content registration, the level
// message and the scene load must be done here, in that order.
TEST(IngameScreenshotTest, TheHowToPlayCard) {
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    testing_support::TestEngine t(Window(shot.width, shot.height));
    if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    game::RegisterGameContent();
    // The message has to be waiting when the Game scene loads. EditorMode false makes it a level
    // being played and not one opened for editing.
    game::Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", std::string("W1")}, {"LevelNumber", 1}, {"WorldIndex", 0}, {"EditorMode", false}});
    t.LoadScene("Game");
    // The tutorial step is set after the load, once the profile exists, and before the ten frames
    // in which the card comes up.
    game::Profile::Instance()->tutorialState = game::TutorailStates::inGameStep1;
    UseLanguage(shot.language);
    t.Step(10);
    engine::GameObject* card = engine::FindObjectOfType<game::TutorialAnim>()->ShownCard();
    ASSERT_NE(card, nullptr);
    ExpectAllTextsFound(*card);
    // A capture is only requested here. The next step draws the frame that fulfils it, so
    // LastCapture must be read after that step.
    engine::Graphics::RequestCapture();
    t.Step();
    EXPECT_TRUE(engine::WritePngFile(engine::Graphics::LastCapture(),
                                     (std::filesystem::current_path() / (std::string("ingame_howto_") + shot.name + ".png")).string()));
  }
}

// The moment after a death: the paint on the ground where the blob burst,
// before the run goes on.
TEST(IngameScreenshotTest, ADeathWithItsSplatter) {
  for (const Shot& shot : kShapes) {
    SCOPED_TRACE(shot.name);
    IngameSession s({.file = "pickups", .number = 3, .world = 0}, Window(shot.width, shot.height));
    if (!s.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    s.StartRun();
    s.t.StepSeconds(3.5);
    game::CharacterMover* blob = game::CharacterHandler::Instance()->ActualCharacter();
    ASSERT_NE(blob, nullptr);
    // Invincibility is switched off first so that it cannot keep the blob from dying.
    game::PluginManager::SetInvincible(false);
    blob->Die(true, true, true);
    // The wait is kept short on purpose: long enough for the paint to land, but still before the
    // run goes on.
    s.t.StepSeconds(0.28);
    // One death must leave exactly one splat, neither none nor a second.
    EXPECT_EQ(game::SplatterHandler::Instance()->splats().size(), 1u);
    s.Screenshot(std::string("ingame_death_") + shot.name + ".png");
  }
}

// The three boosts at once, each badge with its word.
TEST(IngameScreenshotTest, TheBoostIndicator) {
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    IngameSession s({.file = "pickups", .number = 3, .world = 0}, Window(shot.width, shot.height));
    if (!s.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    UseLanguage(shot.language);
    s.StartRun();
    s.t.StepSeconds(3.2);
    auto* boosts = engine::FindObjectOfType<game::BoostIndicatorPanel>();
    ASSERT_NE(boosts, nullptr) << "the HUD carries the boost badges";
    // The badges are switched on directly on the panel, so the picture does not depend on the blob
    // collecting three pickups in time.
    boosts->AntiGravityActivation(true);
    boosts->JetPackActivation(true);
    boosts->SpeedActivation(true);
    s.t.StepSeconds(0.5);
    ExpectAllTextsFound(boosts->gameObject());
    s.Screenshot(std::string("ingame_boosts_") + shot.name + ".png");
  }
}

// The outcome here is the picture itself. Forty frames after the button give the panel time to
// come in before it is taken.
TEST(IngameScreenshotTest, ThePausePanel) {
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    IngameSession s({.file = "pickups", .number = 3, .world = 0}, Window(shot.width, shot.height));
    if (!s.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    UseLanguage(shot.language);
    s.StartRun();
    s.t.StepSeconds(0.3);
    s.Ingame()->PauseButton();
    s.t.Step(40);
    s.Screenshot(std::string("pause_panel_") + shot.name + ".png");
  }
}

// A won run ends on the game's own results screen over the level.
TEST(IngameScreenshotTest, TheEndOfAWonRun) {
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    // Unlike the other sessions, this one turns recordResults off, because the test looks for the
    // real results panel on the screen.
    IngameSession s({.file = "pickups", .number = 3, .world = 0, .recordResults = false},
                    Window(shot.width, shot.height));
    if (!s.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    UseLanguage(shot.language);
    s.Level().numberOfPlatfroms = 10;
    s.StartRun();
    s.t.StepSeconds(2);
    // Eight of the ten platforms are counted before EndGame, so the run already has its progress
    // when it is declared won.
    for (int i = 0; i < 8; ++i) s.State()->CountPlatform();
    s.State()->EndGame(true);
    s.t.StepSeconds(1.5);
    EXPECT_EQ(s.Current(), game::ScreenIds::kResultsPanel);
    s.Screenshot(std::string("ingame_end_") + shot.name + ".png");
  }
}

}  // namespace
