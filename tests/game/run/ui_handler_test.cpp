#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/run/ui_handler.h"
#include "support/test_engine.h"

namespace {

TEST(UIHandlerTest, EachRunStartSetsTheStarThresholdsFromTheLevelsPlatforms) {
  testing_support::TestEngine t;
  auto* state = engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
  auto* hud = engine::GameObject::Create("UIHandler")->AddComponent<game::UIHandler>();
  t.Step();
  struct Case {
    int platforms;
    int twoStars;
    int threeStars;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{5, 3, 1}, Case{10, 6, 3}, Case{41, 30, 10}}) {
    SCOPED_TRACE(c.platforms);
    manager->ActualLevel().numberOfPlatfroms = c.platforms;
    state->StartGame();
    EXPECT_EQ(hud->twoStarPlatformNumer, c.twoStars);
    EXPECT_EQ(hud->threeStarPlatfromNumber, c.threeStars);
  }
  hud->SetEnabled(false);
  manager->ActualLevel().numberOfPlatfroms = 100;
  state->StartGame();
  EXPECT_EQ(hud->twoStarPlatformNumer, 30) << "a disabled HUD no longer listens";
}

}  // namespace
