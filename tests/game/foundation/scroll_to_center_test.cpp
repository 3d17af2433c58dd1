/*
 * Checks a component that glides a scroll view's content until a chosen item stands in the middle
 * of the view. SnapTo starts a glide with a callback, steps of 0.04 s move it along, and the call
 * list shows which callbacks ran. A running glide turns away a second SnapTo, while a drag ends it
 * without its callback; after either ending, a new snap is accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/foundation/scroll_to_center.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::Vec2;
using game::ScrollToCenter;
using testing_support::CallList;
namespace ui = engine::ui;

namespace {

// A 600-wide view over a row of ten 200-wide items; the content is anchored
// at the view's left edge.
class ScrollToCenterTest : public ::testing::Test {
 protected:
  // The engine has to be declared first: the members below create objects in it while the fixture
  // is being constructed, in this order.
  testing_support::TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::RectTransform* view = ui::RectTransform::Create("View", root);
  ui::RectTransform* content = ui::RectTransform::Create("Content", view);
  std::vector<ui::RectTransform*> items;
  ui::ScrollRect* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
  ScrollToCenter* centre = nullptr;
  CallList calls;

  ScrollToCenterTest() {
    view->SetSizeDelta(Vec2(600, 200));
    content->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    content->SetPivot(Vec2(0, 0.5f));
    content->SetSizeDelta(Vec2(2000, 200));
    for (int i = 0; i < 10; ++i) {
      ui::RectTransform* item = ui::RectTransform::Create("Item" + std::to_string(i), content);
      item->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
      item->SetSizeDelta(Vec2(200, 200));
      // Item i is centred at 100 + 200 x i from the content's left. The view's middle is at 300,
      // so centring item i puts the content at 300 - (100 + 200 x i), which is -800 for item 5.
      item->SetAnchoredPosition(Vec2(100 + 200 * i, 0));
      items.push_back(item);
    }
    scroll->content = content;
    // Without edge limits or inertia, the scroll view adds no movement of its own to the glide
    // being measured.
    scroll->movementType = ui::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    centre = view->gameObject().AddComponent<ScrollToCenter>();
    centre->viewPortTrarsform = view;
  }
  // The item's centre from the view's centre, in canvas units.
  float OffCentre(int item) const {
    // Takes the canvas scale out of the world distance; 600 is the view's own width.
    float scale = view->worldRect().width / 600;
    return (items[item]->worldRect().center().x - view->worldRect().center().x) / scale;
  }
};

TEST_F(ScrollToCenterTest, GlidesOverLerpTimeOfUnscaledTimeAndEndsExactlyOnTheTarget) {
  // A stopped game clock proves that the glide does not depend on scaled time.
  engine::Time::SetTimeScale(0);
  content->SetAnchoredPosition(Vec2(0, 30));
  centre->SnapTo(items[5], [this] { calls.push_back("done"); });
  EXPECT_TRUE(centre->Snaping());
  // Item 5's centre is 1100 from the content's left: the content ends at -800.
  std::vector<float> xs, ys;
  for (int frame = 0; frame < 4; ++frame) {
    t.Step(1, 0.04);
    xs.push_back(content->anchoredPosition().x);
    ys.push_back(content->anchoredPosition().y);
    if (frame < 3) EXPECT_TRUE(centre->IsSelecting());
  }
  // The first step still shows the starting position. Each later one adds 0.4 of the way: 0.4 x
  // 800 = 320, then 640, and the fourth would pass the end, so it stops exactly at -800.
  EXPECT_NEAR(xs[0], 0, 1e-3);
  EXPECT_NEAR(xs[1], -320, 1e-2);
  EXPECT_NEAR(xs[2], -640, 1e-2);
  EXPECT_FLOAT_EQ(xs[3], -800);
  // The height glides along with the same fraction: 30 x (1 - 0.4) = 18.
  EXPECT_NEAR(ys[1], 18, 1e-2);
  EXPECT_FLOAT_EQ(ys[3], 0) << "the vertical position ends at 0";
  EXPECT_NEAR(OffCentre(5), 0, 1e-3);
  EXPECT_EQ(calls, CallList{"done"});
  EXPECT_FALSE(centre->Snaping());
  EXPECT_FALSE(centre->IsSelecting());
  t.Step(3, 0.04);
  EXPECT_EQ(calls, CallList{"done"}) << "the callback runs once";
}

TEST_F(ScrollToCenterTest, ASecondSnapDuringAGlideIsIgnored) {
  centre->SnapTo(items[5], [this] { calls.push_back("5"); });
  t.Step(2, 0.04);
  // Two steps in, the glide to item 5 is still under way, so this request is dropped for good:
  // neither its target nor its callback turns up later.
  centre->SnapTo(items[1], [this] { calls.push_back("1"); });
  t.Step(4, 0.04);
  EXPECT_EQ(calls, CallList{"5"});
  EXPECT_NEAR(OffCentre(5), 0, 1e-3);
  // Once it has ended, the next one goes through.
  centre->SnapTo(items[2], [this] { calls.push_back("2"); });
  t.Step(5, 0.04);
  EXPECT_EQ(calls, (CallList{"5", "2"}));
  EXPECT_NEAR(OffCentre(2), 0, 1e-3);
}

TEST_F(ScrollToCenterTest, ADragStopsTheGlideWithoutItsCallbackAndLetsTheNextSnapThrough) {
  centre->SnapTo(items[5], [this] { calls.push_back("5"); });
  t.Step(2, 0.04);
  ui::PointerEventData drag;
  // Called directly, with empty event data, in place of a real pointer gesture.
  centre->OnBeginDrag(drag);
  EXPECT_FALSE(centre->Snaping());
  float stoppedAt = content->anchoredPosition().x;
  t.Step(4, 0.04);
  // Four more steps would have been enough to finish the glide, so an unchanged position means it
  // was stopped and not merely slowed.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, stoppedAt);
  centre->SnapTo(items[3], [this] { calls.push_back("3"); });
  t.Step(5, 0.04);
  EXPECT_EQ(calls, CallList{"3"});
  EXPECT_NEAR(OffCentre(3), 0, 1e-3);

  // Moves the content back to the origin at once, without a glide or a step.
  centre->ResetPosition();
  EXPECT_EQ(content->anchoredPosition(), Vec2(0));
}

}  // namespace
