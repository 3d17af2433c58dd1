/*
 * Exercises the things that kill a blob: saws, kill zones, spike surfaces, bear traps, spinning
 * wheels and the plant in its pot. The fixture loads one level and counts lost runs through the
 * state controller's ending event. A shared list of hazards, each with a function that places it
 * and returns where the blob goes, feeds both the killing test and the helmet test. Each pass
 * starts a new run, spawns a mortal blob, puts it on the hazard and steps the physics. A derived
 * fixture fixes the plant's random times so that its warning and growth can be checked frame by
 * frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/bear_trap.h"
#include "game/items/circular_saw.h"
#include "game/items/hazard_sprites.h"
#include "game/items/item_scene.h"
#include "game/items/kill_on_contact.h"
#include "game/items/spike_blob_eater.h"
#include "game/items/spike_kill_on_contact.h"
#include "game/items/wheel_rotating.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::ItemType;
using game::SceneMode;
using item_testing::CellCentre;
using item_testing::kCell;

struct HazardsTest : testing::Test {
  testing_support::TestEngine t;
  item_testing::ItemScene scene{t};
  int deaths = 0;
  // Only lost runs count. The connection is declared after the scene and the counter it uses, so
  // it is dropped before either of them is destroyed.
  engine::ScopedConnection ending = scene.state->OnGameEnding().Add([this](bool win) { deaths += win ? 0 : 1; });

  HazardsTest() { scene.Load("hazards", SceneMode::Play); }

  // A kill zone of its own: a trigger box carrying the component.
  GameObject* Zone(const char* name, Vec2 at, bool trigger) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition({at, 0});
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1.2f, 1.2f});
    box->SetIsTrigger(trigger);
    return o;
  }

  // What each hazard kills with, placed where a resting blob overlaps it.
  struct Hazard {
    const char* name;
    // Zones, traps and wheels are created only when this runs, while the saws already belong to
    // the level.
    std::function<Vec2()> place;  // returns where the blob goes
    bool sparesHelmet;
    bool sparesInvincible;
  };
  // What the entries create is left standing when the next one runs, so each has its own stretch
  // of the world, four units apart from 40 to 60. Building a new trap on each placement matters as
  // well, because a trap that has snapped once stays shut.
  std::vector<Hazard> Hazards() {
    return {
        {"saw on the floor", [] { return CellCentre(2, 1) - Vec2(0, 1.05f); }, true, true},
        {"saw under the ceiling", [] { return CellCentre(4, 6) + Vec2(0, 1.05f - 0.6f); }, true, true},
        {"big saw in the air", [] { return CellCentre(10, 4); }, true, true},
        {"kill zone", [this] { Zone("Kill", {40, 8}, true)->AddComponent<game::KillOnContact>(); return Vec2(40, 8); },
         true, true},
        {"kill zone even with a helmet",
         [this] {
           // The flag overrides both protections, which is why neither the helmet nor the safe
           // moment is expected to spare the blob here.
           Zone("Kill hard", {44, 8}, true)->AddComponent<game::KillOnContact>()->evenWithHelmet = true;
           return Vec2(44, 8);
         },
         false, false},
        {"solid kill block",
         [this] { Zone("Kill block", {60, 8}, false)->AddComponent<game::KillOnContact>(); return Vec2(60, 9.0f); },
         true, true},
        {"spike surface",
         [this] { Zone("Spikes", {48, 8}, false)->AddComponent<game::SpikeKillOnContact>(); return Vec2(48, 9.0f); },
         true, true},
        {"bear trap",
         [] { engine::Resources::Instantiate(game::kBearTrapTemplate, {52, 2.1f, 0}, engine::Quat(1, 0, 0, 0)); return Vec2(52, 2.6f); },
         true, true},
        {"spinning wheel",
         [] { engine::Resources::Instantiate(game::kSpinningWheelTemplate, {56, 8, 0}, engine::Quat(1, 0, 0, 0)); return Vec2(56, 8); },
         true, true},
    };
  }
};

TEST_F(HazardsTest, SawsSitHalfIntoTheGroundTheyTouchAndFollowTheirNeighbours) {
  struct Case {
    const char* name;
    int x, y;
    float shift;
    bool big;
  };
  // Edits to the grid show in the built items only after UpdateItemsFromAtlas.
  game::VrelAtlas& grid = *scene.manager->Atlas();
  grid.SetAtlasItem(20, 2, ItemType::Ground);
  grid.SetAtlasItem(20, 3, ItemType::CircuralSaw);
  grid.SetAtlasItem(20, 4, ItemType::GroundWithTopSpikes);  // spiked ground counts as ground
  grid.SetAtlasItem(24, 3, ItemType::CircuralSaw);
  grid.SetAtlasItem(24, 4, ItemType::Jelly);  // jelly does not
  scene.manager->UpdateItemsFromAtlas();
  // Ground below pulls a small saw down by 1.05 and ground above pushes it up by the same amount.
  // With ground on both sides, as at (20, 3), it stays in the middle, and jelly above leaves it
  // there too.
  for (const Case& c : {Case{"on the floor", 2, 1, -1.05f, false}, Case{"under the ceiling", 4, 6, 1.05f, false},
                        Case{"in the air", 10, 4, 0, true}, Case{"between ground above and below", 20, 3, 0, false},
                        Case{"under jelly", 24, 3, 0, false}}) {
    SCOPED_TRACE(c.name);
    auto* saw = scene.At<game::CircularSaw>(c.x, c.y);
    ASSERT_TRUE(saw);
    EXPECT_EQ(saw->Type(), c.big ? ItemType::CircuralSawBig : ItemType::CircuralSaw);
    EXPECT_EQ(Vec2(saw->transform().position()), CellCentre(c.x, c.y) + Vec2(0, c.shift));
  }
  auto* big = scene.At<game::CircularSaw>(10, 4);
  // Only the cell below the saw changes, so the saw must react to a neighbour's edit while its own
  // cell stays the same.
  grid.SetAtlasItem(10, 3, ItemType::Ground);
  scene.manager->UpdateItemsFromAtlas();
  EXPECT_EQ(scene.At<game::CircularSaw>(10, 4), big) << "reused";
  EXPECT_EQ(Vec2(big->transform().position()), CellCentre(10, 4) - Vec2(0, 1.05f)) << "and moved onto its new ground";
}

// One blob at a time, as in a run: only the handler's current blob dies, and
// each death ends its own run. A dead blob is cleared away.
TEST_F(HazardsTest, EveryHazardKillsTheBlobItTouchesOnce) {
  for (const Hazard& h : Hazards()) {
    SCOPED_TRACE(h.name);
    // The previous pass ended its run with a death, so each hazard needs a new one.
    scene.StartRun();
    const int before = deaths;
    // The handle turns empty when the blob is destroyed, which allows the check below; a plain
    // pointer would dangle.
    const engine::Handle<game::CharacterMover> blob = scene.MortalBlob();
    scene.Put(*blob, h.place());
    t.StepSeconds(0.5);
    EXPECT_FALSE(blob) << "died";
    EXPECT_EQ(scene.handler->ActualCharacter(), nullptr);
    // The extra half second would show a second ending if one death were reported twice.
    t.StepSeconds(0.5);
    EXPECT_EQ(deaths - before, 1) << "one end of the run per death";
  }
}

TEST_F(HazardsTest, AHelmetOrTheMomentAfterItSavesTheBlobUnlessTheHazardIgnoresIt) {
  for (bool invincible : {false, true}) {
    SCOPED_TRACE(invincible ? "in the safe moment after a helmet save" : "wearing a helmet");
    for (const Hazard& h : Hazards()) {
      SCOPED_TRACE(h.name);
      scene.StartRun();
      const engine::Handle<game::CharacterMover> blob = scene.MortalBlob();
      // The safe moment would end by itself; here it is held for the test.
      (invincible ? blob->currentlyInvincible : blob->wearingHelmet) = true;
      scene.Put(*blob, h.place());
      t.StepSeconds(0.3);
      const bool spared = invincible ? h.sparesInvincible : h.sparesHelmet;
      EXPECT_EQ(static_cast<bool>(blob), spared);
      // A spared blob is still alive and has to be removed before the next hazard gets its own.
      if (blob) engine::Destroy(&blob->gameObject());
      t.Step();
    }
  }
}

TEST_F(HazardsTest, ASnappedBearTrapStaysShutAndHarmless) {
  GameObject* trap = engine::Resources::Instantiate(game::kBearTrapTemplate, {52, 2.1f, 0}, engine::Quat(1, 0, 0, 0));
  scene.StartRun();
  game::CharacterMover* saved = scene.MortalBlob();
  saved->wearingHelmet = true;
  scene.Put(*saved, {52, 2.6f});
  t.StepSeconds(0.2);
  EXPECT_FALSE(saved->isDead());
  EXPECT_TRUE(saved->currentlyInvincible) << "the helmet took the bite";
  EXPECT_TRUE(trap->GetComponent<game::BearTrap>()->isSnapped()) << "spent even though the helmet saved the blob";
  EXPECT_EQ(trap->GetComponent<engine::SpriteRenderer>()->sprite(), game::HazardSprites::BearTrapShut());
  // With its collider off the trap can no longer touch anything, which is what keeps the next blob
  // alive.
  EXPECT_FALSE(trap->GetComponent<engine::BoxCollider2D>()->enabled());
  engine::Destroy(&saved->gameObject());
  t.StepSeconds(1);
  // This blob gets no helmet, so only the shut trap explains its survival.
  game::CharacterMover* next = scene.MortalBlob();
  scene.Put(*next, {52, 2.6f});
  t.StepSeconds(0.3);
  EXPECT_FALSE(next->isDead());
  EXPECT_EQ(deaths, 0);
}

TEST_F(HazardsTest, AWheelTurnsByItsSpeedEachPhysicsStep) {
  GameObject* wheel = engine::Resources::Instantiate(game::kSpinningWheelTemplate, {56, 8, 0}, engine::Quat(1, 0, 0, 0));
  const float speed = wheel->GetComponent<game::WheelRotating>()->speed;
  t.StepSeconds(1);  // fifty steps of 0.02 s, give or take the first
  // The wheel turns by a fixed angle per physics step: at a speed of 2 it should stand at 100
  // degrees after fifty steps. The tolerance allows one step more or less, plus rounding.
  EXPECT_NEAR(wheel->transform().localEulerAngles().z, 50 * speed, speed + 0.01f);
}

// The base fixture has loaded the level by the time these members are initialised, so the eater
// can be found in it. The plant's position is noted before anything makes it grow.
struct BlobEaterTest : HazardsTest {
  game::SpikeBlobEater* eater = scene.At<game::SpikeBlobEater>(8, 1);
  GameObject* plant = eater->plant.Get();
  Vec3 inPot = plant->transform().localPosition();

  BlobEaterTest() {
    // Equal ends turn the random ranges into fixed times: a wait of 1 s with the warning in its
    // last 0.5 s, then 0.2 s of growth.
    eater->randomGrowDelay = {1, 1};
    eater->warnTime = 0.5f;
    eater->randomGrowTime = {0.2f, 0.2f};
  }
  float WarningAlpha() const { return eater->colorAble->color().a; }
  // Something dropping into the zone, a cell before the pot.
  void PassBy() { scene.DropBox({CellCentre(7, 3).x, 7}); }
};

TEST_F(BlobEaterTest, AnEntryWarnsThenThePlantGrowsOutAndKills) {
  EXPECT_FALSE(plant->activeSelf());
  EXPECT_EQ(WarningAlpha(), 0);
  // Where the jaws will be once the plant is out.
  const float jaws = plant->GetComponent<engine::CircleCollider2D>()->offset().y;
  // Without gravity the blob hangs where the jaws will end up. It counts as an entry at once, and
  // it is caught only when the plant comes out.
  const engine::Handle<game::CharacterMover> blob =
      scene.SpawnBlob(Vec2(plant->transform().position()) + Vec2(0, jaws + eater->growHeight), 0);
  t.Step();
  ASSERT_TRUE(eater->isGrowing());
  float brightest = 0;
  // With the step before the loop, 55 frames of 1/60 s make about 0.92 s, just short of the wait.
  // The warning is due at 0.5 s, around frame 30, so checking for silence up to frame 24 leaves a
  // small margin.
  for (int frame = 0; frame < 54; ++frame) {  // the wait of 1 s, less a few frames
    t.Step();
    // The warning blinks, so a single sample could fall in a dark moment. The maximum over all
    // frames does not depend on that.
    brightest = std::max(brightest, WarningAlpha());
    if (frame < 24) EXPECT_EQ(WarningAlpha(), 0) << "quiet until the last half second";
  }
  EXPECT_GT(brightest, 0.5f) << "the warning blinked";
  EXPECT_FALSE(plant->activeSelf());
  ASSERT_TRUE(blob);
  EXPECT_FALSE(blob->isDead());
  // Covers the rest of the wait and the 0.2 s of growth: about 1.42 s have passed by then, against
  // the 1.2 s needed.
  t.StepSeconds(0.5);
  EXPECT_TRUE(plant->activeSelf());
  EXPECT_EQ(WarningAlpha(), 0);
  EXPECT_NEAR(plant->transform().localPosition().y, inPot.y + eater->growHeight, 1e-4f);
  EXPECT_FALSE(eater->isGrowing());
  EXPECT_TRUE(eater->pS->IsAlive()) << "leaves fly";
  EXPECT_FALSE(blob) << "eaten";
  EXPECT_EQ(deaths, 1);
}

TEST_F(BlobEaterTest, ASecondEntryStartsTheWaitOver) {
  PassBy();
  t.StepSeconds(0.6);
  ASSERT_TRUE(eater->isGrowing());
  PassBy();
  // 1.3 s after the first drop the plant would be out if the first wait still ran, but the second
  // is at most 0.7 s old. The further second below brings it to 1.7 s, enough for the fall, the
  // wait and the growth.
  t.StepSeconds(0.7);  // past the first entry's wait
  EXPECT_FALSE(plant->activeSelf()) << "the second entry's wait runs";
  t.StepSeconds(1);
  EXPECT_TRUE(plant->activeSelf());
}

TEST_F(BlobEaterTest, ARestartPutsThePlantBackAndALandingOnThePotCountsNothing) {
  game::CharacterMover* blob = scene.SpawnBlob(CellCentre(8, 3), 1);
  t.StepSeconds(1);  // the blob falls onto the pot, inside the zone
  EXPECT_TRUE(eater->isReached());
  EXPECT_TRUE(eater->effectObject->activeSelf());
  // The pot notes that it was reached and shows its effect, yet the landing must not add to the
  // platform count.
  EXPECT_EQ(scene.state->ActualPlatforms, 0);
  engine::Destroy(&blob->gameObject());
  scene.manager->RestartLevel(false);
  EXPECT_FALSE(eater->isGrowing());
  EXPECT_FALSE(eater->isReached());
  EXPECT_FALSE(plant->activeSelf());
  EXPECT_EQ(plant->transform().localPosition(), inPot);
  EXPECT_EQ(WarningAlpha(), 0);
}

}  // namespace
