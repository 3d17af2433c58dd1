/*
 * Checks when the badges of active boosts show up and go away. The fixture builds a game state, a
 * character handler and the panel on a canvas, then steps the engine once. Jetpack and light speed
 * are driven by calls on the game state and take effect at once; anti-gravity is read from the
 * flag of the handler's current blob, so that test steps a frame before it looks. A badge goes in
 * two phases: its animator flag is raised first, and the object is switched off about a second
 * later.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/localization_manager.h"
#include "game/level/game_state_controller.h"
#include "game/run/boost_indicator_panel.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "support/test_engine.h"

namespace {

using game::BoostIndicatorPanel;

struct BoostIndicatorFixture : testing::Test {
  testing_support::TestEngine t;
  game::GameStateController* state = nullptr;
  game::CharacterHandler* handler = nullptr;
  BoostIndicatorPanel* panel = nullptr;

  BoostIndicatorFixture() {
    game::LocalizationManager::RegisterTemplate();
    state = engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
    handler = engine::GameObject::Create("CharacterHandler")->AddComponent<game::CharacterHandler>();
    engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");
    panel = BoostIndicatorPanel::Build(canvas->rectTransform());
    t.Step();
  }
  static bool Shown(const engine::Handle<engine::GameObject>& badge) { return badge->activeSelf(); }
  // A badge on its way out is still active, so this flag on its Animator is what tells it from one
  // that simply shows.
  static bool Disappearing(const engine::Handle<engine::GameObject>& badge) {
    return badge->GetComponent<engine::Animator>()->GetBool(BoostIndicatorPanel::kDisappear);
  }
  // A blob the handler runs, standing still out of the way.
  game::CharacterMover* Blob() {
    auto* blob = engine::GameObject::Create("Blob")->AddComponent<game::CharacterMover>();
    blob->SetEnabled(false);  // only its gravity flag is read
    handler->SetActualCharacter(blob);
    return blob;
  }
};

TEST_F(BoostIndicatorFixture, AllBadgesStartHidden) {
  EXPECT_FALSE(Shown(panel->antiGravityPanel));
  EXPECT_FALSE(Shown(panel->jetPackPAnel));
  EXPECT_FALSE(Shown(panel->speedPanel));
}

TEST_F(BoostIndicatorFixture, AJetpackShowsItsBadgeWhichDisappearsForASecondWhenItEnds) {
  state->JetPackPickUp(true);
  EXPECT_TRUE(Shown(panel->jetPackPAnel));
  EXPECT_FALSE(Shown(panel->speedPanel));
  t.StepSeconds(2);
  state->JetPackPickUp(false);
  EXPECT_TRUE(Disappearing(panel->jetPackPAnel));
  // Stepping 0.9 and then 0.2 seconds puts the two looks at 0.9 and 1.1, one on each side of the
  // second.
  t.StepSeconds(0.9);
  EXPECT_TRUE(Shown(panel->jetPackPAnel));
  t.StepSeconds(0.2);
  EXPECT_FALSE(Shown(panel->jetPackPAnel));
  EXPECT_FALSE(Disappearing(panel->jetPackPAnel));
}

TEST_F(BoostIndicatorFixture, ABoostBackWithinTheSecondKeepsItsBadge) {
  state->LightSpeedPickUp(true);
  state->LightSpeedPickUp(false);
  t.StepSeconds(0.5);
  state->LightSpeedPickUp(true);
  EXPECT_FALSE(Disappearing(panel->speedPanel));
  // This step ends 2 seconds after the boost did; a countdown left running would have hidden the
  // badge at 1.
  t.StepSeconds(1.5);
  EXPECT_TRUE(Shown(panel->speedPanel));
  state->LightSpeedPickUp(false);
  t.StepSeconds(1.1);
  EXPECT_FALSE(Shown(panel->speedPanel));
}

TEST_F(BoostIndicatorFixture, AntiGravityFollowsTheBlobAndKeepsItsStateWhileNoneRuns) {
  game::CharacterMover* blob = Blob();
  t.Step();
  blob->gravityInversed = true;
  t.Step();
  EXPECT_TRUE(Shown(panel->antiGravityPanel));
  handler->SetActualCharacter(nullptr);
  t.StepSeconds(2);
  EXPECT_TRUE(Shown(panel->antiGravityPanel));
  EXPECT_FALSE(Disappearing(panel->antiGravityPanel));
  // The new blob's gravity flag is down, and that sets off the disappearing; having no blob did
  // not.
  Blob();
  t.Step();
  EXPECT_TRUE(Disappearing(panel->antiGravityPanel));
  t.StepSeconds(1.1);
  EXPECT_FALSE(Shown(panel->antiGravityPanel));
}

}  // namespace
