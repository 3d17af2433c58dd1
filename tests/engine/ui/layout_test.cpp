/*
 * Checks where layout groups and fitters put their children. A test builds a group with items,
 * sets plain fields on the layout component, and steps the engine, which is when sizes and
 * positions are worked out. ChildRects then reads the result in hierarchy order, so an index
 * matches the order of creation. The sizes are chosen to give whole numbers, which lets the
 * comparisons be exact.
 */
#include <gtest/gtest.h>

#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using engine::Rect;
using namespace ui_test;

namespace {

// Rectangles of the children in the parent's space, from its lower-left corner.
std::vector<Rect> ChildRects(ui::RectTransform& parent) {
  // A local position runs from the parent's pivot to the child's, and each rect() is measured from
  // its own pivot, so subtracting the parent's corner moves the origin to its lower left. A child
  // 100 wide with a centred pivot at x = 60, in a parent whose pivot is its corner, gives 60 - 50
  // - 0 = 10. Each child must have a RectTransform, as the pointer is used unchecked.
  std::vector<Rect> out;
  Rect p = parent.rect();
  for (engine::Transform* t : parent.transform().children()) {
    auto* rt = ui::RectTransform::Of(t->gameObject());
    Rect r = rt->rect();
    engine::Vec3 pos = t->localPosition();
    out.push_back(Rect{pos.x + r.x - p.x, pos.y + r.y - p.y, r.width, r.height});
  }
  return out;
}

class LayoutTest : public ::testing::Test {
 protected:
  // Must stay above `canvas`: members are initialised in order, and the canvas is created in the
  // running engine.
  testing_support::TestEngine t{Screen(1920, 1080)};
  ui::Canvas* canvas = MakeCanvas();

  ui::RectTransform* Group(engine::Vec2 size) { return MakeRect("group", canvas->rectTransform(), {0, 0}, size); }
  // The default flexible width of -1 gives an item no share of the spare room; in the horizontal
  // test only the item with 1 grows.
  ui::RectTransform* Item(ui::RectTransform& parent, float preferredW, float preferredH, float flexibleW = -1) {
    auto* rt = ui::RectTransform::Create("item", &parent);
    auto* e = rt->gameObject().AddComponent<ui::LayoutElement>();
    e->preferredWidth = preferredW;
    e->preferredHeight = preferredH;
    e->flexibleWidth = flexibleW;
    return rt;
  }
};

TEST_F(LayoutTest, AHorizontalGroupPlacesChildrenLeftToRightWithPaddingAndSpacing) {
  ui::RectTransform* g = Group({600, 200});
  auto* layout = g->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  layout->padding = ui::RectOffset{10, 20, 30, 40};
  layout->spacing = 5;
  // With forced expansion left on, the spare width would not go to the flexible item alone.
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  Item(*g, 100, 50);
  Item(*g, 150, 60);
  ui::RectTransform* flexible = Item(*g, 50, 70, 1);
  ui::RectTransform* ignored = Item(*g, 999, 999);
  ignored->gameObject().GetComponent<ui::LayoutElement>()->ignoreLayout = true;
  // A size unlike the preferred 999, so the check can tell an untouched child from one that was
  // laid out.
  ignored->SetSizeDelta({1, 1});
  t.Step();
  auto rects = ChildRects(*g);
  // Width 600: 10 + 100 + 5 + 150 + 5 + flexible + 20 -> the flexible one takes the rest (310).
  // Heights are the preferred ones, hung from the top padding.
  EXPECT_EQ(rects[0], (Rect{10, 200 - 30 - 50, 100, 50}));
  // x = 10 + 100 + 5 = 115, and the next child starts at 115 + 150 + 5 = 270. The y axis points
  // up, so a top padding of 30 puts a child 60 tall at 200 - 30 - 60 = 110.
  EXPECT_EQ(rects[1], (Rect{115, 200 - 30 - 60, 150, 60}));
  EXPECT_EQ(rects[2], (Rect{270, 200 - 30 - 70, 310, 70}));
  EXPECT_EQ(rects[3].width, 1) << "ignored children keep their own size";
  EXPECT_EQ(flexible->gameObject().GetComponent<ui::LayoutElement>()->flexibleWidth, 1);
}

TEST_F(LayoutTest, AVerticalGroupExpandsAndAlignsItsChildren) {
  ui::RectTransform* g = Group({300, 400});
  auto* layout = g->gameObject().AddComponent<ui::VerticalLayoutGroup>();
  layout->spacing = 10;
  layout->childForceExpandHeight = false;  // widths still expand to the group
  layout->childAlignment = ui::TextAnchor::LowerCenter;
  Item(*g, 100, 50);
  Item(*g, 100, 70);
  t.Step();
  auto rects = ChildRects(*g);
  // 50 + 10 + 70 = 130 tall, standing on the bottom.
  EXPECT_EQ(rects[0], (Rect{0, 80, 300, 50}));
  EXPECT_EQ(rects[1], (Rect{0, 0, 300, 70}));
}

TEST_F(LayoutTest, AGridFillsRowsFromTheUpperLeftAndAFitterSizesItsContent) {
  // The height of 10 is a wrong start on purpose: the fitter has to replace it with the grid's
  // own.
  ui::RectTransform* g = Group({330, 10});
  auto* grid = g->gameObject().AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 20};
  auto* fitter = g->gameObject().AddComponent<ui::ContentSizeFitter>();
  fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) ui::RectTransform::Create("cell", g);
  t.Step();
  // Three cells fit in a row of 330: rows of 3 and 2, 50 + 20 + 50 = 120 tall.
  EXPECT_EQ(g->size().y, 120);
  auto rects = ChildRects(*g);
  // The upper row stands at 120 - 50 = 70. Three cells need 3 x 100 + 2 x 10 = 320 of the 330; a
  // fourth would need 430.
  EXPECT_EQ(rects[0], (Rect{0, 70, 100, 50}));
  EXPECT_EQ(rects[2], (Rect{220, 70, 100, 50}));
  EXPECT_EQ(rects[3], (Rect{0, 0, 100, 50}));
  EXPECT_EQ(rects[4], (Rect{110, 0, 100, 50}));

  // A hidden child leaves the layout.
  g->transform().GetChild(4)->gameObject().SetActive(false);
  g->transform().GetChild(3)->gameObject().SetActive(false);
  t.Step();
  // The three cells left fill one row, so the fitter shrinks the group to a single cell height.
  EXPECT_EQ(g->size().y, 50);
}

TEST_F(LayoutTest, AnAspectRatioFitterFitsInsideItsParent) {
  ui::RectTransform* parent = Group({400, 300});
  auto* child = ui::RectTransform::Create("child", parent);
  auto* fitter = child->gameObject().AddComponent<ui::AspectRatioFitter>();
  fitter->aspectMode = ui::AspectRatioFitter::AspectMode::FitInParent;
  fitter->aspectRatio = 2;
  t.Step();
  // At a ratio of 2, the full width of 400 gives a height of 200, which fits into 300. Enveloping
  // takes the full height instead, and 300 x 2 = 600 overhangs the sides.
  EXPECT_EQ(child->size(), engine::Vec2(400, 200));
  fitter->aspectMode = ui::AspectRatioFitter::AspectMode::EnvelopeParent;
  t.Step();
  EXPECT_EQ(child->size(), engine::Vec2(600, 300));
  fitter->aspectMode = ui::AspectRatioFitter::AspectMode::WidthControlsHeight;
  // The child's anchors are spread over the parent by now, so the delta is relative to its 400:
  // -300 leaves a width of 100, and the ratio makes the height 50.
  child->SetSizeDelta({100 - 400, 0});
  t.Step();
  EXPECT_EQ(child->size(), engine::Vec2(100, 50));
}

}  // namespace
