#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/level/game_state_controller.h"
#include "game/run/character_mover.h"
#include "support/test_engine.h"

namespace {

struct CharacterMoverTest : testing::Test {
  testing_support::TestEngine t;
  game::GameStateController* state =
      engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  game::CharacterMover* blob = engine::GameObject::Create("Blob")->AddComponent<game::CharacterMover>();
  std::vector<std::string> endings;
  engine::ScopedConnection ending = state->OnGameEnding().Add([this](bool win) { endings.push_back(win ? "win" : "lose"); });
};

TEST_F(CharacterMoverTest, ADeathEndsTheRunOnce) {
  blob->Die(true, false, true);
  blob->Die(true, true, true);
  EXPECT_TRUE(blob->isDead());
  EXPECT_EQ(endings, std::vector<std::string>{"lose"});
}

TEST_F(CharacterMoverTest, TheHelmetAbsorbsOneDeathUnlessTheKillIgnoresIt) {
  blob->wearingHelmet = true;
  blob->Die(true, false, true);
  EXPECT_FALSE(blob->isDead());
  EXPECT_FALSE(blob->wearingHelmet);
  EXPECT_TRUE(blob->currentlyInvincible);
  blob->wearingHelmet = true;
  blob->Die(true, true, true);
  EXPECT_TRUE(blob->isDead());
  EXPECT_EQ(endings.size(), 1u);
}

TEST_F(CharacterMoverTest, TheWindowAfterAHelmetSaveSparesOnlyKillsThatRespectTheHelmet) {
  blob->wearingHelmet = true;
  blob->Die(true, false, true);
  ASSERT_TRUE(blob->currentlyInvincible);
  blob->Die(true, false, true);
  EXPECT_FALSE(blob->isDead()) << "inside the window";
  t.StepSeconds(game::CharacterMover::kImmortalitySeconds + 0.05);
  EXPECT_FALSE(blob->currentlyInvincible) << "the window closes by itself";
  blob->Die(true, false, true);
  EXPECT_TRUE(blob->isDead());
  EXPECT_EQ(endings, std::vector<std::string>{"lose"});
}

TEST_F(CharacterMoverTest, NothingKillsTheBlobInItsFirstMoments) {
  blob->immortal = true;
  blob->Die(true, true, true);
  EXPECT_FALSE(blob->isDead());
  EXPECT_TRUE(endings.empty());
}

TEST_F(CharacterMoverTest, AFirstTouchOfAPlatformCountsAndTellsTheHud) {
  std::vector<float> counts;
  engine::ScopedConnection c = state->OnPopulationChange().Add([&](float n) { counts.push_back(n); });
  state->CountPlatform();
  state->CountPlatform();
  EXPECT_EQ(counts, (std::vector<float>{1, 2}));
}

TEST_F(CharacterMoverTest, AnEnabledBlobPutsTheJetpackOnAndOffWithThePickupsEvent) {
  state->JetPackPickUp(true);
  EXPECT_TRUE(blob->wearingJetpack);
  state->JetPackPickUp(false);
  EXPECT_FALSE(blob->wearingJetpack);
  blob->SetEnabled(false);
  state->JetPackPickUp(true);
  EXPECT_FALSE(blob->wearingJetpack) << "a disabled blob no longer listens";
  blob->SetEnabled(true);
  blob->SetEnabled(true);
  state->JetPackPickUp(true);
  EXPECT_TRUE(blob->wearingJetpack);
}

}  // namespace
