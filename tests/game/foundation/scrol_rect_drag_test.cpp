/*
 * Checks that a drag on a scroll view ends as soon as the pointer leaves the content, and stays
 * ended when the pointer comes back with the button still down. Pointer events are injected and
 * then take effect in the following engine step, so the gesture is played out one step at a time.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/palette.h"
#include "game/foundation/scrol_rect_drag.h"
#include "support/test_engine.h"

using engine::InputEvent;
using engine::Vec2;
namespace ui = engine::ui;

namespace {

void Pointer(InputEvent::Type type, Vec2 at) { engine::Input::Inject(InputEvent::Pointer(type, at)); }

TEST(ScrolRectDragTest, ADragThatLeavesTheContentStopsMovingIt) {
  testing_support::TestEngine::Options o;
  o.width = 1920;
  o.height = 1080;
  testing_support::TestEngine t(o);
  ui::RectTransform& root = ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  // An 800 x 400 view at (100, 100) over a 1600-wide row.
  ui::RectTransform* view = ui::RectTransform::Create("View", &root);
  view->SetAnchors(Vec2(0), Vec2(0));
  view->SetPivot(Vec2(0));
  view->SetSizeDelta(Vec2(800, 400));
  view->SetAnchoredPosition(Vec2(100, 100));
  view->gameObject().AddComponent<ui::Image>();
  ui::RectTransform* content = ui::RectTransform::Create("Content", view);
  content->SetAnchors(Vec2(0), Vec2(0));
  content->SetPivot(Vec2(0));
  content->SetSizeDelta(Vec2(1600, 400));
  content->gameObject().AddComponent<ui::Image>()->SetColor(game::Palette::primary);
  auto* scroll = view->gameObject().AddComponent<game::ScrolRectDrag>();
  scroll->content = content;
  // Sideways movement only, with no inertia and no pull back to the edges: the pointer is then the
  // one thing that can move the content, and the equality checks at the end can be exact.
  scroll->vertical = false;
  scroll->inertia = false;
  scroll->movementType = ui::ScrollRect::MovementType::Unrestricted;
  t.Step();

  Pointer(InputEvent::Type::PointerMove, {500, 300});
  Pointer(InputEvent::Type::PointerDown, {500, 300});
  t.Step();
  for (float x : {480.f, 440.f, 400.f}) {
    Pointer(InputEvent::Type::PointerMove, {x, 300});
    t.Step();
  }
  float dragged = content->anchoredPosition().x;
  // The pointer has gone 100 to the left; the looser limit of 50 leaves room for the distance a
  // drag needs before it starts.
  EXPECT_LT(dragged, -50) << "a drag over the content moves it";
  EXPECT_TRUE(scroll->isDragging());

  // The content's upper edge is at 100 + 400 = 500, so y = 560 is outside while x is still within
  // it.
  Pointer(InputEvent::Type::PointerMove, {380, 560});  // above the content
  t.Step();
  EXPECT_FALSE(scroll->isDragging());
  Pointer(InputEvent::Type::PointerMove, {200, 300});  // back over it, still held
  t.Step();
  // A drag that resumed here would have pulled the content further left with the pointer, so an
  // unchanged position shows that the old drag is over.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, dragged);
  Pointer(InputEvent::Type::PointerUp, {200, 300});
  t.Step();
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, dragged);
}

}  // namespace
