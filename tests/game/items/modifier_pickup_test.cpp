/*
 * Drives the anti-gravity and jetpack pickups of the fixture level through their life: touching
 * one starts its effect and arms its beam, and crossing the beam ends the effect. Most tests load
 * the level, move a blob from cell to cell and let the fake clock run so that the triggers fire,
 * then read the blob, the pickup and the recorded jetpack events. Others call the trigger handlers
 * directly, measure the beams and connecting lines in edit mode, or sample the blinking
 * brightness. The last test needs no level and checks how pickup templates are registered and
 * looked up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shader.h"
#include "game/items/coin.h"
#include "game/items/game_play_modifier_pick_up.h"
#include "game/items/game_play_modifier_pick_up_child.h"
#include "game/items/pickup_level.h"
#include "game/items/pickup_templates.h"

namespace {

using engine::Vec2;
using game::GamePlayModifierPickUp;
using game::GamePlayModifierPickUpChild;
using pickup_testing::Cells;
using Types = GamePlayModifierPickUp::GamePlayModifierPickUpTypes;

// Positions that went through a parent's transform are equal to a rounding.
MATCHER_P(Near, expected, "") { return glm::distance(arg, expected) < 1e-4f; }

struct ModifierPickupTest : pickup_testing::PickupLevel {
  std::vector<std::string> events;
  // The base class constructor has already run when this initialiser does, so state is set.
  // Anti-gravity adds nothing to the list, which is why its test reads the blob instead.
  engine::ScopedConnection jetpack = state->OnJetPackPickUp().Add([this](bool on) { events.push_back(on ? "jetpack on" : "jetpack off"); });

  // Looks the pickup up anew on each call, so a test gets the item of the present level even after
  // a load or a rebuild.
  GamePlayModifierPickUp* AntiGravity() const { return ItemAt<GamePlayModifierPickUp>(Cells::kAntiGravity); }
  GamePlayModifierPickUp* JetPack() const { return ItemAt<GamePlayModifierPickUp>(Cells::kJetPack); }
  // Moves the blob into the cell and lets a few steps run.
  void Visit(game::CharacterMover* blob, Vec2 cell) {
    // The blob is placed directly in the cell and does not cross those in between, so a visit
    // touches only what is at or near the target.
    blob->transform().SetPosition(Centre(cell));
    t.StepSeconds(0.1);
  }
};

// Light speed has no cell code, so it cannot be stored in a level; the optional comes back empty
// instead of holding some default type.
TEST_F(ModifierPickupTest, EachPickupHasItsCodeAndLightSpeedHasNone) {
  EXPECT_EQ(GamePlayModifierPickUp::CodeOf(Types::AntiGravity), game::ItemType::PickupAntiGravity);
  EXPECT_EQ(GamePlayModifierPickUp::CodeOf(Types::JetPack), game::ItemType::PickupJetPack);
  EXPECT_EQ(GamePlayModifierPickUp::CodeOf(Types::LightSpeed), std::nullopt);
  Load(game::SceneMode::Play);
  ASSERT_TRUE(AntiGravity());
  ASSERT_TRUE(JetPack());
  EXPECT_EQ(JetPack()->Type(), game::ItemType::PickupJetPack);
}

TEST_F(ModifierPickupTest, ThePickupTurnsTheEffectOnAndItsBeamTurnsItOff) {
  Load(game::SceneMode::Play);
  GamePlayModifierPickUpChild* beam = JetPack()->Beam();
  ASSERT_TRUE(beam);
  EXPECT_FALSE(beam->isArmed()) << "hidden in play until the pickup is used";
  game::CharacterMover* blob = SpawnBlob(Centre(Cells::kBetween));
  // The beam is crossed before the pickup on purpose: an unarmed beam must not send an off event
  // for an effect that never began.
  Visit(blob, Cells::kJetPackBeam);
  EXPECT_TRUE(events.empty()) << "the beam of an unused pickup does nothing";
  Visit(blob, Cells::kJetPack);
  EXPECT_EQ(events, std::vector<std::string>{"jetpack on"});
  EXPECT_TRUE(blob->wearingJetpack);
  // Using the pickup shows in four places that have to agree: its active state, its tag, the
  // hidden activator object and the disabled collider. The last keeps it from being touched again.
  EXPECT_TRUE(JetPack()->activeState());
  EXPECT_TRUE(JetPack()->gameObject().CompareTag(GamePlayModifierPickUp::kActivatedTag));
  EXPECT_FALSE(JetPack()->activatorObject->activeSelf());
  EXPECT_FALSE(JetPack()->pickUpCollider->enabled());
  EXPECT_TRUE(beam->isArmed());
  Visit(blob, Cells::kJetPackBeam);
  EXPECT_EQ(events, (std::vector<std::string>{"jetpack on", "jetpack off"}));
  EXPECT_FALSE(blob->wearingJetpack);
  EXPECT_TRUE(beam->isArmed()) << "the beam stays armed";
  // Crossing again repeats the ending, which leaves a normal blob as it is.
  Visit(blob, Cells::kFree);
  // The stop in the free cell matters, because the beam counts a crossing once until the blob has
  // left it. The third event is therefore a second "jetpack off".
  Visit(blob, Cells::kJetPackBeam);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_FALSE(blob->wearingJetpack);
}

TEST_F(ModifierPickupTest, AntiGravityFlipsTheCurrentBlobAndFadesItsBrightnessWhenEnded) {
  Load(game::SceneMode::Play);
  game::CharacterMover* blob = SpawnBlob(Centre(Cells::kStart));
  Visit(blob, Cells::kAntiGravity);
  EXPECT_TRUE(blob->gravityInversed);
  // A known value above zero is set by hand, so that the zero read later can only come from the
  // fade and not from a blink that happened to be dark.
  AntiGravity()->brightnessValue = 0.8f;
  Visit(blob, Cells::kAntiGravityBeam);
  EXPECT_FALSE(blob->gravityInversed);
  t.StepSeconds(0.4);
  // The default of -1 tells a global that was never set from one that has faded to 0.
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat(GamePlayModifierPickUp::kBrightness, -1), 0.0f);
  EXPECT_FLOAT_EQ(AntiGravity()->brightnessValue, 0.0f);
}

// The handlers are called directly and no step is run after the blob is made, so the physics adds
// no contacts of its own and the order is exact. Each pair of enters stands for one blob whose two
// colliders arrive one after the other.
TEST_F(ModifierPickupTest, TwoCollidersOfTheBlobUseAndEndThePickupOnce) {
  Load(game::SceneMode::Play);
  game::CharacterMover* blob = SpawnBlob({0, 12, 0});
  auto colliders = blob->GetComponents<engine::Collider2D>();
  ASSERT_EQ(colliders.size(), 2u);
  GamePlayModifierPickUp* pickup = JetPack();
  engine::BehaviourCalls::OnTriggerEnter2D(*pickup, *colliders[0]);
  engine::BehaviourCalls::OnTriggerEnter2D(*pickup, *colliders[1]);
  GamePlayModifierPickUpChild* beam = pickup->Beam();
  engine::BehaviourCalls::OnTriggerEnter2D(*beam, *colliders[0]);
  engine::BehaviourCalls::OnTriggerEnter2D(*beam, *colliders[1]);
  EXPECT_EQ(events, (std::vector<std::string>{"jetpack on", "jetpack off"}));
  // Once both have left, the next crossing counts again.
  engine::BehaviourCalls::OnTriggerExit2D(*beam, *colliders[0]);
  engine::BehaviourCalls::OnTriggerExit2D(*beam, *colliders[1]);
  engine::BehaviourCalls::OnTriggerEnter2D(*beam, *colliders[1]);
  // Both colliders had to leave before this enter could count, which brings the events from two to
  // three.
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(ModifierPickupTest, AnotherBlobNeitherUsesNorEndsAPickup) {
  Load(game::SceneMode::Play);
  game::CharacterMover* current = SpawnBlob(Centre(Cells::kBetween));
  Visit(current, Cells::kJetPack);
  ASSERT_EQ(events.size(), 1u);
  // The first blob is destroyed and a step is run before the restart, so that only the stranger is
  // left to touch the items.
  engine::Destroy(&current->gameObject());
  t.Step();
  manager->RestartLevel(true);
  // Passing false keeps the handler from taking this blob as the current one; apart from that it
  // has the same tag and colliders, so nothing else can explain why the pickup ignores it.
  game::CharacterMover* stranger = SpawnBlob(Centre(Cells::kBetween), false);
  Visit(stranger, Cells::kJetPack);
  Visit(stranger, Cells::kJetPackBeam);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(JetPack()->activatorObject->activeSelf()) << "still waiting for the current blob";
}

TEST_F(ModifierPickupTest, ARestartShowsThePickupAndKeepsAUsedBeamArmed) {
  Load(game::SceneMode::Play);
  game::CharacterMover* blob = SpawnBlob(Centre(Cells::kBetween));
  Visit(blob, Cells::kJetPack);
  engine::Destroy(&blob->gameObject());
  t.Step();
  manager->RestartLevel(false);
  GamePlayModifierPickUp* pickup = JetPack();
  EXPECT_TRUE(pickup->activatorObject->activeSelf());
  EXPECT_TRUE(pickup->pickUpCollider->enabled());
  EXPECT_TRUE(pickup->Beam()->isArmed()) << "a continue that restored the jetpack can still end it";
  EXPECT_FALSE(AntiGravity()->Beam()->isArmed()) << "an unused pickup's beam stays hidden";
  // A new blob that comes back with the jetpack on loses it at the beam.
  blob = SpawnBlob(Centre(Cells::kFree));
  // Puts the jetpack on without touching the pickup, as a continue would, so the beam's armed
  // state has to have survived the restart for the next visit to end it.
  blob->JetPackPickedUp(true);
  Visit(blob, Cells::kJetPackBeam);
  EXPECT_FALSE(blob->wearingJetpack);
  Visit(blob, Cells::kJetPack);
  EXPECT_TRUE(blob->wearingJetpack) << "and the pickup works again";
}

// Heights are counted in cells from the bottom of the grid. The floor fills row 0, so both beams
// start at 1. The jetpack's stops under the block in row 5, making it 4 cells long with its middle
// at 3; the anti-gravity one passes the coin in row 4 and ends at 8, so it is 7 long with its
// middle at 4.5.
TEST_F(ModifierPickupTest, BeamsReachTheNearestSolidAboveAndBelowPastTriggers) {
  Load(game::SceneMode::Edit);
  struct Case {
    const char* name;
    GamePlayModifierPickUp* pickup;
    float bottom, top;
  };
  const float cell = game::LevelManager::GRID_SIZE;
  for (const Case& c : {Case{"jetpack, under the block", JetPack(), 1 * cell, 5 * cell},
                        Case{"anti-gravity, through a coin to the grid's top", AntiGravity(), 1 * cell, 8 * cell}}) {
    SCOPED_TRACE(c.name);
    GamePlayModifierPickUpChild* beam = c.pickup->Beam();
    const float y = beam->transform().position().y;
    EXPECT_NEAR(beam->top->transform().position().y, c.top, 1e-3);
    EXPECT_NEAR(beam->bottom->transform().position().y, c.bottom, 1e-3);
    EXPECT_NEAR(beam->collider->size().y, c.top - c.bottom, 1e-3);
    // The offset is relative to the beam's own position near the floor, so the middle of the span
    // has the beam's y taken off.
    EXPECT_NEAR(beam->collider->offset().y, (c.top + c.bottom) / 2 - y, 1e-3);
    // The visual is larger than the collider by its border at both ends, hence twice the border.
    EXPECT_NEAR(beam->visualEffects[0].renderer->size().y, c.top - c.bottom + 2 * beam->visualEffects[0].border, 1e-3);
    const engine::Rect area = *beam->VisualArea();
    EXPECT_NEAR(area.yMin(), c.bottom, 1e-3);
    EXPECT_NEAR(area.yMax(), c.top, 1e-3);
  }
  // With nothing below (the floor taken away), the beam reaches down to the ground line.
  manager->Atlas()->FillAtlasRect(0, 0, 32, 1, game::ItemType::Null);
  // The atlas edit alone moves nothing; the beam is measured again only once the items have been
  // updated from it.
  manager->UpdateItemsFromAtlas();
  EXPECT_NEAR(JetPack()->Beam()->bottom->transform().position().y, 0, 1e-3);
}

TEST_F(ModifierPickupTest, TheEditorShowsEveryBeamJoinedToItsPickupByARedLine) {
  Load(game::SceneMode::Edit);
  for (GamePlayModifierPickUp* pickup : {AntiGravity(), JetPack()}) {
    EXPECT_TRUE(pickup->Beam()->isArmed());
    engine::LineRenderer* line = pickup->line.Get();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->sortingOrder(), 100);
    EXPECT_EQ(line->colorGradient().Evaluate(0), engine::Color(1, 0, 0));
    ASSERT_EQ(line->positions().size(), 2u);
    EXPECT_THAT(line->positions()[0], Near(pickup->transform().position()));
    EXPECT_THAT(line->positions()[1], Near(pickup->Beam()->transform().position()));
  }
  // Moving the pickup keeps its beam on its own cell, and the line follows.
  GamePlayModifierPickUp* pickup = JetPack();
  // The pickup goes from (5, 1) to (6, 3). The link in the atlas has to move to the new anchor and
  // still point at column 9, otherwise the beam would be lost at the next build.
  pickup->SetPosition(6, 3);
  // The line is read only after a step, which gives it time to follow the pickup.
  t.Step();
  EXPECT_THAT(pickup->Beam()->transform().position(), Near(Centre(Cells::kJetPackBeam)));
  EXPECT_THAT(pickup->line->positions().front(), Near(Centre({6, 3})));
  EXPECT_EQ(manager->Atlas()->GetLinkedAtlasPosition(6, 3)->x, Cells::kJetPackBeam.x);

  Load(game::SceneMode::Play);
  EXPECT_FALSE(JetPack()->line);
  EXPECT_FALSE(JetPack()->Beam()->isArmed());
}

TEST_F(ModifierPickupTest, TheBlinkQuickensAsTheBlobRunsAwayAndStopsWithoutABlob) {
  Load(game::SceneMode::Play);
  game::CharacterMover* blob = SpawnBlob(Centre(Cells::kJetPack));
  t.StepSeconds(0.1);
  JetPack()->Notify();
  std::vector<float> seen;
  // Sixty samples are taken because a single one could fall anywhere in a blink. Going above 0.5
  // and below 0.3 within them shows that the brightness really swings.
  for (int i = 0; i < 60; ++i) {
    t.Step();
    seen.push_back(JetPack()->brightnessValue);
  }
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.5f);
  EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 0.3f);
  engine::Destroy(&blob->gameObject());
  // The handler's pointer is cleared by hand before the next step, so that nothing reads the
  // destroyed blob through it.
  handler->actualCharacter = nullptr;
  t.StepSeconds(0.5);
  const float stopped = JetPack()->brightnessValue;
  t.StepSeconds(0.5);
  // An exact comparison is right here: with no blob the value must not be written again, so even a
  // tiny change means the blink still runs.
  EXPECT_EQ(JetPack()->brightnessValue, stopped);
}

TEST(PickupTemplatesTest, APickupWithoutACellCodeIsLeftOutAndTheRestBuilds) {
  testing_support::TestEngine t;
  using Kind = game::PickupTemplate::Kind;
  // A refused template returns false, logs the reason and registers nothing, which the lookup by
  // path confirms.
  EXPECT_FALSE(game::RegisterPickupTemplate({"PickupVial7", Kind::Vial, 7}));
  EXPECT_FALSE(game::RegisterPickupTemplate({"PickupLightSpeed", Kind::Modifier, 0, Types::LightSpeed}));
  EXPECT_TRUE(t.LogContains("'PickupVial7' is a vial of id 7"));
  EXPECT_TRUE(t.LogContains("'PickupLightSpeed' is a light-speed pickup"));
  EXPECT_FALSE(engine::Resources::HasTemplate(game::ItemTemplatePath("PickupVial7")));
  game::RegisterItemTemplates();
  auto catalogue = game::LevelItemCatalogue();
  game::GroupItem stray;
  stray.name = "PickupVial7";
  stray.type = game::ItemType::PickupVial4;
  stray.ElemTemplate = game::ItemTemplatePath("PickupVial7");
  // The stray entry goes in front and borrows the code of vial 4, whose real entry comes later. A
  // catalogue that kept it would find the missing template first, so the PickupVial4 check below
  // shows that it was dropped.
  catalogue.front().items.insert(catalogue.front().items.begin(), stray);
  game::ItemCatalogue registered;
  registered.Register(std::move(catalogue));
  EXPECT_TRUE(t.LogContains("Items/PickupVial7"));
  for (game::ItemType type : {game::ItemType::PickupAntiGravity, game::ItemType::PickupJetPack,
                              game::ItemType::PickupCoin, game::ItemType::PickupVial0, game::ItemType::PickupVial4,
                              game::ItemType::RecipeSnippet, game::ItemType::Blueprint}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto path = registered.GetLevelItemTemplate(type);
    ASSERT_TRUE(path);
    // A path alone proves little, so the object is built and its item asked for its type, which
    // catches a template registered under the wrong code.
    engine::GameObject* object = engine::Resources::Instantiate(*path);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetComponent<game::LevelItem>()->Type(), type);
  }
}

}  // namespace
