/*
 * Loads a prepared level into a headless test scene and checks how springs, growing platforms and
 * glass, standing or hanging, behave when bodies reach them, and how a gate reacts to a run
 * starting. A typical test loads the level in play or edit mode, fetches an item by its cell,
 * spawns a box or blob at its free end, steps the engine and reads back state. Steps are a
 * sixtieth of a second, so frame counts translate directly into time. Platform counts and run
 * endings live in the scene's shared state, which is why several tests check that the counter
 * stayed untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/gate_closing_on_game_start.h"
#include "game/items/glass_platform.h"
#include "game/items/item_scene.h"
#include "game/items/scale_up_platform.h"
#include "game/items/spring_sprites.h"
#include "game/items/target_spring.h"
#include "game/level/level_item_child.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::ItemType;
using game::SceneMode;
using item_testing::CellCentre;
using item_testing::CellCorner;
using item_testing::kCell;

// The order of the members matters. The scene is built from the engine, and the listener needs
// both the scene's state and the list it appends to. Destruction runs in reverse, so the
// connection goes before the list it writes into.
struct SpecialPlatformsTest : testing::Test {
  testing_support::TestEngine t;
  item_testing::ItemScene scene{t};
  std::vector<std::string> endings;
  engine::ScopedConnection ending =
      scene.state->OnGameEnding().Add([this](bool win) { endings.push_back(win ? "win" : "lose"); });

  Vec2 Position(engine::GameObject& o) const { return Vec2(o.transform().position()); }
};

TEST_F(SpecialPlatformsTest, EveryKindIsBuiltAtItsCellsAndOnlyTheGrowingPlatformsCount) {
  scene.Load("special_platforms", SceneMode::Play);
  struct Case {
    int x, y;
    ItemType type;
  };
  // A hanging item is looked up by its own cell, which for the two-cell platform is the lower one:
  // it sits at (2, 5) although it hangs from the top edge of row 6, at 7 * kCell.
  for (Case c : {Case{2, 5, ItemType::PlatformMoveUpInverse}, Case{7, 6, ItemType::GlassPlatformInverse},
                 Case{13, 6, ItemType::PlatformThrowUpInverse}, Case{4, 1, ItemType::PlatformThrowUp},
                 Case{10, 1, ItemType::PlatformMoveUp}, Case{12, 1, ItemType::GlassPlatform}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    game::LevelItem* item = scene.manager->BuiltItemAt(c.x, c.y);
    // Stops the test here on a missing item, because the next line dereferences it.
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Type(), c.type);
  }
  EXPECT_EQ(scene.manager->ActualLevel().numberOfPlatfroms, 2) << "springs and glass are no platforms";
}

// Both growing platforms are listed with their grown surface although they start one cell high, so
// their cases pass only if the box itself has set off the growth.
TEST_F(SpecialPlatformsTest, AFallingBodyComesToRestOnEverySolidKind) {
  scene.Load("special_platforms", SceneMode::Play);
  // Where each item's free end is; hanging ones are met by a body falling up.
  struct Case {
    const char* name;
    int x;
    float surface;
    // The sign gives the side of the free end: 1 for a body falling down onto a standing item, -1
    // for one falling up to a hanging item.
    float gravity;
  };
  const std::vector<Case> cases = {
      {"spring", 4, kCell + 1.045f, 1},
      {"growing platform, grown to its three cells", 10, kCell + 6.1f, 1},
      {"glass", 12, 2 * kCell, 1},
      {"hanging growing platform, grown to its two cells", 2, 7 * kCell - 4.0f, -1},
      {"hanging glass", 7, 6 * kCell, -1},
      {"hanging spring", 13, 7 * kCell - 1.045f, -1},
  };
  std::vector<engine::GameObject*> boxes;
  // The start is 2.5 units out from the surface on the free side, so a surface at height 10 gives
  // a start at 12.5 with gravity 1 and 7.5 with gravity -1. The boxes have separate columns, so
  // they can all fall during the same two seconds.
  for (const Case& c : cases) boxes.push_back(scene.DropBox({CellCentre(c.x, 0).x, c.surface + 2.5f * c.gravity}, c.gravity));
  t.StepSeconds(2);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Goes from the box's centre to the edge that touches the item, 0.4 away in the direction of
    // the fall. With gravity 1 and a centre at 10.4 the edge is at 10; with gravity -1 and a
    // centre at 9.6 it is also at 10.
    const float restingEdge = Position(*boxes[i]).y - 0.4f * cases[i].gravity;
    EXPECT_NEAR(restingEdge, cases[i].surface, 0.05f);
    // The position alone could be caught in passing, so the box must also have stopped.
    EXPECT_NEAR(boxes[i]->GetComponent<engine::Rigidbody2D>()->velocity().y, 0, 0.05f);
  }
}

TEST_F(SpecialPlatformsTest, TheStarRuleHoldsWhenTheBlobLandsOnEveryKind) {
  scene.Load("special_platforms", SceneMode::Play);
  // One blob after another meets each item from its free end, the hanging
  // ones under inverted gravity. A spring's trigger takes the blob before
  // its pad and throws it.
  struct Case {
    const char* name;
    int x;
    float gravity;
    bool throws;
  };
  for (const Case& c : {Case{"spring", 4, 1, true}, Case{"growing platform", 10, 1, false},
                        Case{"glass", 12, 1, false}, Case{"hanging growing platform", 2, -1, false},
                        Case{"hanging glass", 7, -1, false}, Case{"hanging spring", 13, -1, true}}) {
    SCOPED_TRACE(c.name);
    // Standing items are approached from five cells up and hanging ones from three cells up, which
    // leaves room to fall in either direction before the touch.
    game::CharacterMover* blob = scene.SpawnBlob({CellCentre(c.x, 0).x, (c.gravity > 0 ? 5 : 3) * kCell}, c.gravity);
    bool thrown = false;
    for (int frame = 0; frame < 120; ++frame) {
      t.Step();
      // Remembers a throw once it was seen. A flight takes about 30 of the 120 frames, so the
      // blob's flag is down again by the time the loop ends.
      thrown = thrown || blob->springing;
    }
    EXPECT_EQ(thrown, c.throws);
    // The blob is removed and a step run before the next one is spawned, so the cases do not meet
    // each other.
    engine::Destroy(&blob->gameObject());
    t.Step();
  }
  EXPECT_TRUE(scene.At<game::ScaleUpPlatform>(10, 1)->isReached());
  EXPECT_TRUE(scene.At<game::ScaleUpPlatform>(2, 5)->isReached());
  // Six blobs have landed by now, yet the count must equal the two growing platforms: touching
  // springs and glass adds nothing.
  EXPECT_EQ(scene.state->ActualPlatforms, scene.manager->ActualLevel().numberOfPlatfroms)
      << "three stars ask for exactly the level's platform total";
  EXPECT_TRUE(endings.empty());
}

TEST_F(SpecialPlatformsTest, TheSpringsTriggerHandsTheBlobItsSpringPointOncePerEntry) {
  scene.Load("special_platforms", SceneMode::Play);
  auto* spring = scene.At<game::TargetSpring>(4, 1);
  // The 0.3 offset is what makes the later check of x meaningful: with a tolerance of 0.05 the
  // spring's own centre would fail it, and only the blob's centre passes.
  game::CharacterMover* blob = scene.SpawnBlob({CellCentre(4, 1).x + 0.3f, kCell + 2.2f});
  // Stops at the very step that raises the flag, while the handler still holds the spring point
  // and the blob has not yet started its flight. The limit of 60 frames keeps a missed trigger
  // from looping on.
  for (int frame = 0; frame < 60 && !blob->springActivated; ++frame) t.Step();
  ASSERT_TRUE(blob->springActivated);
  ASSERT_TRUE(scene.handler->springPoint);
  EXPECT_EQ(scene.handler->springPoint->spring.Get(), spring);
  EXPECT_NEAR(scene.handler->springPoint->x, CellCentre(4, 1).x + 0.3f, 0.05f) << "the centre of the blob's body";
  // Taken before the blob's next step hands itself over: it stays, and lands on the pad.
  blob->springActivated = false;
  t.StepSeconds(0.5);
  EXPECT_FALSE(blob->springActivated) << "staying in the trigger is no new touch";
  EXPECT_FALSE(spring->isFlying());
  EXPECT_TRUE(spring->isReached()) << "a landing on the pad lights it";
  EXPECT_EQ(scene.state->ActualPlatforms, 0) << "and counts nothing";
}

TEST_F(SpecialPlatformsTest, AThrowFollowsItsArcToTheTargetInHalfASecond) {
  scene.Load("special_platforms", SceneMode::Play);
  auto* spring = scene.At<game::TargetSpring>(4, 1);
  // Put in the spring's trigger, the blob hands itself over on its next step.
  game::CharacterMover* blob = scene.SpawnBlob({CellCentre(4, 1).x, kCell + 1.6f});
  auto* body = blob->GetComponent<engine::Rigidbody2D>();
  Vec3 start = blob->transform().position();
  // The position is saved before each step, so after the loop it is the last one before the flight
  // began. That is the start of the line the arc is measured from; the spawn point would be
  // slightly off if the blob had already moved.
  for (int frame = 0; frame < 5 && !spring->isFlying(); ++frame) {
    start = blob->transform().position();
    t.Step();
  }
  ASSERT_TRUE(spring->isFlying());
  const Vec3 target = spring->FlightTarget(start.z);
  // The target is not the centre of the linked cell (9, 4) but a point one unit to its left and
  // one above it.
  EXPECT_EQ(target, Vec3(CellCentre(9, 4).x - 1, CellCentre(9, 4).y + 1, 0)) << "the linked cell";
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(blob->springing);
  EXPECT_FALSE(blob->springActivated) << "handed over";

  // Each frame the blob stands on the arc over its way along the line to the
  // target; the arc is highest halfway.
  const float arc = target.y - spring->transform().position().y + game::TargetSpring::kArcExtra;
  const double frameSeconds = 1.0 / 60;
  int frames = 0;
  float topLift = 0, topProgress = 0;
  for (; spring->isFlying() && frames < 60; ++frames) {
    const Vec3 at = blob->transform().position();
    // Progress is read from x, on which the arc has no influence. A target in another column than
    // the spring keeps the divisor from being zero.
    const float progress = (at.x - start.x) / (target.x - start.x);
    // What is left after taking away the straight line is the arc alone. Rising from 2 to 10, the
    // line is at 6 halfway, so a blob at 13 has a lift of 7.
    const float lift = at.y - glm::mix(start.y, target.y, progress);
    EXPECT_NEAR(lift, spring->springAnimationCurve.Evaluate(progress) * arc * game::TargetSpring::kArcLift, 0.01f)
        << "frame " << frames;
    if (lift > topLift) {
      topLift = lift;
      topProgress = progress;
    }
    t.Step(1, frameSeconds);
  }
  EXPECT_NEAR(topProgress, 0.5f, 0.05f) << "the top of the arc";
  EXPECT_NEAR(topLift, arc * game::TargetSpring::kArcLift, 0.05f);
  // Two frames of slack accept a flight of 28 to 32 frames.
  EXPECT_NEAR(frames * frameSeconds, 0.5, 2 * frameSeconds) << "over after half a second";
  EXPECT_NEAR(blob->transform().position().x, target.x, 0.01f);
  EXPECT_NEAR(blob->transform().position().y, target.y, 0.05f);
  // With the flight over, the body must be back under physics, or the blob would hang at the
  // target.
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(blob->springing);
}

TEST_F(SpecialPlatformsTest, FlightTargetsAndArcsFollowTheLinkTheVariantAndGravity) {
  scene.Load("special_platforms", SceneMode::Play);
  game::VrelAtlas& grid = *scene.manager->Atlas();
  grid.SetAtlasItem(20, 1, ItemType::PlatformThrowUp);  // no link: the cell to its right
  // Writing to the atlas changes the grid alone; the spring exists as an object once the items are
  // updated from it.
  scene.manager->UpdateItemsFromAtlas();
  t.Step();
  auto* unlinked = scene.At<game::TargetSpring>(20, 1);
  ASSERT_TRUE(unlinked);
  EXPECT_EQ(unlinked->FlightTarget(0), Vec3(CellCentre(21, 1).x - 1, CellCentre(21, 1).y + 1, 0));
  auto* hanging = scene.At<game::TargetSpring>(13, 6);
  // A hanging spring mirrors the vertical offset: one unit below the cell's centre instead of one
  // above.
  EXPECT_EQ(hanging->FlightTarget(0), Vec3(CellCentre(15, 3).x - 1, CellCentre(15, 3).y - 1, 0)) << "below the target";

  struct Case {
    const char* name;
    game::TargetSpring* spring;
    bool gravityInversed;
    float springLift;  // the spring raised so its target lies that far below it, or 0
    float expectedLiftSign;
  };
  for (const Case& c : {Case{"a standing spring throws upward", unlinked, false, 0, 1},
                        Case{"with gravity inverted a hanging spring throws downward", hanging, true, 0, -1},
                        Case{"a target 10 units down is reached on a straight line", unlinked, false, 10, 0}}) {
    SCOPED_TRACE(c.name);
    if (c.springLift > 0) {
      // The spring alone goes up; its target stays in its cell.
      engine::Transform& mark = c.spring->Child()->transform();
      // The mark is a child of the spring and would move along with it, taking the target up too.
      // Its world position is therefore saved before the move and put back after it.
      const Vec3 markAt = mark.position();
      Vec3 at = c.spring->transform().position();
      // Puts the spring 10 units above its target. The arc's height includes the target's height
      // relative to the spring, so a target far enough below leaves nothing of the arc.
      at.y = c.spring->FlightTarget(0).y + c.springLift;
      c.spring->transform().SetPosition(at);
      mark.SetPosition(markAt);
    }
    // Spawned without gravity and thrown by a direct call, so neither a fall nor the trigger has a
    // part in the path. The inverted flag is then set by hand on the next line.
    game::CharacterMover* blob = scene.SpawnBlob(Vec2(c.spring->transform().position()) + Vec2(0, 0.5f), 0);
    blob->gravityInversed = c.gravityInversed;
    const Vec3 start = blob->transform().position();
    const Vec3 target = c.spring->FlightTarget(start.z);
    c.spring->SpringCharToTarget(1, blob->gameObject());
    // Twelve steps are 0.2 seconds, about 40 percent of the flight, where the arc is still close
    // to its top.
    t.Step(12);
    const Vec3 now = blob->transform().position();
    const float along = (now.x - start.x) / (target.x - start.x);
    const float lineY = start.y + (target.y - start.y) * along;
    if (c.expectedLiftSign == 0) {
      EXPECT_NEAR(now.y, lineY, 0.01f);
    } else {
      // Multiplying by the sign lets one check serve both directions: a blob 3 units below the
      // line gives -3 * -1 = 3, which passes.
      EXPECT_GT((now.y - lineY) * c.expectedLiftSign, 2.0f);
    }
    // Brings the total to 32 steps, enough for the flight to end, so the unlinked spring is free
    // again when the third case uses it.
    t.Step(20);
    engine::Destroy(&blob->gameObject());
    t.Step();
  }
}

// Covers both ways to lose a flight midway: the passenger disappears, or the spring does. The same
// spring serves both, so the first flight must be fully cleared before the second can start.
TEST_F(SpecialPlatformsTest, AFlightCutShortLeavesNoBlobStuckInTheAir) {
  scene.Load("special_platforms", SceneMode::Play);
  auto* spring = scene.At<game::TargetSpring>(4, 1);
  game::CharacterMover* gone = scene.SpawnBlob({CellCentre(4, 1).x, 4 * kCell}, 0);
  spring->SpringCharToTarget(1, gone->gameObject());
  t.Step(5);
  engine::Destroy(&gone->gameObject());  // the blob died in the air
  t.Step(3);
  EXPECT_FALSE(spring->isFlying());

  game::CharacterMover* blob = scene.SpawnBlob({CellCentre(4, 1).x, 4 * kCell}, 0);
  spring->SpringCharToTarget(1, blob->gameObject());
  t.Step(5);
  spring->gameObject().SetActive(false);  // the spring went away under it
  // No step runs after the deactivation, so the spring has to release the blob while it is being
  // switched off and cannot leave that to a later update.
  EXPECT_FALSE(blob->GetComponent<engine::Rigidbody2D>()->isKinematic());
  EXPECT_FALSE(blob->springing);
}

TEST_F(SpecialPlatformsTest, TheEditorPreviewsEachThrowWithARedLine) {
  scene.Load("special_platforms", SceneMode::Edit);
  auto* spring = scene.At<game::TargetSpring>(4, 1);
  t.Step();
  auto* line = spring->gameObject().GetComponent<engine::LineRenderer>();
  ASSERT_TRUE(line);
  // Ends the test on a wrong count, since points are read by index below.
  ASSERT_EQ(line->positionCount(), game::TargetSpring::kPreviewPoints);
  const Vec3 from = spring->transform().position();
  const Vec3 to = spring->Child()->transform().position();
  EXPECT_NEAR(glm::distance(line->positions().front(), from), 0, 1e-4f);
  EXPECT_NEAR(line->positions().back().y, to.y, 1e-4f);
  // Point 10 is expected at the height of the midpoint plus three quarters of the arc. For a mark
  // 6 units above the spring that is 3 + 16 * 0.75 = 15 units above the spring.
  EXPECT_NEAR(line->positions()[10].y, (from.y + to.y) / 2 + (to.y - from.y + 10) * 0.75f, 1e-3f);
  EXPECT_EQ(line->colorGradient().Evaluate(0.5f), engine::Color(1, 0, 0, 1));

  // Switching the mode is followed by an update of the items and a step. The spring pointer from
  // edit mode is still used afterwards, so the object has to survive the switch.
  scene.state->SetSceneMode(SceneMode::Play);
  scene.manager->UpdateItemsFromAtlas();
  t.Step();
  EXPECT_FALSE(spring->gameObject().GetComponent<engine::LineRenderer>()) << "no preview in a run";
}

TEST_F(SpecialPlatformsTest, AGrowingPlatformWaitsOneCellHighGrowsOnceAndShrinksOnRestart) {
  scene.Load("special_platforms", SceneMode::Play);
  auto* platform = scene.At<game::ScaleUpPlatform>(10, 1);
  auto* body = platform->collider.Get();
  const float oneCell = body->size().y;
  EXPECT_EQ(platform->Height(), 1);
  EXPECT_EQ(platform->scaledHeight, 3);
  EXPECT_EQ(platform->renderer->size(), platform->spriteSize);

  scene.DropBox({CellCentre(10, 0).x, 12 * kCell / 2});
  t.StepSeconds(1.5);
  EXPECT_FALSE(platform->isGrowing());
  EXPECT_EQ(platform->Height(), 3);
  // Two cells are added for growing from one to three, and 0.2 is lost on the way, so the grown
  // body is not simply the one-cell body plus two cells.
  EXPECT_NEAR(body->size().y, oneCell - 0.2f + 2 * kCell, 1e-4f) << "grown bodies lack the static sizing's 0.2";
  const float grown = body->size().y;
  scene.DropBox({CellCentre(10, 0).x, 10 * kCell});
  t.StepSeconds(1.5);
  EXPECT_EQ(body->size().y, grown) << "a second entry changes nothing";

  scene.manager->RestartLevel(false);
  EXPECT_EQ(platform->Height(), 1);
  // Exact equality matters here: taking two cells off the grown body would leave it 0.2 short, so
  // the restart has to set the one-cell size afresh. No step runs in between, so the boxes still
  // lying there cannot set off new growth.
  EXPECT_EQ(body->size().y, oneCell);
  EXPECT_FALSE(platform->isReached());
}

TEST_F(SpecialPlatformsTest, InTheEditorAGrowingPlatformShowsItsFullHeightAndItsZoneKeepsItsSize) {
  scene.Load("special_platforms", SceneMode::Edit);
  auto* platform = scene.At<game::ScaleUpPlatform>(10, 1);
  EXPECT_EQ(platform->Height(), 3);
  EXPECT_NEAR(platform->renderer->size().y, platform->spriteSize.y + 2 * kCell, 1e-4f);
  // Remembered before the rebuilds, because a zone that was enlarged again on each rebuild would
  // show up as a different size after two edits.
  const Vec2 zone = platform->upTrigger->size();
  for (int edit = 0; edit < 2; ++edit) {
    scene.manager->Atlas()->SetAtlasItem(25, 3 + edit, ItemType::GlassPlatform);  // an unrelated edit rebuilds
    scene.manager->UpdateItemsFromAtlas();
  }
  EXPECT_EQ(scene.At<game::ScaleUpPlatform>(10, 1), platform) << "reused";
  EXPECT_EQ(platform->upTrigger->size(), zone);
}

TEST_F(SpecialPlatformsTest, GlassBreaksAtTheFirstTouchFromAnySideCountsNothingAndMendsOnRestart) {
  scene.Load("special_platforms", SceneMode::Play);
  struct Case {
    const char* name;
    int x, y;
    Vec2 from;
    float gravity;
  };
  // The third case uses the same glass as the first, so it also depends on the restart having
  // mended it. Its start is 1.7 units left of the cell's centre and 0.55 above it, level with the
  // glass in the upper part of the cell.
  const std::vector<Case> cases = {
      {"from above", 12, 1, CellCentre(12, 3), 1},
      {"from below, hanging", 7, 6, CellCentre(7, 3), -1},
      {"from the side", 12, 1, {CellCentre(12, 1).x - 1.7f, CellCentre(12, 1).y + 0.55f}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* glass = scene.At<game::GlassPlatform>(c.x, c.y);
    auto* pane = glass->glassRender.Get();
    // Weightless, it runs into the side.
    game::CharacterMover* blob = scene.SpawnBlob(c.from, c.gravity, 0.45f, c.gravity == 0 ? 4.0f : 0.0f);
    t.StepSeconds(2);
    EXPECT_EQ(glass->state(), game::galssStates::Damaged);
    EXPECT_FALSE(pane->gameObject().activeSelf());
    EXPECT_EQ(glass->renderer->sprite(), game::SpringSprites::GlassFrameBroken());
    EXPECT_TRUE(glass->GetComponent<engine::BoxCollider2D>()->isTrigger());
    if (c.gravity != 0) {
      // The sign again covers both directions: with gravity 1 a blob 2 units below the glass gives
      // 2, and with gravity -1 a blob 2 units above it gives -2 * -1 = 2. The weightless case is
      // left out, as nothing pulls it through.
      EXPECT_GT((Vec2(glass->transform().position()).y - Position(blob->gameObject()).y) * c.gravity, 0.5f)
          << "the blob fell through";
    }
    EXPECT_EQ(scene.state->ActualPlatforms, 0);
    engine::Destroy(&blob->gameObject());
    // The mended state is checked directly after the restart, before any step, so it must be
    // restored within the call.
    scene.manager->RestartLevel(false);
    EXPECT_EQ(glass->state(), game::galssStates::Normal);
    EXPECT_TRUE(pane->gameObject().activeSelf());
    EXPECT_EQ(glass->renderer->sprite(), game::SpringSprites::GlassFrame());
    EXPECT_FALSE(glass->GetComponent<engine::BoxCollider2D>()->isTrigger());
    t.Step();
  }
}

// Counts the calls and passes them on to the base, so the gate still closes while it is being
// counted.
struct CountingGate : game::GateClosingOnGameStart {
  void GameStart() override {
    ++calls;
    GateClosingOnGameStart::GameStart();
  }
  int calls = 0;
};

TEST_F(SpecialPlatformsTest, AGateHearsEachRunStartOnceHoweverOftenItWasEnabledAndNeverOnceGone) {
  engine::GameObject* o = engine::GameObject::Create("Gate");
  auto* picture = o->AddComponent<engine::SpriteRenderer>();
  auto* gate = o->AddComponent<CountingGate>();
  // A straight curve from 0 to 1 over one second makes the cutoff equal to the seconds elapsed,
  // which the expected values below rely on.
  gate->closingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // Enabling repeatedly would add up to several calls per start if disabling did not end the
  // earlier subscription. The object's own off and on below checks the same for activation.
  for (int again = 0; again < 2; ++again) {
    gate->SetEnabled(false);
    gate->SetEnabled(true);
  }
  o->SetActive(false);
  o->SetActive(true);
  scene.state->StartGame();
  EXPECT_EQ(gate->calls, 1);
  // Read without a step after the start, so this first value is set during the start itself.
  // Thirty steps later the cutoff is therefore 31/60 and not 30/60.
  const float first = picture->properties().GetFloat(game::GateClosingOnGameStart::kCutoff, -1);
  EXPECT_NEAR(first, 1.0f / 60, 1e-4f) << "the first value is one frame in";
  t.Step(30);
  EXPECT_NEAR(picture->properties().GetFloat(game::GateClosingOnGameStart::kCutoff), 31.0f / 60, 1e-3f);
  t.StepSeconds(1);
  EXPECT_EQ(picture->properties().GetFloat(game::GateClosingOnGameStart::kCutoff), 1) << "closed";

  gate->SetEnabled(false);
  scene.state->StartGame();
  EXPECT_EQ(gate->calls, 1) << "a disabled gate does not listen";
  // Listening again before it is destroyed, so the last start tests that destruction ends the
  // subscription, not that disabling does. The check is simply that the call gets through.
  gate->SetEnabled(true);
  engine::Destroy(o);
  t.Step();
  scene.state->StartGame();  // reaches no destroyed gate
}

}  // namespace
