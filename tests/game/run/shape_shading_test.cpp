/*
 * Checks how far a painted edge lends its colour to clear pixels, and how one colour is laid over
 * another.
 */
#include <gtest/gtest.h>

#include "game/run/shape_shading.h"

namespace {

using engine::Color;
using game::ShapeShading;

// A ridge: the left half painted a light green, the right half clear.
TEST(ShapeShadingTest, ClearPixelsBesideAPaintedEdgeCarryItsColourNotBlack) {
  const Color green(0.4f, 0.8f, 0.3f, 1);
  const engine::Image image =
      ShapeShading::Paint(12, 2, [&](int x, int) { return x < 6 ? green : Color(0, 0, 0, 0); });
  struct Case {
    int x;
    bool coloured;
  };
  // Columns 0 to 5 are painted, so 6 and 8 are within three pixels of the edge and 9 is the first
  // beyond.
  for (const Case c : {Case{6, true}, Case{8, true}, Case{9, false}}) {
    const std::uint8_t* p = image.Pixel(c.x, 0);
    EXPECT_EQ(p[3], 0) << c.x << " stays clear";
    if (c.coloured) {
      // The bytes are the rounded channels: 0.4 gives 102, 0.8 gives 204, and 0.3 gives 76.5,
      // hence 77.
      EXPECT_EQ(p[0], 102) << c.x;
      EXPECT_EQ(p[1], 204) << c.x;
      EXPECT_EQ(p[2], 77) << c.x;
    } else {
      EXPECT_EQ(p[0] + p[1] + p[2], 0) << c.x << " lies beyond the reach";
    }
  }
}

// The second colour lies on top. Two clear colours must give plain zeros, not a division by zero
// alpha.
TEST(ShapeShadingTest, OverLaysStraightColours) {
  EXPECT_EQ(ShapeShading::Over(Color(1, 0, 0, 1), Color(0, 0, 1, 0)), Color(1, 0, 0, 1));
  const Color half = ShapeShading::Over(Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.b, 0.5f);
  EXPECT_FLOAT_EQ(half.a, 1);
  EXPECT_EQ(ShapeShading::Over(Color(0, 0, 0, 0), Color(0, 0, 0, 0)), Color(0, 0, 0, 0));
}

}  // namespace
