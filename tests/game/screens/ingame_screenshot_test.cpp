#include <gtest/gtest.h>

#include "game/player/profile.h"
#include "game/run/tutorial_anim.h"
#include "game/screens/ingame_fixture.h"

using game::SystemLanguage;
using ingame_testing::IngameSession;

namespace {

testing_support::TestEngine::Options Window(int width, int height) {
  testing_support::TestEngine::Options options;
  options.video = engine::EngineConfig::Video::Offscreen;
  options.width = width;
  options.height = height;
  return options;
}

void UseLanguage(SystemLanguage language) {
  game::LocalizationManager* texts = game::LocalizationManager::Instance();
  game::ProtectedPlayerPrefs::SetInt(game::Profile::kLanguageIdKey, texts->GetLanguageIndex(language));
  texts->SetLanguage(language);
}

struct Shot {
  const char* name;
  int width, height;
  SystemLanguage language;
};

// A level mid-run: the header over the level, the stars part filled, the
// counters, the way to the finish; in the three languages and from 4:3 to
// 21:9 and portrait.
TEST(IngameScreenshotTest, ALevelMidRunWithTheHud) {
  const Shot shots[] = {{"english", 1280, 720, SystemLanguage::English},
                        {"chinese_simplified", 1280, 720, SystemLanguage::ChineseSimplified},
                        {"chinese_traditional", 1280, 720, SystemLanguage::ChineseTraditional},
                        {"4x3", 1024, 768, SystemLanguage::English},
                        {"21x9", 1260, 540, SystemLanguage::English},
                        {"portrait", 720, 1280, SystemLanguage::English}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    IngameSession s({.file = "pickups", .number = 3, .world = 0}, Window(shot.width, shot.height));
    if (!s.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    UseLanguage(shot.language);
    game::ProtectedPlayerPrefs::SetInt("lastPlayedWorld", 0);
    s.Hud()->ShowLevelTexts();
    s.Level().numberOfPlatfroms = 10;
    s.StartRun();
    s.State()->StartGame();
    for (int i = 0; i < 7; ++i) s.State()->CountPlatform();
    s.State()->ActualCoin = 14;
    s.State()->vial1 = 2;
    s.State()->vial4 = 1;
    s.State()->recipeSnippets = 1;
    s.Hud()->UpdateTexts();
    s.t.StepSeconds(0.4);
    for (auto* text : s.Hud()->gameObject().GetComponentsInChildren<engine::ui::Text>()) {
      EXPECT_EQ(text->text().find("not found"), std::string::npos) << text->text();
    }
    s.Screenshot(std::string("ingame_hud_") + shot.name + ".png");
  }
}

TEST(IngameScreenshotTest, TheHowToPlayCard) {
  for (const Shot& shot : {Shot{"english", 1280, 720, SystemLanguage::English},
                           Shot{"chinese_simplified", 1280, 720, SystemLanguage::ChineseSimplified},
                           Shot{"portrait", 720, 1280, SystemLanguage::English}}) {
    SCOPED_TRACE(shot.name);
    testing_support::TestEngine t(Window(shot.width, shot.height));
    if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
    game::RegisterGameContent();
    game::Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", std::string("W1")}, {"LevelNumber", 1}, {"WorldIndex", 0}, {"EditorMode", false}});
    t.LoadScene("Game");
    game::Profile::Instance()->tutorialState = game::TutorailStates::inGameStep1;
    UseLanguage(shot.language);
    t.Step(10);
    ASSERT_NE(engine::FindObjectOfType<game::TutorialAnim>()->ShownCard(), nullptr);
    engine::Graphics::RequestCapture();
    t.Step();
    EXPECT_TRUE(engine::WritePngFile(engine::Graphics::LastCapture(),
                                     (std::filesystem::current_path() / (std::string("ingame_howto_") + shot.name + ".png")).string()));
  }
}

TEST(IngameScreenshotTest, ThePausePanel) {
  const Shot shots[] = {{"english", 1280, 720, SystemLanguage::English},
                        {"chinese_simplified", 1280, 720, SystemLanguage::ChineseSimplified},
                        {"chinese_traditional", 1280, 720, SystemLanguage::ChineseTraditional},
                        {"portrait", 720, 1280, SystemLanguage::English}};
  for (const Shot& shot : shots) {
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

}  // namespace
