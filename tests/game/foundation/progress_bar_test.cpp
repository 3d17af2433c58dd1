/*
 * Checks how a progress bar turns a range and a value into a fill rectangle, clamped readings, a
 * text and markers. Every test but the last starts with Make, which builds a bar and points the
 * fixture's members at it, then writes values through the setters and reads the results back.
 * FillInBar turns world rectangles into the bar's own units, so the expected numbers are plain
 * arithmetic on the bar's size and border. The last test lets ProgressBar::Build make the whole
 * bar instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/progress_bar.h"
#include "support/test_engine.h"

using engine::Vec2;
using game::ProgressBar;
using game::ProgressBarDirection;
using game::ValueDisplayType;
namespace ui = engine::ui;

namespace {

// A 200 x 40 bar with a fill, a value text and border (10, 4), built as a
// template would be (the bar wakes once everything is set).
class ProgressBarTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::RectTransform* barRect = nullptr;
  ui::RectTransform* fill = nullptr;
  ui::Text* text = nullptr;
  ProgressBar* bar = nullptr;

  // Can be called again within one test, as the table loops do: each call adds another bar under
  // the same root and repoints the members, so the checks read the newest bar while the earlier
  // ones stay in the scene.
  void Make(ProgressBarDirection direction = ProgressBarDirection::Horizontal,
            ValueDisplayType display = ValueDisplayType::Percent, bool simple = false) {
    // Has to stay open until the last field below is assigned; it ends when the function returns.
    engine::BuildScope build;
    barRect = ui::RectTransform::Create("Bar", root);
    // Size and border swap their axes together, so both directions have an inner length of 200 - 2
    // x 10 = 180 and an inner thickness of 40 - 2 x 4 = 32.
    barRect->SetSizeDelta(direction == ProgressBarDirection::Horizontal ? Vec2(200, 40) : Vec2(40, 200));
    fill = ui::RectTransform::Create("Fill", barRect);
    ui::RectTransform* value = ui::RectTransform::Create("Value", barRect);
    text = value->gameObject().AddComponent<ui::Text>();
    bar = barRect->gameObject().AddComponent<ProgressBar>();
    bar->progressTransform = fill;
    bar->progressText = text;
    bar->ValueDisplay = &value->gameObject();
    bar->borderOffset = direction == ProgressBarDirection::Horizontal ? Vec2(10, 4) : Vec2(4, 10);
    bar->direction = direction;
    bar->displayType = display;
    bar->simpleValue = simple;
  }
  // The fill's rectangle in the bar's own space, from its lower-left corner.
  engine::Rect FillInBar() const {
    // World rectangles include the canvas scale. The bar's world width over its own width gives
    // that scale, which is then divided out of both axes; this needs a uniform scale and a bar of
    // non-zero width.
    engine::Rect f = fill->worldRect(), b = barRect->worldRect();
    float scale = b.width / barRect->size().x;
    return {(f.x - b.x) / scale, (f.y - b.y) / scale, f.width / scale, f.height / scale};
  }
};

TEST_F(ProgressBarTest, HalfTheRangeFillsHalfTheInnerLengthFromTheBorder) {
  Make();
  bar->SetMaxValue(100);
  bar->SetCurrentValue(50);
  engine::Rect f = FillInBar();
  // The fill starts at the border, x = 10, and covers half of the 180 inner units, which is 90.
  // Across the bar it keeps the full inner thickness, 32 from y = 4.
  EXPECT_NEAR(f.x, 10, 1e-3);
  EXPECT_NEAR(f.width, 90, 1e-3);
  EXPECT_NEAR(f.y, 4, 1e-3);
  EXPECT_NEAR(f.height, 32, 1e-3);
  EXPECT_EQ(text->text(), "50/100");
}

TEST_F(ProgressBarTest, AVerticalBarFillsUpwardFromTheBottomBorder) {
  Make(ProgressBarDirection::Vertical);
  // The third argument is the value: 2.5 of 10 is a quarter, and a quarter of 180 is 45.
  bar->SetRange(0, 10, 2.5f);
  engine::Rect f = FillInBar();
  EXPECT_NEAR(f.x, 4, 1e-3);
  EXPECT_NEAR(f.width, 32, 1e-3);
  EXPECT_NEAR(f.y, 10, 1e-3);
  EXPECT_NEAR(f.height, 45, 1e-3);
}

TEST_F(ProgressBarTest, WritesAreClampedIntoTheRange) {
  // The two readings use different origins: the expected current value counts from the low end,
  // while the expected maximum is the upper end itself, min + span. With min -50, span 100 and a
  // written 0, that gives a current value of 50, a maximum of 50 and half the fill, 90.
  struct Case {
    float min, span, written;
    float current, max, fillWidth;
    const char* percent;
  };
  const Case cases[] = {
      {0, 100, 250, 100, 100, 180, "100/100"},  // above the range
      {0, 100, -20, 0, 100, 0, "0/100"},        // below it
      {0, 100, 37, 37, 100, 66.6f, "37/100"},   // with min 0, reading gives what was written
      {-50, 100, 0, 50, 50, 90, "50/100"},      // a negative low end
      {20, 80, 10, 0, 100, 0, "0/100"},         // below a raised low end
      {0, 0, 5, 0, 0, 0, "0/100"},              // an empty range: empty fill, 0 %
      {10, -30, 40, 0, 10, 0, "0/100"},         // a negative span becomes 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + " span " + std::to_string(c.span) + " write " + std::to_string(c.written));
    // A new bar for each case, so no range or value carries over from the case before.
    Make();
    bar->SetMinValue(c.min);
    bar->SetMaxValue(c.span);
    bar->SetCurrentValue(c.written);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), c.current);
    EXPECT_FLOAT_EQ(bar->MaxValue(), c.max);
    EXPECT_NEAR(FillInBar().width, c.fillWidth, 1e-3);
    EXPECT_EQ(text->text(), c.percent);
    // Matters most for the empty range, where a plain division by the span would give NaN; both
    // comparisons fail on NaN, so these two lines would catch it.
    EXPECT_GE(bar->Ratio(), 0);
    EXPECT_LE(bar->Ratio(), 1);
  }
}

TEST_F(ProgressBarTest, TheValueTextFollowsTheDisplayType) {
  struct Case {
    ValueDisplayType type;
    bool simple;
    float current, span;
    const char* expected;
  };
  // The simple form drops the part after the slash. Percent cuts off the fraction, so 2 of 3 is
  // 66, while Value rounds to a whole number and groups thousands, so 1499.5 becomes 1,500. At the
  // two ends of the range, the simple Value form shows the strings set below in place of a number.
  const Case cases[] = {
      {ValueDisplayType::Percent, false, 1, 3, "33/100"},  // truncated, not rounded
      {ValueDisplayType::Percent, true, 2, 3, "66"},
      {ValueDisplayType::Value, false, 1499.5f, 1234567, "1,500/1,234,567"},
      {ValueDisplayType::Value, true, 999.4f, 5000, "999"},
      {ValueDisplayType::Value, true, 0, 5000, "Empty"},
      {ValueDisplayType::Value, true, 5000, 5000, "Full"},
      {ValueDisplayType::None, false, 10, 20, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Make(ProgressBarDirection::Horizontal, c.type, c.simple);
    bar->minValueString = "Empty";
    bar->maxValueString = "Full";
    // A marker text: the None case must leave it standing, and the other cases must replace it.
    text->SetText("untouched");
    bar->SetRange(0, c.span, c.current);
    EXPECT_EQ(text->text(), c.expected);
  }
}

TEST_F(ProgressBarTest, TheDisplayShowsExactlyWhenATypeIsSetAndTheTextWaitsForTheNextValue) {
  Make(ProgressBarDirection::Horizontal, ValueDisplayType::None);
  t.Step();
  EXPECT_FALSE(bar->ValueDisplay->activeSelf());
  // With no display type set, a value change leaves the text alone, so it is still empty when the
  // type is switched on below.
  bar->SetRange(0, 100, 40);
  EXPECT_EQ(text->text(), "");

  bar->SetDisplayType(ValueDisplayType::Percent);
  // The display object switches at once, with no frame in between; only its text lags behind.
  EXPECT_TRUE(bar->ValueDisplay->activeSelf());
  EXPECT_EQ(text->text(), "") << "redrawn only by the next value change";
  bar->SetCurrentValue(41);
  EXPECT_EQ(text->text(), "41/100");

  bar->SetDisplayType(ValueDisplayType::None);
  EXPECT_FALSE(bar->ValueDisplay->activeSelf());
}

TEST_F(ProgressBarTest, MarkersStandAtTheirFractionsAndAreReplacedByANewSet) {
  Make();
  bar->markerOffset = Vec2(0, 5);
  // Hands back an inactive marker on purpose, so that the activeSelf check below proves
  // CreateMarkers switches its markers on.
  bar->progressMarker = [](ui::RectTransform& container) {
    ui::RectTransform* marker = ui::RectTransform::Create("Marker", &container);
    marker->gameObject().SetActive(false);
    return &marker->gameObject();
  };
  bar->CreateMarkers({0.25f, 0.75f});
  ASSERT_TRUE(bar->markersTransform);
  EXPECT_EQ(bar->markersTransform->gameObject().name(), "Markers");
  // Collects the live markers' positions in bar units, measured from the middle of the bar's left
  // edge. Objects already marked for destruction are passed over, since they can still be listed
  // as children until they are gone.
  auto places = [&] {
    std::vector<Vec2> out;
    for (engine::Transform* child : bar->markersTransform->transform().children()) {
      if (child->gameObject().IsDestroying()) continue;
      EXPECT_TRUE(child->gameObject().activeSelf());
      // From the bar's left edge, at its middle height.
      engine::Rect b = barRect->worldRect();
      float scale = b.width / 200;
      out.push_back((Vec2(child->position()) - Vec2(b.x, b.y + b.height / 2)) / scale);
    }
    return out;
  };
  std::vector<Vec2> first = places();
  ASSERT_EQ(first.size(), 2u);
  // A fraction runs along the inner length, not the whole bar: 10 + 0.25 x 180 = 55 and 10 + 0.75
  // x 180 = 145. The height of 5 comes from markerOffset.
  EXPECT_NEAR(first[0].x, 55, 1e-3);
  EXPECT_NEAR(first[0].y, 5, 1e-3);
  EXPECT_NEAR(first[1].x, 145, 1e-3);

  bar->CreateMarkers({0.5f});
  // The frame lets the first set's objects really go, so that the raw child count below is 1 as
  // well.
  t.Step();
  std::vector<Vec2> second = places();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(bar->markersTransform->transform().children().size(), 1u);
  EXPECT_NEAR(second[0].x, 100, 1e-3);
  EXPECT_EQ(bar->markers, std::vector<float>{0.5f});
}

TEST_F(ProgressBarTest, TheBuiltBarStartsEmptyAndShowsItsPercent) {
  ProgressBar* built = ProgressBar::Build(*root, Vec2(400, 48), game::Palette::positive);
  t.Step();
  EXPECT_FLOAT_EQ(built->CurrentValue(), 0);
  // No range is set here, so the text rests on the one Build leaves behind; it also shows that a
  // built bar uses the short form, without "/100".
  built->SetCurrentValue(75);
  EXPECT_EQ(built->progressText->text(), "75");
  EXPECT_TRUE(built->ValueDisplay->activeSelf());
}

}  // namespace
