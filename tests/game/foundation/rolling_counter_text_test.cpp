/*
 * Checks a counter that rolls from one number to another by moving a column of texts up past the
 * place of the main text. The fixture builds a window, its main text and the counter; each test
 * calls Count and then steps time. While the column rolls, the main text is hidden but already
 * holds the target, and at the end the two swap visibility. The tests cover the column's layout,
 * its timing, and counts that are equal, falling or started during another roll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/rolling_counter_text.h"
#include "support/test_engine.h"

using engine::Vec2;
using game::RollingCounterText;
namespace ui = engine::ui;

namespace {

class RollingCounterTextTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, and each one below needs those above
  // it: the engine first, then the canvas, the window, the text and the counter. Keep this order
  // when adding a member.
  testing_support::TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::RectTransform* window = ui::RectTransform::Create("Window", root);
  ui::Text* main = ui::DefaultControls::CreateText(*window, "0", 40);
  RollingCounterText* counter = window->gameObject().AddComponent<RollingCounterText>();

  RollingCounterTextTest() {
    window->SetSizeDelta(Vec2(200, 60));
    main->rectTransform().SetSizeDelta(Vec2(160, 50));
    main->rectTransform().SetAnchoredPosition(Vec2(10, 3));
    counter->mainCounterText = main;
  }
  // Lists the texts in child order, lowest number first; the list is empty when there is no
  // column.
  std::vector<ui::Text*> Column() const {
    std::vector<ui::Text*> out;
    if (!counter->root) return out;
    for (engine::Transform* child : counter->root->transform().children()) {
      out.push_back(child->gameObject().GetComponent<ui::Text>());
    }
    return out;
  }
  bool ColumnShown() const { return counter->root && counter->root->gameObject().activeSelf(); }
  // The column's rise since `fromY` (its anchored y), in main-text heights.
  float Rows(float fromY) const { return (counter->root->anchoredPosition().y - fromY) / main->rectTransform().size().y; }
};

TEST_F(RollingCounterTextTest, TheColumnHoldsEveryNumberBelowTheMainText) {
  counter->Count(0, 40, 1);
  std::vector<ui::Text*> column = Column();
  // Both ends are included, hence 41 texts for 0 to 40.
  ASSERT_EQ(column.size(), 41u);
  EXPECT_EQ(counter->root->gameObject().name(), "CounterTexts");
  EXPECT_EQ(counter->root->parentRect(), window);
  engine::Rect home = main->rectTransform().worldRect();
  for (int i = 0; i <= 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(column[i]->text(), std::to_string(i));
    EXPECT_EQ(column[i]->fontSize, main->fontSize);
    engine::Rect r = column[i]->rectTransform().worldRect();
    EXPECT_NEAR(r.x, home.x, 1e-3);
    // Number i hangs i text heights below the main text, so it stands in the main text's place
    // once the column has risen i rows.
    EXPECT_NEAR(r.y, home.y - i * home.height, 1e-3);
  }
  EXPECT_FALSE(main->gameObject().activeSelf());
  EXPECT_EQ(main->text(), "40");
  EXPECT_EQ(counter->currFrom, 0);
  EXPECT_EQ(counter->currTo, 40);
}

TEST_F(RollingCounterTextTest, RollsOnUnscaledTimeWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  counter->Count(0, 40, 1);  // 40 x 0.05 x 1 = 2 s
  // Taken before the first step, since the rise is measured from where Count put the column.
  float startY = counter->root->anchoredPosition().y;
  t.Step(10, 0.1);  // 1 s of real time
  EXPECT_TRUE(ColumnShown());
  // Half of the 2 s has passed, so half of the 40 rows.
  EXPECT_NEAR(Rows(startY), 20, 1e-2);
  t.Step(9, 0.1);
  EXPECT_TRUE(ColumnShown());
  // 1.9 s of 2 s: 0.95 x 40 = 38 rows.
  EXPECT_NEAR(Rows(startY), 38, 1e-2);
  // Goes to 2.1 s rather than exactly 2 s, so rounding in the summed steps cannot leave the roll a
  // hair short of its end.
  t.Step(2, 0.1);
  EXPECT_FALSE(ColumnShown());
  EXPECT_TRUE(main->gameObject().activeSelf());
  EXPECT_EQ(main->text(), "40");
}

TEST_F(RollingCounterTextTest, AnEqualCountShowsItsOneNumberForOneFrame) {
  // No rows to pass means a roll of zero length, yet the column is still built and stays until the
  // next step.
  counter->Count(3, 3, 1);
  std::vector<ui::Text*> column = Column();
  ASSERT_EQ(column.size(), 1u);
  EXPECT_EQ(column[0]->text(), "3");
  EXPECT_TRUE(ColumnShown());
  t.Step();
  EXPECT_FALSE(ColumnShown());
  EXPECT_TRUE(main->gameObject().activeSelf());
  EXPECT_EQ(main->text(), "3");
}

TEST_F(RollingCounterTextTest, ACountDownShowsTheTargetAtOnce) {
  // Nothing rolls downwards: no column is made, and the result is there without a step.
  counter->Count(5, 2, 1);
  EXPECT_TRUE(Column().empty());
  EXPECT_TRUE(main->gameObject().activeSelf());
  EXPECT_EQ(main->text(), "2");
}

TEST_F(RollingCounterTextTest, ASecondCountReplacesTheColumn) {
  counter->Count(0, 10, 1);
  // 0.2 s into a roll of 10 x 0.05 = 0.5 s, so the first column is still moving when the second
  // count comes.
  t.Step(2, 0.1);
  // A handle turns false once its object is destroyed, which lets the test ask about the old
  // column without touching freed memory.
  engine::Handle<ui::RectTransform> first = counter->root;
  counter->Count(10, 12, 1);
  t.Step();
  EXPECT_FALSE(first) << "the old column is gone";
  std::vector<ui::Text*> column = Column();
  ASSERT_EQ(column.size(), 3u);
  EXPECT_EQ(column[2]->text(), "12");
  // Well past the new roll's 0.1 s and also past the 0.3 s the first had left, so a leftover
  // ending of the first roll would show up in the checks below.
  t.StepSeconds(1);
  EXPECT_FALSE(ColumnShown());
  EXPECT_TRUE(main->gameObject().activeSelf());
  EXPECT_EQ(main->text(), "12");
}

}  // namespace
