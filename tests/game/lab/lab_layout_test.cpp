#include "game/lab/lab_layout.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/lab/lab_fixture.h"

namespace {

using engine::Vec2;
using game::LabLayout;

// The composition shrinks evenly only where the window is narrower (or
// lower) than the design of its shape; it never grows.
TEST(LabLayoutTest, TheFitShrinksToTheNarrowerSideOfTheDesignAndNeverGrows) {
  struct Case {
    Vec2 window;
    float scale;
  };
  for (const Case& c : {Case{{1920, 1080}, 1}, Case{{2520, 1080}, 1}, Case{{1440, 1080}, 0.75f}, Case{{1920, 1440}, 1},
                        Case{{1080, 1920}, 1}, Case{{810, 1920}, 0.75f}, Case{{1080, 2400}, 1}, Case{{0, 0}, 1}}) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    EXPECT_FLOAT_EQ(LabLayout::FitScale(c.window), c.scale);
  }
}

// A group stands at its landscape place in a wide window and moves to its
// upright place, at its upright scale, when the window turns; and back.
TEST(LabLayoutTest, AGroupFollowsTheWindowsShape) {
  lab_testing::LabSession lab;
  auto* window = engine::ui::RectTransform::Create("Window");
  window->SetSizeDelta(Vec2(1920, 1080));
  auto* group = engine::ui::RectTransform::Create("Group", window);
  group->SetAnchoredPosition(Vec2(470, -40));
  auto* layout = window->gameObject().AddComponent<LabLayout>();
  layout->Add(*group, Vec2(0, -500), 0.8f);
  lab.t.Step();
  EXPECT_EQ(group->anchoredPosition(), Vec2(470, -40));
  EXPECT_FLOAT_EQ(group->transform().localScale().x, 1);

  window->SetSizeDelta(Vec2(810, 1920));
  lab.t.Step();
  EXPECT_EQ(group->anchoredPosition(), Vec2(0, -500) * 0.75f);
  EXPECT_FLOAT_EQ(group->transform().localScale().x, 0.8f * 0.75f);

  window->SetSizeDelta(Vec2(1920, 1080));
  lab.t.Step();
  EXPECT_EQ(group->anchoredPosition(), Vec2(470, -40));
  EXPECT_FLOAT_EQ(group->transform().localScale().x, 1);
}

}  // namespace
