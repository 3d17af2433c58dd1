/*
 * Drops balls and blobs onto the terrain and obstacles of two fixture levels and lets the real
 * physics decide what happens. Plain balls test solidity: they must come to rest at the listed
 * height. Blobs test the deadly pieces, and the platform that counts landings. Two helpers walk
 * through tables of cells, so a new piece of terrain mostly needs one more row. Both work in a
 * single loaded level and clean up after each row.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigidbody2d.h"
#include "game/items/item_level_fixture.h"
#include "game/items/level_item_platform.h"
#include "game/items/terrain_templates.h"

namespace {

using engine::Vec2;
using item_testing::ItemLevel;

constexpr float kCell = game::LevelManager::GRID_SIZE;

// Counts the ball's entries into gravity jelly.
struct JellyCounter : engine::Behaviour {
  int entries = 0;
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    if (other.gameObject().CompareTag(game::kGravityJellyTag)) ++entries;
  }
};

struct ItemPhysicsTest : testing::Test {
  ItemLevel level;

  // Lets a ball go and runs the physics for `seconds`.
  engine::GameObject* Drop(Vec2 at, bool blob, float gravityScale = 1, double seconds = 2) {
    // The ball is returned alive after the run, so the caller reads its final state and destroys
    // it if another is to follow.
    engine::GameObject* ball = level.Ball(at, blob, gravityScale);
    level.t.StepSeconds(seconds);
    return ball;
  }
  static float Speed(engine::GameObject* ball) { return glm::length(ball->GetComponent<engine::Rigidbody2D>()->velocity()); }
};

struct Rest {
  const char* what;
  int x, y;       // the cell the ball starts in
  float surface;  // the height of the surface it should come to rest on
};

// Ground's surface lies a little under its top edge: the blob sinks into the cap.
constexpr float GroundTop(int row) { return (row + 1) * kCell - 0.25f; }

// Declared here because the tests come before the definition.
void ExpectRestsOnEach(ItemPhysicsTest& test, std::initializer_list<Rest> cases);

TEST_F(ItemPhysicsTest, AFallingBodyStopsOnEverySolidPieceOfTerrain) {
  level.Open("terrain");
  // The ball starts in the given cell and falls to a surface in a lower row. Ground in row 4 ends
  // at 5 * kCell, and GroundTop(4) takes 0.25 off that. The last row expects 0, the bottom of the
  // level, since no ground fills the gap.
  ExpectRestsOnEach(*this, {{"ground", 1, 6, GroundTop(4)},
                            {"ground with spikes underneath", 9, 6, GroundTop(4)},
                            {"ground with moving spikes underneath", 25, 6, GroundTop(4)},
                            {"ground with a current underneath", 37, 6, GroundTop(4)},
                            {"a block with spiked ground on it", 10, 10, GroundTop(8)},
                            {"the spiked ground on it, through its spikes", 11, 11, GroundTop(9)},
                            {"a block beside a pipe", 19, 10, GroundTop(8)},
                            {"the pipe beside it", 21, 10, 8 * kCell + 1.74f},
                            {"the bottom row", 33, 2, GroundTop(0)},
                            {"the floor under the gap", 36, 2, 0}});
}

TEST_F(ItemPhysicsTest, TheWallAtTheLevelsEndStopsABodyRunningIntoIt) {
  level.Open("terrain");
  const float end = level.manager->Width() * kCell;
  // Without gravity the ball moves in a straight line. At speed 8 it would cover 12 units in 1.5
  // s, and it starts only 3 from the end, so without a wall it would finish far outside.
  engine::GameObject* ball = level.Ball({end - 3, 5 * kCell}, false, 0);
  ball->GetComponent<engine::Rigidbody2D>()->SetVelocity({8, 0});
  level.t.StepSeconds(1.5);
  EXPECT_LT(ball->transform().position().x, end);
  // The ball must also have reached the wall: with its radius of 0.5, its centre stops within the
  // last unit.
  EXPECT_GT(ball->transform().position().x, end - 1);
}

TEST_F(ItemPhysicsTest, AFallingBodyStopsOnEveryPipeAndPlatform) {
  level.Open("obstacles");
  // Each height is the bottom edge of the supporting cell plus the piece's own height within it. A
  // pipe in row 3 carries the ball at 3 * kCell + 1.74, while a platform in that row fills its
  // cell up to 4 * kCell.
  ExpectRestsOnEach(*this, {{"a horizontal pipe", 5, 6, 3 * kCell + 1.74f},
                            {"a pipe's upper end", 9, 8, 5 * kCell + 1.74f},
                            {"a lone pipe", 12, 6, 3 * kCell + 2.02f},
                            {"a pipe crossing's upper end", 15, 7, 4 * kCell + 1.74f},
                            {"a platform column", 19, 5, 3 * kCell},
                            {"a platform", 21, 6, 4 * kCell},
                            {"a hanging platform's upper end", 23, 11, 11 * kCell},
                            {"a floating platform", 25, 7, 4 * kCell + 1.7f},
                            {"a hanging floating platform", 27, 11, 8 * kCell + 1.7f},
                            {"the eater's pot", 44, 4, kCell + 0.95f},
                            {"the block under the big saw", 41, 9, GroundTop(4)}});
}

void ExpectRestsOnEach(ItemPhysicsTest& test, std::initializer_list<Rest> cases) {
  for (const Rest& c : cases) {
    // A plain ball and not a blob, so spikes and other deadly parts cannot end the drop early.
    engine::GameObject* ball = test.Drop(ItemLevel::Centre(c.x, c.y), false);
    // The ball's radius is 0.5, so this is its lowest point, which is what touches the surface.
    const float bottom = ball->transform().position().y - 0.5f;
    EXPECT_NEAR(bottom, c.surface, 0.15f) << c.what;
    // The height alone could also match a ball that happens to be passing at that moment; a speed
    // near zero shows that it lies still.
    EXPECT_LT(ItemPhysicsTest::Speed(ball), 0.05f) << c.what;
    engine::Destroy(ball);
  }
}

struct Hazard {
  const char* what;
  int x, y;
  float gravityScale;  // -1: the blob rises into it from below
};

void ExpectEveryHazardKills(ItemPhysicsTest& test, const char* level, std::initializer_list<Hazard> hazards) {
  test.level.Open(level);
  for (const Hazard& h : hazards) {
    // A dead blob is gone at the end of its frame.
    const engine::Handle<game::CharacterMover> blob =
        test.level.Ball(ItemLevel::Centre(h.x, h.y), true, h.gravityScale)->GetComponent<game::CharacterMover>();
    test.level.t.StepSeconds(2.5);
    // Depending on the frame, a killed blob is either already gone or still there and marked dead,
    // and both count.
    EXPECT_TRUE(!blob || blob->isDead()) << h.what;
    if (blob) engine::Destroy(&blob->gameObject());
    // Each hazard gets a restarted level, so nothing changed by the previous blob carries over.
    test.level.manager->RestartLevel(false);
  }
}

TEST_F(ItemPhysicsTest, EverySpikeAndCurrentOfTheGroundKills) {
  ExpectEveryHazardKills(*this, "terrain",
                         {{"spikes on top", 5, 6, 1},
                          {"spikes underneath", 9, 2, -1},
                          {"spikes on both sides, top", 13, 6, 1},
                          {"spikes on both sides, underneath", 13, 2, -1},
                          {"moving spikes on both sides, top", 17, 6, 1},
                          {"moving spikes on both sides, underneath", 17, 2, -1},
                          {"moving spikes on top", 21, 6, 1},
                          {"moving spikes underneath", 25, 2, -1},
                          {"a current on both sides, top", 29, 6, 1},
                          {"a current on both sides, underneath", 29, 2, -1},
                          {"a current on top", 33, 6, 1},
                          {"a current underneath", 37, 2, -1}});
}

TEST_F(ItemPhysicsTest, EverySpikeObstacleSawAndTheEaterKills) {
  // Only the hanging strip is met from below. The hanging floating spike is approached from above,
  // starting at row 10.
  ExpectEveryHazardKills(*this, "obstacles",
                         {{"a spike strip", 30, 5, 1},
                          {"a hanging spike strip", 32, 6, -1},
                          {"a floating spike", 34, 7, 1},
                          {"a hanging floating spike", 36, 10, 1},
                          {"a saw", 38, 4, 1},
                          {"a big saw", 41, 9, 1},
                          {"the blob eater", 44, 4, 1}});
}

TEST_F(ItemPhysicsTest, APlatformCountsTheBlobsFirstLandingOnly) {
  level.Open("obstacles");
  engine::GameObject* blob = Drop(ItemLevel::Centre(21, 6), true);
  EXPECT_EQ(level.state->ActualPlatforms, 1);
  // The blob starts in row 6, but the platform that carries it is the item in row 3, whose top is
  // the surface at 4 * kCell in the table above.
  auto* landed = dynamic_cast<game::LevelItemPlatform*>(level.manager->BuiltItemAt(21, 3));
  ASSERT_TRUE(landed);
  EXPECT_TRUE(landed->isReached());
  // Up and down again: still one.
  blob->transform().SetPosition({ItemLevel::Centre(21, 6).x, ItemLevel::Centre(21, 6).y, 0});
  level.t.StepSeconds(2);
  EXPECT_EQ(level.state->ActualPlatforms, 1);
  EXPECT_FALSE(blob->GetComponent<game::CharacterMover>()->isDead());
}

TEST_F(ItemPhysicsTest, FallingThroughJellyEntersItOnce) {
  level.Open("terrain");
  // A plain body: the blob itself turns its gravity in gravity jelly.
  engine::GameObject* ball = level.Ball(ItemLevel::Centre(3, 11), false);
  // Added before any step has run for this ball, so the counter is in place when the ball reaches
  // the jelly.
  auto* counter = ball->AddComponent<JellyCounter>();
  level.t.StepSeconds(3);
  // Exactly one entry is expected for the whole fall, so the jelly must not report the ball again
  // on its way through.
  EXPECT_EQ(counter->entries, 1);
  EXPECT_LT(ball->transform().position().y, 2 * kCell) << "jelly holds nothing up";
}

}  // namespace
