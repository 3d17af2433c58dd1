/*
 * Runs the loading scene between small empty scenes and checks where it leads and when. The target
 * and any further data travel as messages that are sent before the loading scene is loaded and
 * read again after it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/foundation/loading_scene.h"
#include "game/foundation/messenger.h"
#include "support/test_engine.h"

using engine::SceneManager;
using game::Messenger;

namespace {

// Registers all scenes first and starts in the menu, so each test begins from a known scene with a
// Messenger available.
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
  Messenger::Instance()->SendMessageToNextScene({{"LevelToLoad", std::string("Game")}});
  Messenger::Instance()->SendMessageToNextScene({{"extra", 7}});
  engine::Time::SetTimeScale(0);  // a paused game does not hold the loading screen
  t.LoadScene("loadingScene");
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // 2.9 seconds, then 3.1 in total, bracket the three-second wait without depending on the exact
  // frame.
  t.StepSeconds(2.9);
  EXPECT_EQ(Scene(), "loadingScene");
  t.StepSeconds(0.2);
  EXPECT_EQ(Scene(), "Game");
  auto messages = Messenger::Instance()->ReceiveMessageFromPreviousScene();
  // The target message was used up on the way, so only "extra" arrives.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Get<int>("extra"), 7);
}

TEST_F(LoadingSceneTest, WithoutATargetItGoesBackToTheMenu) {
  t.RegisterScene("elsewhere", [] {});
  // Starting from another scene shows that the fallback is the menu and not simply the scene
  // before.
  t.LoadScene("elsewhere");
  t.LoadScene("loadingScene");
  t.StepSeconds(3.2);
  EXPECT_EQ(Scene(), "mainMenu");
  EXPECT_TRUE(t.LogContains("no \"LevelToLoad\" message"));
}

}  // namespace
