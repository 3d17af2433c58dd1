#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "game/foundation/messenger.h"
#include "game/game_content.h"
#include "game/level/level_loader.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/service_event_log.h"
#include "support/test_engine.h"

using engine::SceneManager;
using game::Messenger;

namespace {

// The road into a level: splash, the menu, the launcher behind the ink, the
// loading scene's three seconds, and the level scene with its message.
TEST(SceneFlowTest, FromTheSplashThroughTheLoadingSceneIntoALevel) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
  game::RegisterGameContent();
  t.RegisterScene("mainMenu", [] {});
  t.RegisterScene("Game", [] {});
  t.LoadScene("splash");
  t.StepSeconds(2.1);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "mainMenu");

  EXPECT_TRUE(game::LevelLoader::LoadLevel("3", 3, 2, true));
  // Asked again while the ink flows: refused, and nothing more is posted.
  EXPECT_FALSE(game::LevelLoader::LoadLevel("4", 4, 2, true));
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("lastPlayedWorld", -1), 2);
  t.StepSeconds(1.0);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "loadingScene");
  t.StepSeconds(2.5);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "loadingScene");  // three seconds at least
  t.StepSeconds(0.7);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");

  auto levels = Messenger::Instance()->ReceiveMessage("Level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].GetString("ActualLevel"), "3");
  EXPECT_EQ(levels[0].Get<int>("Author"), 3);
  EXPECT_EQ(levels[0].Get<bool>("EditorMode"), false);

  std::ifstream log(t.dataDir() / game::ServiceEventLog::kFileName);
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("trelm_levelLoad"), std::string::npos);
  EXPECT_NE(text.find("\"World3\""), std::string::npos);
  EXPECT_NE(text.find("game_boot"), std::string::npos);
}

}  // namespace

#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"

namespace {

// Started on their own, the menu and level scenes make the run's objects,
// their screens' canvas, and (the menu) its music.
TEST(SceneFlowTest, TheMenuAndLevelScenesStandOnTheirOwn) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
  game::RegisterGameContent();
  t.LoadScene("mainMenu");
  t.Step(3);
  EXPECT_NE(engine::GameObject::FindWithTag("MainCanvas"), nullptr);
  ASSERT_NE(game::SoundManager::Instance(), nullptr);
  EXPECT_NE(game::SoundManager::Instance()->GetAudiosource(game::SoundManager::BG_MUSIC), nullptr);

  Messenger::Instance()->SendDefaultMessage("Level", {{"ActualLevel", std::string("mine")}, {"EditorMode", true}});
  t.LoadScene("Game");
  t.Step(3);
  ASSERT_NE(game::LevelManager::Instance(), nullptr);
  EXPECT_EQ(game::LevelManager::Instance()->ActualLevel().levelName, "mine");
  EXPECT_EQ(game::GameStateController::Instance()->sceneMode(), game::SceneMode::Edit);
  EXPECT_NE(engine::GameObject::FindWithTag("MainCanvas"), nullptr);
}

}  // namespace

#include "engine/assets/resources.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/vrel_gui_panel.h"

namespace {

// The road back: a level scene's screen posts {"LevelToLoad": "mainMenu"} and
// a "GUI" message; the loading scene takes the first and the menu's manager
// opens the panel the second names.
TEST(SceneFlowTest, BackFromALevelTheMenuOpensThePanelTheGuiMessageNames) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
  game::RegisterGameContent();
  for (const char* id : {"Main Menu panel", "LevelSelectorPanel"}) {
    engine::Resources::RegisterTemplate(id, [id] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot(id, "");
      game::ScreenTemplate::Attach(*root, *root->gameObject().AddComponent<game::VrelGuiPanel>());
      return &root->gameObject();
    });
  }
  t.LoadScene("Game");
  t.Step(3);
  Messenger::Instance()->SendMessageToNextScene({{"LevelToLoad", std::string("mainMenu")}});
  Messenger::Instance()->SendDefaultMessage("GUI", {{"OpenPanel", std::string("LevelSelectorPanel")}});
  EXPECT_TRUE(game::TransitionEffectHandler::LoadSceneWithTransition("loadingScene"));
  t.StepSeconds(4.5);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "mainMenu");
  t.Step(3);
  ASSERT_NE(game::GuiPanelManager::Instance(), nullptr);
  EXPECT_EQ(game::GuiPanelManager::Instance()->GetCurrentlyOpenPanelID(), "LevelSelectorPanel");
}

}  // namespace
