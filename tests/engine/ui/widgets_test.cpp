/*
 * Drives the ready-made controls with simulated pointer, wheel and key input and checks their
 * state and the callbacks they send. The fixture starts an engine with one canvas; a test places
 * controls at known canvas positions, connects callbacks that append short strings to a shared
 * list, steps frames and compares the whole list in order. Comparing the whole list also catches
 * events that should not have happened. Input takes effect as frames are stepped, so the steps
 * between an action and its check matter.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "support/recorder.h"
#include "ui_fixture.h"

using engine::Vec2;
using testing_support::CallList;
using namespace ui_test;

namespace {

// Member order matters here. The engine comes first because creating the canvas needs it running,
// and root refers to the canvas created just before it. Screen and canvas share the same units in
// these tests, so a control placed at (100, 100) is tapped at those same numbers.
class WidgetsTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t{Screen(1920, 1080)};
  ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("Canvas", 0, 0);
  ui::RectTransform& root = canvas->rectTransform();
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();
  // Holds the connections for the length of a test. Declared last, it is destroyed first, so
  // callbacks are dropped while the engine and the call list still exist.
  std::vector<engine::ScopedConnection> heard;

  // Places a control's rectangle with its lower-left corner at `min`.
  template <class T>
  T* At(T* control, Vec2 min) {
    // Unlike a top-left layout, y grows upward here, matching the pointer coordinates. The control
    // is returned so that creation and placement fit in one expression.
    auto* rt = control->gameObject().template GetComponent<ui::RectTransform>();
    rt->SetAnchors(Vec2(0), Vec2(0));
    rt->SetPivot(Vec2(0));
    rt->SetAnchoredPosition(min);
    return control;
  }
  // Steps a frame after the press, after each move and after the release, so the event system sees
  // separate events. Moves are evenly spaced: from y 450 to 150 in 6 steps gives 400, 350, 300,
  // 250, 200 and 150. The last move already reaches `to`, so the release adds no distance.
  void Drag(Vec2 from, Vec2 to, int steps) {
    Press(from);
    t.Step();
    for (int i = 1; i <= steps; ++i) {
      MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
      t.Step();
    }
    Release(to);
    t.Step();
  }
};

// The ready-made controls take their colours from the style set at start-up;
// a colour passed in wins.
TEST_F(WidgetsTest, ControlsAreDrawnInTheStyleSetAtStartUp) {
  // The five replaced colours all differ, so a control that picks the wrong one of them cannot
  // pass by luck.
  ui::ControlStyle style;
  style.panel = engine::Color(0.1f, 0.2f, 0.3f);
  style.primary = engine::Color(0.4f, 0.5f, 0.6f);
  style.positive = engine::Color(0.9f, 0.1f, 0.2f);
  style.text = engine::Color(0.7f, 0.8f, 0.9f);
  style.lightText = engine::Color(0.3f, 0.3f, 0.1f);
  // Has to precede the creation of the controls below, since they take their colours from the
  // style in force when they are made.
  ui::DefaultControls::SetStyle(style);
  ui::Button* button = ui::DefaultControls::CreateButton(root, "Go");
  ui::Toggle* toggle = ui::DefaultControls::CreateToggle(root, "On");
  const engine::Color red(1, 0, 0);
  struct Case {
    const char* what;
    engine::Color drawn, expected;
  } cases[] = {
      {"panel", ui::DefaultControls::CreatePanel(root)->color(), style.panel},
      {"text", ui::DefaultControls::CreateText(root, "a")->color(), style.text},
      {"button face", button->targetGraphic->color(), style.primary},
      {"button label", button->GetComponentInChildren<ui::Text>()->color(), style.lightText},
      {"check mark", toggle->graphic->color(), style.positive},
      {"passed in", ui::DefaultControls::CreatePanel(root, Vec2(10), red)->color(), red},
  };
  for (const Case& c : cases) EXPECT_EQ(c.drawn, c.expected) << c.what;
}

// The style belongs to the engine: the next one starts neutral again.
TEST(ControlStyleTest, EveryEngineStartsWithTheNeutralStyle) {
  // Differs from the neutral text colour, without which the final comparison would prove nothing.
  const engine::Color ink(0.2f, 0.1f, 0.3f);
  {
    testing_support::TestEngine t;
    ui::ControlStyle style;
    style.text = ink;
    ui::DefaultControls::SetStyle(style);
    // Confirms that the style was really changed in the first engine; the block then ends and
    // shuts that engine down before the next one starts.
    EXPECT_EQ(ui::DefaultControls::Style().text, ink);
  }
  testing_support::TestEngine t;
  EXPECT_EQ(ui::DefaultControls::Style().text, ui::ControlStyle{}.text);
}

// The toggles stand at y 100, 300 and 500, so taps at 540 and 340 hit the boxes of toggles 2 and
// 1. The expected list fixes the order of a switch: the old toggle reports off before the new one
// reports on. It also shows that choosing the first toggle at start-up sends a callback.
TEST_F(WidgetsTest, AToggleGroupKeepsExactlyOneOn) {
  auto* group = root.gameObject().AddComponent<ui::ToggleGroup>();
  ui::Toggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    toggles[i] = At(ui::DefaultControls::CreateToggle(root, "t" + std::to_string(i)), Vec2(100, 100 + 200 * i));
    toggles[i]->SetGroup(group);
    // The index is captured by value because the callback runs long after the loop variable has
    // changed.
    heard.push_back(toggles[i]->onValueChanged().Add(
        [this, i](bool on) { calls->push_back(std::to_string(i) + (on ? ":on" : ":off")); }));
  }
  t.Step();  // the group starts with its first toggle on
  EXPECT_TRUE(toggles[0]->isOn());
  t.Tap({130, 540});  // toggle 2's box
  t.Tap({130, 540});  // tapping the one that is on changes nothing
  t.Tap({130, 340});
  EXPECT_EQ(*calls, (CallList{"0:on", "0:off", "2:on", "2:off", "1:on"}));
  EXPECT_EQ(group->ActiveToggles(), std::vector<ui::Toggle*>{toggles[1]});

  // With switching off allowed, the same tap that was ignored before now turns the active toggle
  // off and leaves the group with none.
  group->allowSwitchOff = true;
  calls->clear();
  t.Tap({130, 340});
  EXPECT_EQ(*calls, (CallList{"1:off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
}

// Covers a scroll view's drag from start to rest: following the finger, gliding on after release,
// springing back past an edge, and standing still when disabled. The view spans x 100 to 600 and y
// 100 to 500, and the ten buttons inside it record clicks, which shows whether a drag was mistaken
// for a tap.
TEST_F(WidgetsTest, ADragMovesTheScrollViewsContentAndItSpringsBackPastTheEnd) {
  ui::ScrollRect* view = At(ui::DefaultControls::CreateScrollView(root, Vec2(500, 400)), Vec2(100, 100));
  std::vector<ui::Button*> items;
  for (int i = 0; i < 10; ++i) {
    items.push_back(ui::DefaultControls::CreateButton(*view->content, "Item " + std::to_string(i)));
    heard.push_back(items.back()->onClick().Add([this, i] { calls->push_back("item" + std::to_string(i)); }));
  }
  t.Step(2);
  ui::RectTransform& content = *view->content;
  EXPECT_GT(content.size().y, 1000) << "the fitter sizes the content to its ten rows";
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-3) << "starts at the top";

  // Drag up by 200 in four moves: the content follows the finger from where
  // the drag began (after the first move); the button under the press gets
  // no click.
  Press({300, 200});
  t.Step();
  for (int i = 1; i <= 4; ++i) {
    MoveTo({300, 200 + 50.0f * i});
    t.Step();
  }
  // The pointer ends at y 400 and the drag counts from 250, where the first move took it, so the
  // content has shifted by 150 and not by 200.
  EXPECT_NEAR(content.anchoredPosition().y, 150, 0.5f);
  Release({300, 400});
  t.Step();
  EXPECT_TRUE(calls->empty());
  EXPECT_GT(view->velocity().y, 0) << "a flick keeps going";
  t.StepSeconds(2);
  EXPECT_EQ(view->velocity(), Vec2(0));
  float rested = content.anchoredPosition().y;
  // The content stood near 150 at the release, so the glide must have carried it at least about 40
  // further.
  EXPECT_GT(rested, 190);

  // Pulled down past the top, it comes back to the top by itself.
  view->StopMovement();
  // Position 1 is the top, where the anchored y is 0. Starting from there makes the next drag pull
  // past the edge straight away.
  view->SetVerticalNormalizedPosition(1);
  t.Step();
  Drag({300, 450}, {300, 150}, 6);
  // Read after the release and one more frame, so the return may already have begun. The wide
  // limits of -50 and -300 allow for that.
  float pulled = content.anchoredPosition().y;
  EXPECT_LT(pulled, -50) << "elastic: it follows past the edge";
  EXPECT_GT(pulled, -300) << "but less than the finger moved";
  t.StepSeconds(1);
  EXPECT_NEAR(content.anchoredPosition().y, 0, 0.5f);

  // Switched off, a drag moves nothing, and the buttons take taps again.
  view->SetEnabled(false);
  Drag({300, 450}, {300, 150}, 4);
  EXPECT_NEAR(content.anchoredPosition().y, 0, 0.5f);
  t.Tap({300, 450});
  // The single entry also proves that none of the three drags above clicked a button, although
  // they all began on one.
  EXPECT_EQ(*calls, (CallList{"item0"}));
}

TEST_F(WidgetsTest, AScrollbarAndItsScrollViewFollowEachOther) {
  ui::ScrollRect* view = At(ui::DefaultControls::CreateScrollView(root, Vec2(500, 400)), Vec2(100, 100));
  for (int i = 0; i < 10; ++i) ui::DefaultControls::CreateButton(*view->content, "Item");
  t.Step(2);
  ui::Scrollbar* bar = view->verticalScrollbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->value(), 1, 1e-3);
  // The handle covers the visible share of the content: a 400-unit view over 1000 units of content
  // would give 0.4.
  EXPECT_NEAR(bar->size(), 400 / view->content->size().y, 1e-3);
  // Setting the bar moves the view at once, whereas the opposite direction below is checked after
  // a step.
  bar->SetValue(0);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-3);
  view->SetVerticalNormalizedPosition(0.5f);
  t.Step();
  EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
}

TEST_F(WidgetsTest, ASliderFollowsThePointerWithinItsRange) {
  ui::Slider* slider = At(ui::DefaultControls::CreateSlider(root, Vec2(400, 40)), Vec2(100, 100));
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  std::vector<float> values;
  engine::ScopedConnection changed = slider->onValueChanged().Add([&](float v) { values.push_back(v); });
  t.Step();
  // The handle slides between 20 and 380 (half the height in from each end).
  t.Tap({100 + 20 + 360 * 0.3f, 120});
  Drag({100 + 20 + 360 * 0.3f, 120}, {600, 120}, 2);
  EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
  EXPECT_EQ(slider->normalizedValue(), 1);
  // The silent setter still clamps, so -5 becomes 0, and the list stays at three entries.
  slider->SetValueWithoutNotify(-5);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(values.size(), 3u);
}

TEST_F(WidgetsTest, AnInputFieldTakesTypedTextUpToItsLimitAndSubmitsOnReturn) {
  ui::InputField* field = At(ui::DefaultControls::CreateInputField(root, "Name"), Vec2(100, 100));
  field->characterLimit = 5;
  heard.push_back(field->onSubmit().Add([this](const std::string& s) { calls->push_back("submit:" + s); }));
  heard.push_back(field->onEndEdit().Add([this](const std::string& s) { calls->push_back("end:" + s); }));
  t.Step();
  // Sends text through the engine's input queue, as the platform would, so focus and the character
  // limit both apply; setting the field's text directly would bypass the focus check.
  auto type = [&](const std::string& text) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Text;
    e.text = text;
    engine::Input::Inject(e);
    t.Step();
  };
  type("ignored");  // not focused yet
  t.Tap({200, 150});
  EXPECT_TRUE(field->isFocused());
  type("h\xC3\xA9");  // "hé": two characters, three bytes
  // Two of the five characters are used, so "llo" fits and the exclamation marks are dropped.
  // Counting bytes would have left room for just two letters.
  type("llo!!");
  EXPECT_EQ(field->text(), "h\xC3\xA9llo");
  t.PressKey(engine::KeyCode::Backspace);
  t.PressKey(engine::KeyCode::Left);
  type("y");
  // Backspace leaves four characters, Left puts the caret before the last "l", and "y" goes in at
  // 3, which moves the caret to 4.
  EXPECT_EQ(field->text(), "h\xC3\xA9lyl");
  EXPECT_EQ(field->caretPosition(), 4);
  EXPECT_FALSE(field->placeholder->enabled());
  t.PressKey(engine::KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  // Return reports the submit first and then the end of editing, both with the same text.
  EXPECT_EQ(*calls, (CallList{"submit:h\xC3\xA9lyl", "end:h\xC3\xA9lyl"}));
  EXPECT_EQ(field->textComponent->text(), field->text());
}

TEST_F(WidgetsTest, ADropdownOpensItsListAndAChoiceClosesIt) {
  ui::Dropdown* dropdown = At(ui::DefaultControls::CreateDropdown(root, {"Easy", "Normal", "Hard"}), Vec2(100, 800));
  heard.push_back(dropdown->onValueChanged().Add([this](int v) { calls->push_back("value:" + std::to_string(v)); }));
  ui::Button* behind = At(ui::DefaultControls::CreateButton(root, "Behind"), Vec2(100, 500));
  heard.push_back(behind->onClick().Add([this] { calls->push_back("behind"); }));
  t.Step();
  EXPECT_EQ(dropdown->captionText->text(), "Easy");
  t.Tap({200, 850});
  EXPECT_TRUE(dropdown->isExpanded());
  // The list hangs below the control; its blocker catches taps outside it.
  t.Tap({1500, 200});
  // Closing by a tap outside is not a choice: the final list holds no value entry for it.
  EXPECT_FALSE(dropdown->isExpanded());
  t.Tap({200, 850});
  t.Step();
  engine::GameObject* list = t.Find("Dropdown List");
  ASSERT_NE(list, nullptr);
  // Items are numbered from 0, so "Item 2" is the third option. Its centre is read from the live
  // rectangle, so the test does not depend on row heights.
  engine::Transform* hard = list->transform().Find("Scroll View/Viewport/Content/Item 2");
  ASSERT_NE(hard, nullptr);
  Vec2 at = ui::RectTransform::Of(hard->gameObject())->worldRect().center();
  t.Tap(at);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(dropdown->captionText->text(), "Hard");
  // Gives the closed list a frame to go away. A blocker left behind would swallow the next tap and
  // "behind" would be missing from the list.
  t.Step();
  t.Tap({200, 550});
  EXPECT_EQ(*calls, (CallList{"value:2", "behind"}));
}

TEST_F(WidgetsTest, TheWheelScrollsTheViewUnderThePointerAndReturnSubmitsTheSelection) {
  ui::ScrollRect* view = At(ui::DefaultControls::CreateScrollView(root, Vec2(500, 400)), Vec2(100, 100));
  // Clamping rules out elastic overshoot, so both wheel checks can compare against exact
  // positions.
  view->movementType = ui::ScrollRect::MovementType::Clamped;
  for (int i = 0; i < 10; ++i) ui::DefaultControls::CreateButton(*view->content, "Item");
  ui::Button* button = At(ui::DefaultControls::CreateButton(root, "Go"), Vec2(1000, 100));
  heard.push_back(button->onClick().Add([this] { calls->push_back("go"); }));
  t.Step(2);
  MoveTo({300, 300});
  ui::EventSystem::current()->QueueScroll(Vec2(0, -2));  // two lines toward the user: down the list
  t.Step();
  EXPECT_NEAR(view->content->anchoredPosition().y, 2 * view->scrollSensitivity, 0.5f);
  ui::EventSystem::current()->QueueScroll(Vec2(0, 50));  // far up: clamped at the top
  t.Step();
  EXPECT_NEAR(view->content->anchoredPosition().y, 0, 0.5f);

  // The tap clicks the button and also selects it, which is what lets Return click it a second
  // time. Once the selection is dropped, the last Return adds nothing, hence two entries.
  t.Tap({1100, 150});
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), &button->gameObject());
  t.PressKey(engine::KeyCode::Return);
  t.Tap({1500, 900});  // tapping nothing drops the selection
  EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), nullptr);
  t.PressKey(engine::KeyCode::Return);
  EXPECT_EQ(*calls, (CallList{"go", "go"}));
}

TEST_F(WidgetsTest, AnEventTriggerPassesEventsToCallbacks) {
  ui::Image* area = ui::DefaultControls::CreateImage(root, Vec2(400, 400));
  At(area, Vec2(0, 0));
  auto* trigger = area->gameObject().AddComponent<ui::EventTrigger>();
  using Type = ui::EventTrigger::Type;
  // Each callback keeps its own copy of the name, as the loop's pair is gone by the time an event
  // arrives.
  for (auto [type, name] : {std::pair{Type::PointerDown, "down"}, std::pair{Type::BeginDrag, "begin"},
                            std::pair{Type::EndDrag, "end"}, std::pair{Type::PointerClick, "click"}}) {
    heard.push_back(
        trigger->On(type).Add([this, name = std::string(name)](ui::PointerEventData&) { calls->push_back(name); }));
  }
  t.Step();
  t.Tap({100, 100});
  Drag({100, 100}, {300, 100}, 2);
  // A tap gives down and click. The drag gives down, begin and end but no click, although it is
  // released over the same 400-unit area.
  EXPECT_EQ(*calls, (CallList{"down", "click", "down", "begin", "end"}));
}

}  // namespace
