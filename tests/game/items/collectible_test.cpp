/*
 * Runs blobs into the pickups of a loaded level and checks what each pickup adds to the run's
 * counters, when the HUD redraws and what a restart undoes. The fixture loads the level in play
 * mode, and the tests then read the shared state controller, HUD and items. A table drives the
 * main test through one row per kind of pickup in a single level, so each row first restores the
 * level and zeroes the counters. Other tests call the trigger callback directly where physics
 * timing would blur the result. The last tests compare vial codes, level totals and liquid colours
 * with the data they must agree with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particle_system.h"
#include "game/items/blueprint.h"
#include "game/items/coin.h"
#include "game/items/recipe_snippet.h"
#include "game/items/vial.h"
#include "game/items/pickup_level.h"
#include "game/items/pickup_sprites.h"
#include "game/level/game_state_controller.h"
#include "game/player/profile.h"

namespace {

using engine::Vec2;
using game::GameStateController;
using pickup_testing::Cells;

struct CollectibleTest : pickup_testing::PickupLevel {
  CollectibleTest() { Load(game::SceneMode::Play); }

  // The run's counters, in one line to compare.
  std::vector<int> Counters() const {
    // The order here must match the rows of kPickups, since the two vectors are compared position
    // by position.
    return {state->ActualCoin, state->vial1, state->vial2, state->vial3, state->vial4, state->recipeSnippets,
            state->blueprint};
  }
};

struct Pickup {
  const char* name;
  Vec2 cell;
  std::vector<int> counters;  // coin, vial1..4, DNA, blueprint
  int hudRedraws;             // once the flight has landed
};

// The black vial, id 2, is collected and hidden like the others but adds to no counter. The vials
// after it therefore shift by one: id 3 adds to vial3 and id 4 to vial4, while ids 0 and 1 add to
// vial1 and vial2. The blueprint does count, yet asks for no HUD redraw.
const std::vector<Pickup> kPickups = {
    {"coin", Cells::kCoin, {1, 0, 0, 0, 0, 0, 0}, 1},
    {"green vial", {Cells::kVialColumn + 0, 1}, {0, 1, 0, 0, 0, 0, 0}, 1},
    {"blue vial", {Cells::kVialColumn + 1, 1}, {0, 0, 1, 0, 0, 0, 0}, 1},
    {"black vial", {Cells::kVialColumn + 2, 1}, {0, 0, 0, 0, 0, 0, 0}, 0},
    {"red vial", {Cells::kVialColumn + 3, 1}, {0, 0, 0, 1, 0, 0, 0}, 1},
    {"white vial", {Cells::kVialColumn + 4, 1}, {0, 0, 0, 0, 1, 0, 0}, 1},
    {"DNA", Cells::kSnippet, {0, 0, 0, 0, 0, 1, 0}, 1},
    {"blueprint", Cells::kBlueprint, {0, 0, 0, 0, 0, 0, 1}, 0},
};

TEST_F(CollectibleTest, EachCollectibleFiresOnceForABlobFallingThroughIt) {
  for (const Pickup& pickup : kPickups) {
    SCOPED_TRACE(pickup.name);
    auto* item = ItemAt<game::Collectible>(pickup.cell);
    ASSERT_TRUE(item);
    // The restart brings back items taken by earlier rows but does not clear every counter: the
    // restart test below finds vial1 at 2 after two tries. That is why the counters are zeroed by
    // hand.
    manager->RestartLevel(false);
    state->ActualCoin = state->vial1 = state->vial2 = state->vial3 = state->vial4 = 0;
    state->recipeSnippets = state->blueprint = 0;
    // The HUD's update count keeps growing through the rows, so each row compares only the
    // difference.
    const int redraws = hud->textUpdates();
    // Dropped from a cell above, the blob falls through the item onto the ground and stays there.
    game::CharacterMover* blob = StandingBlob(Centre(pickup.cell) + engine::Vec3(0, 2.1f, 0));
    // The time must cover the fall and also the picture's flight to its counter, because the
    // redraw comes when the flight lands.
    t.StepSeconds(1.5);
    EXPECT_EQ(Counters(), pickup.counters);
    EXPECT_TRUE(item->isCollected());
    EXPECT_FALSE(item->gameObject().activeSelf()) << "hidden once picked up";
    EXPECT_EQ(hud->textUpdates() - redraws, pickup.hudRedraws);
    // Removes the blob before the next row restores the items. The step lets the destruction take
    // effect.
    engine::Destroy(&blob->gameObject());
    t.Step();
  }
}

TEST_F(CollectibleTest, TwoCollidersOfTheBlobEnteringTogetherCountOnce) {
  game::CharacterMover* blob = SpawnBlob({0, 10, 0});
  auto colliders = blob->GetComponents<engine::Collider2D>();
  // Both indices used below depend on the blob having exactly two colliders.
  ASSERT_EQ(colliders.size(), 2u);
  auto* coin = ItemAt<game::Coin>(Cells::kCoin);
  // Both enters of one step reach the coin before it has hidden.
  engine::BehaviourCalls::OnTriggerEnter2D(*coin, *colliders[0]);
  // No step runs between the two calls, so the coin itself has to remember that it was taken.
  // Without that, the counter would read 2.
  engine::BehaviourCalls::OnTriggerEnter2D(*coin, *colliders[1]);
  EXPECT_EQ(state->ActualCoin, 1);
}

TEST_F(CollectibleTest, OnlyTheCurrentBlobPicksThingsUp) {
  struct Toucher {
    const char* what;
    bool current;
    const char* tag;
  };
  // Each row fails exactly one condition: the first has the right tag but is not the current blob,
  // the second is current but lacks the tag. A pickup that checked only one of the two would be
  // caught by one of the rows.
  for (const Toucher& toucher : {Toucher{"a second blob", false, "Player"}, Toucher{"an untagged body", true, "Untagged"}}) {
    SCOPED_TRACE(toucher.what);
    game::CharacterMover* other = SpawnBlob(Centre(Cells::kCoin), toucher.current, toucher.tag);
    t.StepSeconds(0.3);
    EXPECT_EQ(state->ActualCoin, 0);
    EXPECT_TRUE(ItemAt<game::Coin>(Cells::kCoin)->gameObject().activeSelf());
    engine::Destroy(&other->gameObject());
    t.Step();
  }
}

TEST_F(CollectibleTest, ARestartPutsEveryCollectibleBackAndClearsTheSplashes) {
  // The item pointers taken here are used again after the restart, so the test also relies on a
  // restart reusing the same objects.
  auto* vial = ItemAt<game::Vial>({Cells::kVialColumn, 1});
  game::CharacterMover* blob = SpawnBlob(Centre({Cells::kVialColumn, 1}));
  t.StepSeconds(0.1);
  ASSERT_TRUE(vial->isCollected());
  ASSERT_TRUE(vial->ps);
  auto* splash = vial->ps->GetComponent<engine::ParticleSystem>();
  EXPECT_GT(splash->particleCount(), 0) << "the splash plays where the vial was";
  // The splash must stand at the vial's cell even though the vial itself is already hidden.
  EXPECT_EQ(vial->ps->transform().position(), Centre({Cells::kVialColumn, 1}));
  auto* coin = ItemAt<game::Coin>(Cells::kCoin);
  blob->transform().SetPosition(Centre(Cells::kCoin));
  t.StepSeconds(0.1);
  ASSERT_TRUE(coin->isCollected());
  EXPECT_FALSE(coin->collPS->transform().IsChildOf(&coin->transform())) << "the sparkles left the hidden coin";
  // The blob still stands on the coin's cell and has to go first, or it would overlap the coin as
  // soon as the restart brings it back.
  engine::Destroy(&blob->gameObject());
  t.Step();

  manager->RestartLevel(false);
  for (auto* item : {static_cast<game::Collectible*>(vial), static_cast<game::Collectible*>(coin)}) {
    EXPECT_FALSE(item->isCollected());
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_EQ(item->transform().position(), item->startPos);
  }
  EXPECT_EQ(splash->particleCount(), 0) << "the last try's splash is cleared";
  // And each can be picked up again in the new try.
  SpawnBlob(Centre({Cells::kVialColumn, 1}));
  t.StepSeconds(0.1);
  // One vial from before the restart and one from after it: the restart returns the item but keeps
  // the banked count.
  EXPECT_EQ(state->vial1, 2);
}

TEST_F(CollectibleTest, VialCodesExistOnlyForTheFiveLiquids) {
  // The loop goes one past each end of the valid range, so -1 and 5 must give no code. Inside the
  // range, id 3 must give PickupVial0 + 3, which ties the ids to the order of the item types.
  for (int id = -1; id <= 5; ++id) {
    SCOPED_TRACE(id);
    auto code = game::Vial::VialCode(id);
    EXPECT_EQ(code.has_value(), id >= 0 && id <= 4);
    if (code) EXPECT_EQ(static_cast<int>(*code), static_cast<int>(game::ItemType::PickupVial0) + id);
  }
  for (int id = 0; id < 5; ++id) {
    EXPECT_EQ(ItemAt<game::Vial>({Cells::kVialColumn + id, 1})->Type(), *game::Vial::VialCode(id));
  }
}

TEST_F(CollectibleTest, TheLevelCountsTheVialsThatBankALiquid) {
  const game::QOVLevelData& record = manager->ActualLevel();
  EXPECT_EQ(record.numberOfCoins, 4);
  // Five vials stand in the level but only four count, as the black one banks nothing. Only the
  // sum is checked, not the split between colours.
  EXPECT_EQ(record.numberOfGreenVials + record.numberOfBlueVials + record.numberOfRedVials + record.numberOfPinkVials, 4);
  EXPECT_EQ(record.numberOfRecipeSnippets, 1);
  EXPECT_EQ(record.numberOfBlueprint, 1);
}

TEST(PickupSpritesTest, TheVialsShowTheLabsLiquidShades) {
  testing_support::TestEngine t;
  auto* profile = engine::GameObject::Create("Profile")->AddComponent<game::Profile>();
  for (int id = 0; id < 5; ++id) {
    // Both sides are looked up by the same id, so the order of fColors has to match the vial ids.
    EXPECT_EQ(game::PickupSprites::LiquidColor(id), profile->DictfluidColors().at(static_cast<game::fColors>(id))) << id;
  }
}

}  // namespace
