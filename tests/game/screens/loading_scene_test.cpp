/*
 * Checks that the loading scene takes its target from a message left by the previous scene, holds
 * for three seconds and then loads it. The first tests use empty scenes and follow only timing and
 * messages, while the last one draws the game's real loading screen and looks at its hint.
 * Messages must be posted before the loading scene is loaded, since it reads them as the scene
 * that comes next.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/foundation/messenger.h"
#include "game/screens/loading_scene.h"
#include "support/test_engine.h"

using engine::SceneManager;
using game::Messenger;

namespace {

// The messenger's template is registered before the first scene loads. The menu and level are
// empty scenes, so that only the loading scene's own behaviour shows.
struct LoadingSceneTest : testing::Test {
  testing_support::TestEngine t;
  std::vector<game::ValueTable> arrived;

  LoadingSceneTest() {
    Messenger::RegisterTemplate();
    t.RegisterScene("mainMenu", [] {});
    t.RegisterScene("Game", [] {});
    t.RegisterScene("loadingScene", [] { engine::GameObject::Create("Loading")->AddComponent<game::LoadingScene>(); });
    t.LoadScene("mainMenu");
  }
  std::string Scene() const { return SceneManager::GetActiveScene().name(); }
};

TEST_F(LoadingSceneTest, LoadsTheTargetAfterThreeRealSecondsAndPassesTheOtherMessagesOn) {
  // Two separate messages are posted: the loading scene uses up the one with the target and must
  // hand the other on untouched.
  Messenger::Instance()->SendMessageToNextScene({{"LevelToLoad", std::string("Game")}});
  Messenger::Instance()->SendMessageToNextScene({{"extra", 7}});
  engine::Time::SetTimeScale(0);  // a paused game does not hold the loading screen
  t.LoadScene("loadingScene");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The two waits bracket the three seconds: at 2.9 s the scene still stands, at 3.1 s it has
  // changed.
  t.StepSeconds(2.9);
  EXPECT_EQ(Scene(), "loadingScene");
  t.StepSeconds(0.2);
  EXPECT_EQ(Scene(), "Game");
  auto messages = Messenger::Instance()->ReceiveMessageFromPreviousScene();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Get<int>("extra"), 7);
}

// Coming from "elsewhere" shows that the menu is a fixed fallback and not simply the scene the
// player came from.
TEST_F(LoadingSceneTest, WithoutATargetItGoesBackToTheMenu) {
  t.RegisterScene("elsewhere", [] {});
  t.LoadScene("elsewhere");
  t.LoadScene("loadingScene");
  t.StepSeconds(3.2);
  EXPECT_EQ(Scene(), "mainMenu");
  EXPECT_TRUE(t.LogContains("no \"LevelToLoad\" message"));
}

}  // namespace

#include "engine/codec/image.h"
#include "engine/render/graphics.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/game_content.h"

namespace {

// The game's own loading screen: a hint in the player's language while a
// level loads; the loading word on the way back to the menu.
TEST(LoadingScreenTest, ShowsAHintOnTheWayToALevel) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 640, .height = 360});
  game::RegisterGameContent();
  // Registered after the game's content, so that this empty scene takes the place of the real
  // level.
  t.RegisterScene("Game", [] {});
  Messenger::Instance()->SendMessageToNextScene({{"LevelToLoad", std::string("Game")}});
  t.LoadScene("loadingScene");
  t.StepSeconds(1.0);
  auto* hint = engine::GameObject::Find("Hint");
  ASSERT_NE(hint, nullptr);
  const std::string shown = hint->GetComponent<engine::ui::Text>()->text();
  bool isHint = false;
  // Which hint appears is not fixed, so a match with any one of ID_HINT_1 to ID_HINT_8 will do.
  for (int i = 1; i <= 8; ++i) isHint |= shown == game::LocalizationManager::Instance()->GetString("ID_HINT_" + std::to_string(i));
  EXPECT_TRUE(isHint) << shown;
  EXPECT_EQ(engine::GameObject::Find("LoadText"), nullptr);  // inactive on the way to a level
  engine::Graphics::RequestCapture();
  t.Step();
  engine::WritePngFile(engine::Graphics::LastCapture(), "loading_screen.png");
  // Together with the first second this makes a little over 3.2 s, past the three-second hold.
  t.StepSeconds(2.2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

}  // namespace
