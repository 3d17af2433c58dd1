/*
 * Drives the UI event system from injected pointer input to the handlers that answer it. A test
 * builds canvases and targets, steps the engine so that they take their places, sends taps or
 * single pointer events, and compares the log of calls with an exact list. Button clicks are
 * logged by the listener that MakeButton adds, raw pointer events by EventRecorder, and both
 * append to one shared list, so a comparison catches wrong order and surplus calls as well as
 * missing ones. Press, MoveTo and Release merely queue input through the engine's injection call,
 * so a step follows before the result is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"
#include "support/recorder.h"
#include "ui_fixture.h"

using engine::Vec2;
using testing_support::CallList;
using namespace ui_test;

namespace {

// Writes "<object>:<event>" for every pointer event it receives.
class EventRecorder : public engine::Behaviour,
                      public ui::IPointerEnterHandler,
                      public ui::IPointerExitHandler,
                      public ui::IPointerDownHandler,
                      public ui::IPointerUpHandler,
                      public ui::IPointerClickHandler,
                      public ui::IBeginDragHandler,
                      public ui::IDragHandler,
                      public ui::IEndDragHandler,
                      public ui::IDropHandler {
 public:
  // Shares ownership of the list. Fixture members die in reverse order, so the fixture lets go of
  // `calls` before the engine `t`; a recorder that outlives it until the engine goes still has a
  // list to write to.
  explicit EventRecorder(std::shared_ptr<CallList> calls) : calls_(std::move(calls)) {}
  void OnPointerEnter(ui::PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(ui::PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(ui::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(ui::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(ui::PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(ui::PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(ui::PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(ui::PointerEventData&) override { Note("EndDrag"); }
  void OnDrop(ui::PointerEventData&) override { Note("Drop"); }

 private:
  // The name is read when the event arrives, so an entry names the object the recorder sits on and
  // several recorders could share one list.
  void Note(const char* what) { calls_->push_back(gameObject().name() + ":" + what); }
  std::shared_ptr<CallList> calls_;
};

// The engine is declared first because everything else in a test lives inside it, and so it is
// also the last member to be destroyed.
class EventSystemTest : public ::testing::Test {
 protected:
  // 1920x1080 so that canvas units are window pixels.
  testing_support::TestEngine t{Screen(1920, 1080)};
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();
  // Holds the click connections for the length of a test. Declared after `calls`, so it is
  // destroyed before it: the listeners capture `this` and write to that list.
  std::vector<engine::ScopedConnection> heard;

  // The image gives the button an area to hit. The listener takes `name` by copy because callers
  // pass literals: the temporary string behind the reference is gone by the time a tap arrives. It
  // is also the first listener on the button, so its entry comes ahead of those a test adds later.
  ui::Button* MakeButton(const std::string& name, ui::RectTransform& parent, Vec2 min, Vec2 size) {
    ui::Image* image = MakeImage(name, parent, min, size);
    auto* button = image->gameObject().AddComponent<ui::Button>();
    heard.push_back(button->onClick().Add([this, name] { calls->push_back(name + ":onClick"); }));
    return button;
  }
};

// The lower button spans 100 to 300 on both axes and the upper one 150 to 350, so (200, 200) lies
// in both and (120, 120) in the lower one alone. A single entry for the first tap shows that the
// covered button hears nothing.
TEST_F(EventSystemTest, TheTopMostOfTwoOverlappingButtonsGetsTheClick) {
  ui::Canvas* canvas = MakeCanvas();
  MakeButton("below", canvas->rectTransform(), {100, 100}, {200, 200});
  MakeButton("above", canvas->rectTransform(), {150, 150}, {200, 200});  // later sibling: drawn over
  t.Step();
  t.Tap({200, 200});
  t.Tap({120, 120});  // only the lower one is here
  EXPECT_EQ(*calls, (CallList{"above:onClick", "below:onClick"}));

  // A canvas with a higher sorting order stands over one later in the hierarchy.
  calls->clear();
  ui::Canvas* front = MakeCanvas("Front", 10);
  ui::Canvas* back = MakeCanvas("Back", 5);
  MakeButton("front", front->rectTransform(), {500, 500}, {100, 100});
  MakeButton("back", back->rectTransform(), {500, 500}, {100, 100});
  t.Step();
  t.Tap({550, 550});
  // Drops Front from 10 to 0, under Back's 5. The same tap now has to reach the other button, with
  // a step in between for the new order to take effect.
  front->SetSortingOrder(0);
  t.Step();
  t.Tap({550, 550});
  EXPECT_EQ(*calls, (CallList{"front:onClick", "back:onClick"}));
}

TEST_F(EventSystemTest, ANestedCanvasThatOverridesSortingDrawsAndHitsOverItsParent) {
  ui::Canvas* root = MakeCanvas("Root", 0);
  auto* popup = MakeRect("Popup", root->rectTransform(), {0, 0}, {1920, 1080});
  auto* popupCanvas = popup->gameObject().AddComponent<ui::Canvas>();
  // MakeRect adds no raycaster, unlike MakeCanvas, so the nested canvas is given its own here.
  popup->gameObject().AddComponent<ui::GraphicRaycaster>();
  MakeButton("popupButton", *popup, {100, 100}, {100, 100});
  MakeButton("laterButton", root->rectTransform(), {100, 100}, {100, 100});  // later in the hierarchy
  t.Step();
  // Until it overrides sorting, the nested canvas keeps its place in the hierarchy. Both buttons
  // cover the same square from 100 to 200, so the later sibling wins this tap.
  t.Tap({150, 150});
  popupCanvas->SetOverrideSorting(true);
  popupCanvas->SetSortingOrder(200);
  t.Step();
  t.Tap({150, 150});
  EXPECT_EQ(*calls, (CallList{"laterButton:onClick", "popupButton:onClick"}));
}

// Six taps at one point, with one condition changed between them. The front button gets the click
// while its canvas can be hit and the back one gets it otherwise, so the expected names alternate.
TEST_F(EventSystemTest, SwitchedOffRaycastersAndNonBlockingGroupsLetTheClickThrough) {
  ui::Canvas* back = MakeCanvas("Back", 0);
  ui::Canvas* front = MakeCanvas("Front", 1);
  MakeButton("back", back->rectTransform(), {0, 0}, {400, 400});
  ui::Button* frontButton = MakeButton("front", front->rectTransform(), {0, 0}, {400, 400});
  t.Step();

  t.Tap({200, 200});
  auto* raycaster = front->gameObject().GetComponent<ui::GraphicRaycaster>();
  raycaster->SetEnabled(false);
  t.Tap({200, 200});
  raycaster->SetEnabled(true);
  t.Tap({200, 200});
  // Destroying the raycaster is followed by a step before the test relies on its absence, whereas
  // switching it on or off counts for the very next tap.
  engine::Destroy(raycaster);
  t.Step();
  t.Tap({200, 200});
  front->gameObject().AddComponent<ui::GraphicRaycaster>();
  t.Tap({200, 200});
  auto* group = frontButton->gameObject().AddComponent<ui::CanvasGroup>();
  // A plain field, so nothing announces the change; the next tap has to honour the value as it
  // stands then.
  group->blocksRaycasts = false;
  t.Tap({200, 200});
  EXPECT_EQ(*calls, (CallList{"front:onClick", "back:onClick", "front:onClick", "back:onClick", "front:onClick",
                              "back:onClick"}));
}

// Five taps, two clicks. The group blocks the first, the inner group lets the second through, the
// button's own switch stops the third, the blocker takes the fourth, and the fifth lands once the
// popup is inactive.
TEST_F(EventSystemTest, ButtonsDoNotFireWhenAGroupAboveIsNotInteractableOrAPopupCoversThem) {
  ui::Canvas* canvas = MakeCanvas();
  auto* panel = MakeRect("Panel", canvas->rectTransform(), {0, 0}, {1920, 1080});
  ui::Button* button = MakeButton("button", *panel, {100, 100}, {200, 100});
  auto* group = panel->gameObject().AddComponent<ui::CanvasGroup>();
  t.Step();
  group->interactable = false;
  t.Tap({150, 150});
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(button->currentSelectionState(), ui::Selectable::SelectionState::Disabled);
  group->interactable = true;
  // A group below an ignoring one does not reach up.
  auto* inner = button->gameObject().AddComponent<ui::CanvasGroup>();
  // With this flag set, the button stays clickable although the panel's group is switched off just
  // below. It is cleared again before the button's own switch is tested, so that each tap checks
  // one cause.
  inner->ignoreParentGroups = true;
  group->interactable = false;
  t.Tap({150, 150});
  inner->ignoreParentGroups = false;
  group->interactable = true;
  button->SetInteractable(false);
  t.Tap({150, 150});
  button->SetInteractable(true);
  // A popup's full-screen blocker on a higher canvas swallows the tap.
  ui::Canvas* popup = MakeCanvas("Popup", 100);
  // The blocker has no click handler and is half transparent, yet it still keeps the tap from the
  // button beneath.
  MakeImage("blocker", popup->rectTransform(), {0, 0}, {1920, 1080}, engine::Color(0, 0, 0, 0.5f));
  t.Step();
  t.Tap({150, 150});
  popup->gameObject().SetActive(false);
  t.Step();
  t.Tap({150, 150});
  EXPECT_EQ(*calls, (CallList{"button:onClick", "button:onClick"}));
}

TEST_F(EventSystemTest, ClickListenersRunInTheOrderAdded) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Button* button = MakeButton("b", canvas->rectTransform(), {0, 0}, {100, 100});
  // This connection is cut by hand after the first tap. `third` is scoped and stays connected
  // until the test ends, so the second tap logs the first and third listeners, still in order.
  engine::Connection second = button->onClick().Add([this] { calls->push_back("second"); });
  engine::ScopedConnection third = button->onClick().Add([this] { calls->push_back("third"); });
  t.Step();
  t.Tap({50, 50});
  second.Disconnect();
  t.Tap({50, 50});
  EXPECT_EQ(*calls, (CallList{"b:onClick", "second", "third", "b:onClick", "third"}));
}

// Press involves no pointer or raycast, so the button itself must refuse. Interactable is switched
// back on before the object is deactivated, which leaves inactivity as the only reason for the
// third call to do nothing.
TEST_F(EventSystemTest, APressFromCodeClicksOnlyWhileTheButtonIsActiveAndInteractable) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Button* button = MakeButton("b", canvas->rectTransform(), {0, 0}, {100, 100});
  t.Step();
  button->Press();
  button->SetInteractable(false);
  button->Press();
  button->SetInteractable(true);
  button->gameObject().SetActive(false);
  button->Press();
  EXPECT_EQ(*calls, (CallList{"b:onClick"}));
}

TEST_F(EventSystemTest, ATapAndADragSendTheirEventsInOrder) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* target = MakeImage("target", canvas->rectTransform(), {0, 0}, {500, 500});
  target->gameObject().AddComponent<EventRecorder>(calls);
  t.Step();
  t.Tap({100, 100});
  EXPECT_EQ(*calls, (CallList{"target:Enter", "target:Down", "target:Up", "target:Click", "target:Exit"}));

  calls->clear();
  Press({100, 100});
  t.Step();
  MoveTo({104, 100});  // under the drag threshold
  t.Step();
  MoveTo({150, 100});
  t.Step();
  MoveTo({200, 100});
  t.Step();
  Release({200, 100});
  t.Step();
  // The 4-pixel move logs nothing. The move to 150 crosses the threshold and sends BeginDrag and
  // the first Drag in one go, and the move to 200 sends the second Drag. The release is over the
  // same object, so it receives its own Drop, between Up and EndDrag, but no Click, because the
  // press became a drag.
  EXPECT_EQ(*calls, (CallList{"target:Enter", "target:Down", "target:BeginDrag", "target:Drag", "target:Drag",
                              "target:Up", "target:Drop", "target:EndDrag", "target:Exit"}));
}

TEST_F(EventSystemTest, PointerOverUiAndTheInputSwitch) {
  ui::Canvas* canvas = MakeCanvas();
  MakeButton("b", canvas->rectTransform(), {0, 0}, {100, 100});
  t.Step();
  EXPECT_FALSE(ui::EventSystem::IsPointerOverGameObject()) << "no pointer is down";
  Press({50, 50});
  t.Step();
  EXPECT_TRUE(ui::EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(ui::EventSystem::IsPointerOverGameObject(0));
  EXPECT_FALSE(ui::EventSystem::IsPointerOverGameObject(3));
  // The pointer is still held here. The answer depends on where it is now, not on where the press
  // began.
  MoveTo({500, 500});
  t.Step();
  EXPECT_FALSE(ui::EventSystem::IsPointerOverGameObject());
  // Released away from the button, so this press adds no click to the list compared at the end.
  Release({500, 500});
  t.Step();

  // With UI input off nothing is hit and nothing fires.
  ui::EventSystem::current()->SetInputEnabled(false);
  Press({50, 50});
  t.Step();
  EXPECT_FALSE(ui::EventSystem::IsPointerOverGameObject());
  // The press is finished while input is still off, so nothing of it is left to join the final
  // tap.
  Release({50, 50});
  t.Step();
  ui::EventSystem::current()->SetInputEnabled(true);
  t.Tap({50, 50});
  EXPECT_EQ(*calls, (CallList{"b:onClick"}));
}

TEST_F(EventSystemTest, TurningInputOffMidPressEndsItWithoutAClick) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Image* target = MakeImage("target", canvas->rectTransform(), {0, 0}, {500, 500});
  target->gameObject().AddComponent<EventRecorder>(calls);
  t.Step();
  Press({100, 100});
  t.Step();
  // The switch and the release fall in the same step. The target still gets Up and Exit, so no
  // handler is left believing it is pressed, and switching input back on replays nothing.
  ui::EventSystem::current()->SetInputEnabled(false);
  Release({100, 100});
  t.Step();
  ui::EventSystem::current()->SetInputEnabled(true);
  t.Step();
  EXPECT_EQ(*calls, (CallList{"target:Enter", "target:Down", "target:Up", "target:Exit"}));
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsObjectDuringTheEvent) {
  ui::Canvas* canvas = MakeCanvas();
  ui::Button* button = MakeButton("b", canvas->rectTransform(), {0, 0}, {100, 100});
  // Added after MakeButton's listener, so the click is logged before the object is destroyed. The
  // second tap at the same place must find no button. This connection and the one in `heard` are
  // released after that, so they have to cope with the button being gone.
  engine::ScopedConnection destroys = button->onClick().Add([button] { engine::Destroy(&button->gameObject()); });
  t.Step();
  t.Tap({50, 50});
  t.Tap({50, 50});
  EXPECT_EQ(*calls, (CallList{"b:onClick"}));
}

}  // namespace
