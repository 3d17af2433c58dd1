#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/run/input_manager.h"
#include "game/run/run_fixture.h"
#include "game/run/tap_indicator.h"
#include "game/run/ui_canvas_manager.h"

using engine::GameObject;
using game::CharacterMover;
using run_testing::RunFixture;

namespace {

// The in-level tutorial closes the gate while it explains: a touch then is
// no jump, held or tapped; once the gate opens the next touch jumps.
TEST(InputGateTest, TheBlobJumpsOnlyWhileTheGateIsOpen) {
  RunFixture run;
  run.Floor();
  auto* gate = GameObject::Create("InputManager")->AddComponent<game::InputManager>();
  CharacterMover* blob = run.StartRun();
  run.Steps(30);
  gate->inputEnabled = false;
  RunFixture::Press();
  run.Steps(1);
  RunFixture::Release();
  run.Steps(1);
  RunFixture::Press();
  run.Steps(40);
  EXPECT_FALSE(blob->jumped) << "a tap and a hold behind the closed gate";
  EXPECT_EQ(blob->inputRecord().ToText(), "");
  RunFixture::Release();
  run.Steps(1);
  gate->inputEnabled = true;
  RunFixture::Press();
  run.Steps(1);
  EXPECT_TRUE(blob->jumped);
  RunFixture::Release();
  run.Steps(1);
}

TEST(InputGateTest, WithoutAGateTouchesCount) {
  testing_support::TestEngine t;
  EXPECT_TRUE(game::InputManager::IsInputEnabled());
  auto* gate = GameObject::Create("InputManager")->AddComponent<game::InputManager>();
  gate->inputEnabled = false;
  EXPECT_FALSE(game::InputManager::IsInputEnabled());
}

// The run's canvas gives way to the won or the lost one at the end of a run.
TEST(UICanvasManagerTest, TheRunsCanvasGivesWayToTheWonOrTheLostOne) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win);
    RunFixture run;
    GameObject* canvases[3] = {GameObject::Create("Ui"), GameObject::Create("Win"), GameObject::Create("Lose")};
    canvases[1]->SetActive(true);
    auto* manager = GameObject::Create("Canvases")->AddComponent<game::UICanvasManager>();
    manager->uiCanvas = canvases[0];
    manager->winCanvas = canvases[1];
    manager->loseCanvas = canvases[2];
    run.Steps(1);
    EXPECT_EQ(std::vector<bool>({canvases[0]->activeSelf(), canvases[1]->activeSelf(), canvases[2]->activeSelf()}),
              std::vector<bool>({true, false, false}));
    run.StartRun();
    run.state->EndGame(win);
    EXPECT_EQ(std::vector<bool>({canvases[0]->activeSelf(), canvases[1]->activeSelf(), canvases[2]->activeSelf()}),
              std::vector<bool>({false, win, !win}));
  }
}

// At or below the critical amount the read-out blinks between red and its
// own colour, once per period; above it, it keeps its colour.
TEST(IngameEnergyDisplayTest, BlinksRedAtTheCriticalAmountOnly) {
  testing_support::TestEngine t;
  engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");
  const engine::Color own = engine::Color::FromHex(0x3A7BD5);
  engine::ui::Text* text = engine::ui::DefaultControls::CreateText(canvas->rectTransform(), "", 40, own);
  auto* display = GameObject::Create("Energy")->AddComponent<game::IngameEnergyDisplay>();
  display->displayText = text;
  display->colorChangeFrequency = 0.5f;
  display->SetEnergyLevel(5);
  EXPECT_EQ(text->text(), "5");
  t.StepSeconds(1.2);
  EXPECT_EQ(text->color(), own);
  display->SetEnergyLevel(2);
  // Between the blinks, which come every half second.
  t.StepSeconds(0.25);
  std::vector<bool> red;
  for (int i = 0; i < 4; ++i) {
    t.StepSeconds(0.5);
    red.push_back(text->color() != own);
  }
  EXPECT_EQ(red, std::vector<bool>({true, false, true, false}));
}

struct Ripples {
  testing_support::TestEngine t;
  engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");

  game::TapIndicator* Make() {
    engine::ui::RectTransform* root = engine::ui::RectTransform::Create("Ripple", &canvas->rectTransform());
    engine::ui::DefaultControls::CreateImage(*root, engine::Vec2(200));
    return root->gameObject().AddComponent<game::TapIndicator>();
  }
};

// Each ripple draws with a material of its own; a tap sets its waves, keeps
// it busy for two seconds, and a hidden ripple is gone.
TEST(TapIndicatorTest, ARippleHasItsOwnMaterialATapBusiesItAndHiddenItGoes) {
  Ripples r;
  game::TapIndicator* a = r.Make();
  game::TapIndicator* b = r.Make();
  ASSERT_TRUE(a->mat() && b->mat());
  EXPECT_NE(a->mat(), b->mat());
  a->Tap();
  const float waves = a->mat()->GetFloat(game::TapIndicator::waveNumbersPropertyName);
  EXPECT_GE(waves, 3);
  EXPECT_LE(waves, 7);
  EXPECT_EQ(b->mat()->GetFloat(game::TapIndicator::waveNumbersPropertyName, -1), -1) << "b's material is untouched";
  EXPECT_TRUE(a->currentlyTapping());
  r.t.StepSeconds(1.9);
  EXPECT_TRUE(a->currentlyTapping());
  r.t.StepSeconds(0.2);
  EXPECT_FALSE(a->currentlyTapping());
  engine::Handle<GameObject> gone = &b->gameObject();
  b->gameObject().SetActive(false);
  r.t.Step();
  EXPECT_FALSE(gone);
}

}  // namespace
