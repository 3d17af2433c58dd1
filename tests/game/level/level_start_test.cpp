/*
 * Runs a LevelManager through one engine step and checks what it made of the waiting messages. A
 * test queues a "Level" message or none, calls StartScene, then compares the manager's
 * ActualLevel, the shared controller and the message list with what was sent. The message has to
 * be queued before StartScene, because the step inside it is where the manager's start takes
 * effect.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "game/foundation/messenger.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"
#include "support/test_engine.h"

using game::GameStateController;
using game::LevelManager;
using game::Messenger;
using game::SceneMode;
using game::ValueTable;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VREL_TEST_DATA_DIR) / "levels";

// The level scene's start: the "Level" messages decide the level, the record
// and the scene mode.
struct LevelStartTest : testing::Test {
  // Declared first because members are built in declaration order, and the two initialisers below
  // create game objects in this engine.
  testing_support::TestEngine t;
  GameStateController* controller = engine::GameObject::Create("GameState")->AddComponent<GameStateController>();
  engine::GameObject* record = engine::GameObject::Create("record");

  LevelStartTest() {
    Messenger::RegisterTemplate();
    game::ProtectedPlayerPrefs::DeleteAll();
  }
  LevelManager* StartScene() {
    auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Assigned before the step, since the start that may hide this marker runs within it.
    manager->recordPoint = record;
    t.Step();
    return manager;
  }
};

TEST_F(LevelStartTest, WithoutAMessageTheSceneOpensTheEditor) {
  LevelManager* manager = StartScene();
  EXPECT_EQ(controller->sceneMode(), SceneMode::Edit);
  EXPECT_EQ(manager->Width(), 32);
}

// The one name ties three things together: the file "My springs.bytes", the key "My springs_stars"
// and the message's ActualLevel. With no LevelNumber key in the message, the number comes out as
// -1.
TEST_F(LevelStartTest, AnOwnLevelMessageSetsTheRecordAndPlayMode) {
  std::filesystem::copy_file(kFixtures / "springs.bytes", t.dataDir() / "My springs.bytes");
  game::ProtectedPlayerPrefs::SetInt("My springs_stars", 2);
  Messenger::Instance()->SendDefaultMessage("Level", {{"ActualLevel", std::string("My springs")},
                                                      {"Author", std::string("Ann")},
                                                      {"EditorMode", false},
                                                      {"FromPanel", std::string("OwnLevels Panel")}});
  LevelManager* manager = StartScene();
  EXPECT_EQ(controller->sceneMode(), SceneMode::Play);
  EXPECT_EQ(manager->ActualLevel().levelName, "My springs");
  EXPECT_EQ(manager->ActualLevel().levelNumber, -1);
  EXPECT_EQ(manager->ActualLevel().author, "Ann");
  EXPECT_EQ(manager->ActualLevel().backPanel, "OwnLevels Panel");
  EXPECT_GT(manager->Width(), 32);     // the fixture was read from the data folder
  EXPECT_FALSE(record->activeSelf());  // stars earned: the record marker hides
}

TEST_F(LevelStartTest, LevelNumberSetsTheDeathsBeforeASkip) {
  struct Case {
    int number;
    int failsLeft;
  } cases[] = {{50, 5}, {51, 10}, {1, 5}};
  for (const auto& c : cases) {
    // Reset so that a value left by the previous case cannot satisfy the check below.
    controller->failsLeftUntilSkip = 0;
    // Author goes in as an int here and is expected back as decimal text, so 50 becomes "50".
    Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", std::string("x")}, {"LevelNumber", c.number}, {"WorldIndex", 0}, {"Author", c.number}});
    LevelManager* manager = StartScene();
    EXPECT_EQ(controller->failsLeftUntilSkip, c.failsLeft) << c.number;
    EXPECT_EQ(manager->ActualLevel().levelNumber, c.number);
    EXPECT_EQ(manager->ActualLevel().worldIndex, 0);
    EXPECT_EQ(manager->ActualLevel().author, std::to_string(c.number));
    // The old manager is destroyed and the engine stepped before the next case adds its own.
    engine::Destroy(&manager->gameObject());
    t.Step();
  }
}

TEST_F(LevelStartTest, AMessageWithoutLevelKeysGoesOnToTheNextScene) {
  Messenger::Instance()->SendDefaultMessage("Level", {{"FromPanel", std::string("LaborPanel")}, {"extra", 3}});
  LevelManager* manager = StartScene();
  EXPECT_EQ(manager->ActualLevel().backPanel, "LaborPanel");
  // ASSERT ends the test on a wrong count, as the next lines index element 0. One entry means the
  // "Level" message does not linger beside the NextScene one.
  ASSERT_EQ(Messenger::Instance()->messages().size(), 1u);
  EXPECT_EQ(Messenger::Instance()->messages()[0].type, game::Message::Type::NextScene);
  EXPECT_EQ(Messenger::Instance()->messages()[0].data.Get<int>("extra"), 3);
  EXPECT_EQ(controller->sceneMode(), SceneMode::Play);  // unchanged: a message was there
}

}  // namespace
