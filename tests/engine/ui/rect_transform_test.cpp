/*
 * Checks how anchors, pivots, offsets and the canvas scaler combine into a final rectangle. The
 * first test crosses two tables: for each screen it builds all the layouts under one canvas, steps
 * once, and compares each world rectangle with a formula of the canvas size. The layouts are built
 * before that step, so they must follow the size the scaler gives the canvas. The second test
 * reads values straight after setting them, with no step between.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

using engine::Rect;
using engine::Vec2;
using namespace ui_test;

namespace {

// One window size with the way the scaler weighs width against height: 0 follows the width, 1 the
// height.
struct ScreenCase {
  int width, height;
  float match;
  float scale;       // expected canvas scale factor
  Vec2 canvasSize;   // expected canvas size in reference units
};

// The expectation is a function because the canvas size differs by screen. A centred 200 x 100
// starts at (860, 490) on a 1920 x 1080 canvas but at (860, 670) on a 1920 x 1440 one.
struct Case {
  const char* name;
  // Builds the rectangle under the canvas; returns the one to measure.
  std::function<ui::RectTransform*(ui::RectTransform& canvas)> build;
  // Expected rectangle in canvas units, for a canvas of size `c`.
  std::function<Rect(Vec2 c)> expected;
};

const Case kCases[] = {
    {"centred 200x100",
     [](ui::RectTransform& c) {
       auto* rt = ui::RectTransform::Create("r", &c);
       rt->SetSizeDelta({200, 100});
       return rt;
     },
     [](Vec2 c) { return Rect{c.x / 2 - 100, c.y / 2 - 50, 200, 100}; }},
    {"stretched with insets",
     [](ui::RectTransform& c) {
       auto* rt = ui::RectTransform::Create("r", &c);
       // The insets are left, bottom, right and top, so the width loses 10 + 30 and the height 20
       // + 40.
       rt->StretchToParent(10, 20, 30, 40);
       return rt;
     },
     [](Vec2 c) { return Rect{10, 20, c.x - 40, c.y - 60}; }},
    {"top-right corner, pivot there",
     [](ui::RectTransform& c) {
       auto* rt = ui::RectTransform::Create("r", &c);
       rt->SetAnchors({1, 1}, {1, 1});
       rt->SetPivot({1, 1});
       rt->SetSizeDelta({100, 100});
       // The pivot is the rectangle's own upper right corner, which lands 50 inside the canvas
       // corner; the lower left is another 100 away, hence 150.
       rt->SetAnchoredPosition({-50, -50});
       return rt;
     },
     [](Vec2 c) { return Rect{c.x - 150, c.y - 150, 100, 100}; }},
    {"offsets set after anchors",
     [](ui::RectTransform& c) {
       auto* rt = ui::RectTransform::Create("r", &c);
       // The anchors come first because offsets are measured from them. They span the lower half,
       // so the top edge is at half the height plus 15 and the rectangle is 15 - 5 = 10 taller
       // than that half.
       rt->SetAnchors({0, 0}, {1, 0.5f});
       rt->SetOffsetMin({5, 5});
       rt->SetOffsetMax({-5, 15});
       return rt;
     },
     [](Vec2 c) { return Rect{5, 5, c.x - 10, c.y / 2 + 10}; }},
    {"nested: middle half of a bottom strip",
     [](ui::RectTransform& c) {
       auto* strip = ui::RectTransform::Create("strip", &c);
       strip->SetAnchors({0, 0}, {1, 0});
       strip->SetPivot({0.5f, 0});
       strip->SetSizeDelta({0, 200});
       strip->SetAnchoredPosition({0, 0});
       auto* rt = ui::RectTransform::Create("r", strip);
       rt->SetAnchors({0.25f, 0}, {0.75f, 1});
       rt->SetSizeDelta({0, 0});
       return rt;
     },
     [](Vec2 c) { return Rect{c.x / 4, 0, c.x / 2, 200}; }},
    {"child moved before its parent is sized follows it",
     [](ui::RectTransform& c) {
       // The child is anchored to the parent's lower right corner while the parent still has its
       // first size. Once the parent is 300 wide, the child must stand at 300 - 10 = 290.
       auto* parent = ui::RectTransform::Create("parent", &c);
       auto* rt = ui::RectTransform::Create("r", parent);
       rt->SetAnchors({1, 0}, {1, 0});
       rt->SetPivot({1, 0});
       rt->SetSizeDelta({10, 10});
       parent->SetAnchors({0, 0}, {0, 0});
       parent->SetPivot({0, 0});
       parent->SetSizeDelta({300, 300});
       return rt;
     },
     [](Vec2 c) { return Rect{290, 0, 10, 10}; }},
};

// Matching width, 1280 / 1920 gives 2/3 and a canvas 960 / (2/3) = 1440 high. Matching height, 960
// / 1080 gives a canvas 1280 x 1080 / 960 = 1440 wide. At 16:9 both agree, so `match` changes
// nothing there.
const ScreenCase kScreens[] = {
    {1920, 1080, 0, 1.0f, {1920, 1080}},
    {1280, 720, 0, 2.0f / 3, {1920, 1080}},
    {1280, 720, 1, 2.0f / 3, {1920, 1080}},
    {1280, 960, 0, 2.0f / 3, {1920, 1440}},
    {1280, 960, 1, 960.0f / 1080, {1440, 1080}},
};

// The tolerance absorbs rounding from scales such as 2/3, which a float cannot hold exactly.
void ExpectRectNear(const Rect& a, const Rect& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
  EXPECT_NEAR(a.width, b.width, 0.01f) << what;
  EXPECT_NEAR(a.height, b.height, 0.01f) << what;
}

TEST(RectTransformTest, AnchorsPivotsAndOffsetsUnderTheScaler) {
  for (const ScreenCase& screen : kScreens) {
    // A new engine for each screen, so one canvas at a time exists. The pointers in `built` belong
    // to its scene and must not be used past this turn of the loop.
    testing_support::TestEngine t(Screen(screen.width, screen.height));
    ui::Canvas* canvas = MakeCanvas("Canvas", 0, screen.match);
    std::vector<std::pair<const Case*, ui::RectTransform*>> built;
    for (const Case& c : kCases) built.emplace_back(&c, c.build(canvas->rectTransform()));
    t.Step();
    std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height) + " match " +
                        std::to_string(screen.match);
    EXPECT_NEAR(canvas->scaleFactor(), screen.scale, 1e-4f) << where;
    Vec2 size = canvas->rectTransform().size();
    EXPECT_NEAR(size.x, screen.canvasSize.x, 0.01f) << where;
    EXPECT_NEAR(size.y, screen.canvasSize.y, 0.01f) << where;
    for (auto& [c, rt] : built) {
      Rect e = c->expected(size);
      // World units of a screen canvas are window pixels.
      Rect expectedPixels{e.x * screen.scale, e.y * screen.scale, e.width * screen.scale, e.height * screen.scale};
      ExpectRectNear(rt->worldRect(), expectedPixels, std::string(c->name) + " at " + where);
    }
  }
}

TEST(RectTransformTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
  testing_support::TestEngine t;
  ui::Canvas* canvas = MakeCanvas();
  auto* rt = ui::RectTransform::Create("r", &canvas->rectTransform());
  rt->SetAnchors({0.2f, 0.2f}, {0.8f, 0.6f});
  rt->SetPivot({0.25f, 0.75f});
  rt->SetOffsetMin({4, 6});
  rt->SetOffsetMax({-8, -2});
  EXPECT_EQ(rt->offsetMin(), Vec2(4, 6));
  EXPECT_EQ(rt->offsetMax(), Vec2(-8, -2));
  // The size delta is the upper offset less the lower one: -8 - 4 = -12 and -2 - 6 = -8. The pivot
  // has no part in it.
  EXPECT_EQ(rt->sizeDelta(), Vec2(-12, -8));
  // Axis 0 is the width. The anchors stay apart, so the delta has to make up the difference
  // between their spread and 500.
  rt->SetSizeWithCurrentAnchors(0, 500);
  EXPECT_NEAR(rt->size().x, 500, 1e-3f);
  rt->SetLocalZ(-0.5f);
  EXPECT_FLOAT_EQ(rt->transform().localPosition().z, -0.5f);
  rt->SetAnchoredPosition({1, 1});
  EXPECT_FLOAT_EQ(rt->localZ(), -0.5f) << "moving keeps the local z";
}

}  // namespace
