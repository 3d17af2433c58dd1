/*
 * Drives a two-state switch and a multi-state toggle button with taps and with calls from code.
 * Taps go through the engine's input to a rectangle on the canvas, then the control changes state,
 * shows the matching objects and raises its event. Changes made from code update the objects too
 * but raise nothing. Events are collected as strings in `calls`, so a single comparison checks
 * their number, order and content. Controls put together by hand are filled in under a BuildScope,
 * so that they start with all their fields set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/switch.h"
#include "game/foundation/toggle_button.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::Vec2;
using game::Switch;
using game::ToggleButton;
using testing_support::CallList;
namespace ui = engine::ui;

namespace {

testing_support::TestEngine::Options FullHd() {
  testing_support::TestEngine::Options o;
  o.width = 1920;
  o.height = 1080;
  return o;
}

class SwitchAndToggleTest : public ::testing::Test {
 protected:
  // Must stay the first member: members are built in order, and the canvas in the next one needs a
  // running engine.
  testing_support::TestEngine t{FullHd()};
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  CallList calls;

  // Taps the middle of the rectangle, so the target needs a real size and something on it that
  // receives taps.
  void TapOn(const ui::RectTransform& rt) { t.Tap(rt.worldRect().center()); }
  engine::GameObject* Graphic(const std::string& name, ui::RectTransform& parent) {
    return &ui::RectTransform::Create(name, &parent)->gameObject();
  }
};

TEST_F(SwitchAndToggleTest, ASwitchClickedTwiceRaisesItsEventTwiceOnThenOff) {
  Switch* sw = Switch::Build(*root, Vec2(160, 80), false);
  // The listener reads OnObject inside the callback, so the expected strings also prove that the
  // objects are switched before the event goes out. The connection unsubscribes when it leaves
  // scope.
  engine::ScopedConnection clicked = sw->onSwitchClicked().Add([this](Switch& s) {
    calls.push_back(std::string(s.isOn() ? "on" : "off") + (s.OnObject->activeSelf() ? "+OnObject" : "+OffObject"));
  });
  t.Step();
  EXPECT_FALSE(sw->OnObject->activeSelf());
  EXPECT_TRUE(sw->OffObject->activeSelf());
  auto& rt = *ui::RectTransform::Of(sw->gameObject());
  TapOn(rt);
  TapOn(rt);
  EXPECT_EQ(calls, (CallList{"on+OnObject", "off+OffObject"}));
}

TEST_F(SwitchAndToggleTest, WritingASwitchFromCodeShowsItsObjectsAndRaisesNothing) {
  Switch* sw = Switch::Build(*root, Vec2(160, 80), false);
  engine::ScopedConnection clicked = sw->onSwitchClicked().Add([this](Switch&) { calls.push_back("clicked"); });
  sw->SetIsOn(true);
  EXPECT_TRUE(sw->isOn());
  // The objects follow within the call; no frame is stepped before this check.
  EXPECT_TRUE(sw->OnObject->activeSelf());
  EXPECT_FALSE(sw->OffObject->activeSelf());
  sw->SetIsOn(false);
  EXPECT_TRUE(sw->OffObject->activeSelf());
  EXPECT_TRUE(calls.empty());
}

TEST_F(SwitchAndToggleTest, ASwitchShowsItsStartStateWhenCreated) {
  engine::GameObject* on = nullptr;
  Switch* sw = nullptr;
  {
    // Holds back the switch's start until the block closes, so that it sees OnObject and _isActive
    // as set below.
    engine::BuildScope build;
    ui::RectTransform* rt = ui::RectTransform::Create("S", root);
    on = Graphic("On", *rt);
    sw = rt->gameObject().AddComponent<Switch>();
    sw->OnObject = on;  // no off object: only the on object follows
    sw->_isActive = false;
  }
  // The start state is applied as the scope ends, without a frame step, and the missing off object
  // is tolerated.
  EXPECT_FALSE(on->activeSelf());
  sw->SetIsOn(true);
  EXPECT_TRUE(on->activeSelf());
}

// A toggle of three states, each shown by one object, and one deactivated
// object; built as a template would be.
class ToggleButtonTest : public SwitchAndToggleTest {
 protected:
  ui::RectTransform* rt = ui::RectTransform::Create("Toggle", root);
  std::vector<engine::GameObject*> shown;
  engine::GameObject* off = nullptr;
  ToggleButton* toggle = nullptr;

  // The scope lasts to the end of the method, so the toggle starts only once its states,
  // deactivated objects and callback are in place. Call this once per test, because `shown` and
  // the states are appended to.
  void Make(int startState) {
    rt->SetSizeDelta(Vec2(200, 100));
    rt->gameObject().AddComponent<ui::Image>();  // takes the taps
    engine::BuildScope build;
    toggle = rt->gameObject().AddComponent<ToggleButton>();
    toggle->numberOfStates = 3;
    toggle->startState = startState;
    for (int i = 0; i < 3; ++i) {
      shown.push_back(Graphic("state" + std::to_string(i), *rt));
      toggle->states.push_back({{shown.back()}});
    }
    off = Graphic("deactivated", *rt);
    toggle->deactivated = {{off}};
    toggle->onToggle = [this](int state) { calls.push_back("toggle " + std::to_string(state)); };
  }
  // One digit per state object in order, 1 for active, so "010" means only state 1 is shown;
  // "+off" is added while the deactivated object is visible.
  std::string Shown() const {
    std::string out;
    for (auto* s : shown) out += s->activeSelf() ? "1" : "0";
    return out + (off->activeSelf() ? "+off" : "");
  }
};

TEST_F(ToggleButtonTest, ClicksCycleThroughTheStatesAndWrapToZero) {
  Make(2);
  t.Step();
  EXPECT_EQ(Shown(), "001");
  TapOn(*rt);
  // From start state 2 the next is (2 + 1) % 3 = 0. Being the only entry, it also shows that
  // starting up raised no event.
  EXPECT_EQ(calls, CallList{"toggle 0"});
  EXPECT_EQ(Shown(), "100");
  TapOn(*rt);
  engine::ui::BaseEventData submit;
  // Submitting takes the same path as a tap: the state moves from 1 to 2 and the callback runs.
  toggle->OnSubmit(submit);
  EXPECT_EQ(calls, (CallList{"toggle 0", "toggle 1", "toggle 2"}));
  EXPECT_EQ(Shown(), "001");
}

TEST_F(ToggleButtonTest, ANonInteractableToggleShowsOnlyItsDeactivatedObjectsAndIgnoresClicks) {
  Make(1);
  t.Step();
  toggle->SetInteractable(false);
  EXPECT_EQ(Shown(), "000+off");
  TapOn(*rt);
  EXPECT_TRUE(calls.empty());
  // The state survives being disabled, which is how enabling the toggle brings back "010" without
  // anyone setting it again.
  EXPECT_EQ(toggle->currentState(), 1);
  toggle->SetInteractable(true);
  EXPECT_EQ(Shown(), "010");
}

TEST_F(ToggleButtonTest, InitializeBeforeTheFirstFrameKeepsItsStateAndRaisesNothing) {
  Make(0);
  // The call has to overwrite the start state too; otherwise the first frame would put the toggle
  // back to 0.
  toggle->Initialize(2);
  t.Step();  // the first frame initialises from the start state, now 2
  EXPECT_EQ(toggle->currentState(), 2);
  EXPECT_EQ(Shown(), "001");
  EXPECT_TRUE(calls.empty());
  toggle->SetInteractable(false);
  toggle->Initialize(1);
  // Initialize also makes a disabled toggle interactable again, so a caller who wants it disabled
  // must do that afterwards.
  EXPECT_TRUE(toggle->interactable());
  EXPECT_EQ(Shown(), "010");
}

}  // namespace
