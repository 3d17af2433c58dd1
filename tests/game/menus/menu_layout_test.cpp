#include <gtest/gtest.h>

#include "game/menus/corner_row_fit.h"

namespace {

using game::CornerRowFit;

// Rows that fit keep their size; rows that would meet shrink together just
// enough to leave the gaps between them and the screen's edges.
TEST(CornerRowFitTest, RowsShrinkOnlyWhenTheyWouldMeet) {
  struct Case {
    std::vector<float> rows;
    float width;
    float scale;
  } cases[] = {{{582, 428}, 1920, 1.0f},
               {{582, 428}, 1130, 1.0f},
               {{582, 428}, 926, 926.0f / 1130},
               {{}, 500, 1.0f},
               {{600}, 340, 0.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CornerRowFit::ScaleFor(c.rows, c.width), c.scale) << c.width;
}

}  // namespace
