/*
 * Tests two animated UI components: a map panel that sizes itself from the canvas width and glides
 * back to a default offset, and a pair of eye images that take turns being visible. Both are built
 * inside an engine::BuildScope so their references are set before they start. Time then advances
 * in fixed steps, which lets the tests check positions and durations with numbers.
 */
#include <gtest/gtest.h>


#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/foundation/charackter_blink_animation.h"
#include "game/foundation/scrollable_map_panel.h"
#include "support/test_engine.h"

using engine::Vec2;
namespace ui = engine::ui;

namespace {

TEST(ScrollableMapPanelTest, SizesTheMapToTheCanvasAndGlidesBackToItsDefault) {
  testing_support::TestEngine t;
  ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("Canvas");
  t.Step();  // the canvas takes its reference size
  float width = canvas->rectTransform().size().x;
  ASSERT_GT(width, 0);
  game::ScrollableMapPanel* map = nullptr;
  ui::RectTransform *panel = nullptr, *background = nullptr;
  ui::LayoutElement* bg = nullptr;
  {
    // The map reads the panel, background and hill when it starts, which happens as this scope
    // closes. The sizes are therefore checked right after the block, without a Step.
    engine::BuildScope build;
    ui::RectTransform* view = ui::RectTransform::Create("Map", &canvas->rectTransform());
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->content = ui::RectTransform::Create("Content", view);
    scroll->inertia = false;
    panel = ui::RectTransform::Create("Panel", scroll->content.Get());
    // The vertical insets 10 and 20 become offsetMin.y = 10 and offsetMax.y = -20, since the upper
    // offset is measured inward as a negative number.
    panel->StretchToParent(0, 10, 0, 20);
    background = ui::RectTransform::Create("Background", scroll->content.Get());
    background->StretchToParent();
    bg = ui::RectTransform::Create("Hill", background)->gameObject().AddComponent<ui::LayoutElement>();
    map = scroll->gameObject().AddComponent<game::ScrollableMapPanel>();
    map->panelRect = panel;
    map->backgrPanelRect = background;
    map->bgs = {bg};
  }
  EXPECT_EQ(game::ScrollableMapPanel::Instance(), map);
  // With a canvas width of 1000, the panel rests at 2500, the background starts at -500 and the
  // hill is 1000 wide.
  EXPECT_FLOAT_EQ(map->defHorizontalOffset, 2.5f * width);
  EXPECT_EQ(panel->offsetMin(), Vec2(2.5f * width, 10));
  EXPECT_EQ(panel->offsetMax(), Vec2(2.5f * width, -20));
  EXPECT_EQ(background->offsetMin().x, -width / 2);
  EXPECT_EQ(bg->preferredWidth, width);
  EXPECT_EQ(bg->minWidth, width);

  // The two sides start from different values, 0 and 100, so each has to be interpolated from its
  // own start.
  panel->SetOffsetMin(Vec2(0, 10));
  panel->SetOffsetMax(Vec2(100, -20));
  map->SnapToDefault();
  t.StepSeconds(0.25, 0.05);
  // Halfway after 0.25 s means the glide takes 0.5 s. For width 1000 the left side is then at 1250
  // and the right at 100 + 0.5 * 2400 = 1300. The next 0.3 s pass the end, where the offsets must
  // land on the target without overshooting.
  EXPECT_NEAR(panel->offsetMin().x, 0.5f * 2.5f * width, 1);
  EXPECT_NEAR(panel->offsetMax().x, 100 + 0.5f * (2.5f * width - 100), 1);
  t.StepSeconds(0.3, 0.05);
  EXPECT_FLOAT_EQ(panel->offsetMin().x, 2.5f * width);
  EXPECT_FLOAT_EQ(panel->offsetMax().x, 2.5f * width);
  EXPECT_EQ(panel->offsetMax().y, -20) << "vertical offsets stay";
}

TEST(CharackterBlinkAnimationTest, TheEyesCloseBrieflyAndOpenAgain) {
  testing_support::TestEngine t;
  ui::RectTransform& root = ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::Image* open = ui::DefaultControls::CreateImage(root);
  ui::Image* closed = ui::DefaultControls::CreateImage(root);
  {
    engine::BuildScope build;
    auto* blink = engine::GameObject::Create("Eyes")->AddComponent<game::CharackterBlinkAnimation>();
    blink->activeEye = open;
    blink->deactiveEye = closed;
  }
  EXPECT_TRUE(open->enabled());
  EXPECT_FALSE(closed->enabled());
  // Open 0.75 to 2 s, then closed 0.05 to 0.1 s: over 10 s the eyes blink
  // at least 4 times and are never both shown or both hidden.
  int blinks = 0;
  double closedFor = 0;
  bool wasOpen = true;
  for (int frame = 0; frame < 1000; ++frame) {
    t.Step(1, 0.01);
    ASSERT_NE(open->enabled(), closed->enabled());
    // Counts only the change from open to closed, so a blink that lasts several frames counts
    // once.
    if (wasOpen && !open->enabled()) ++blinks;
    if (!open->enabled()) closedFor += 0.01;
    wasOpen = open->enabled();
  }
  EXPECT_GE(blinks, 4);
  // A closed phase of at most 0.1 s can run one 0.01 s frame longer, hence 0.11 per blink. The
  // lower bound leaves out one blink because the run may end in the middle of it. Six blinks must
  // give between 0.25 and 0.67 s.
  EXPECT_LE(closedFor, blinks * 0.11 + 0.01);
  EXPECT_GE(closedFor, (blinks - 1) * 0.05);
}

}  // namespace
