/*
 * Checks that DecomposeConvex splits an outline into small convex counter-clockwise pieces whose
 * areas add up to the outline's area, and that it returns nothing for outlines without a usable
 * interior. Area and IsConvexCcw judge the pieces independently of the code under test, and Star
 * and Circle generate the larger outlines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/convex_decomposition.h"

using engine::Vec2;

namespace {

// Uses the shoelace formula, where the sign gives the winding: the unit square is 1
// counter-clockwise and -1 clockwise.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return a / 2;
}

bool IsConvexCcw(const std::vector<Vec2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // The cross product is negative where three successive corners turn right. The small tolerance
    // lets collinear points and rounding through.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-5f) return false;
  }
  return true;
}

std::vector<Vec2> Star(int points, float outer, float inner) {
  std::vector<Vec2> out;
  // Even indices lie on the outer radius and odd ones on the inner, so 5 points give 10 corners,
  // 36 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 ? inner : outer, angle = 3.14159265f * i / points;
    out.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  return out;
}

std::vector<Vec2> Circle(int n) {
  std::vector<Vec2> out;
  for (int i = 0; i < n; ++i) out.push_back({std::cos(6.2831853f * i / n), std::sin(6.2831853f * i / n)});
  return out;
}

struct Case {
  const char* name;
  std::vector<Vec2> outline;
  // A lower bound, so the test does not depend on the exact cuts. For the 16-gon, a piece of 8
  // corners covers 6 of its 14 triangles, so at least 3 pieces are needed.
  std::size_t minPieces;
};

class DecomposeTest : public testing::TestWithParam<Case> {};

TEST_P(DecomposeTest, PiecesAreConvexSmallAndCoverTheOutline) {
  const Case& c = GetParam();
  auto pieces = engine::DecomposeConvex(c.outline);
  ASSERT_GE(pieces.size(), c.minPieces);
  float total = 0;
  for (const auto& piece : pieces) {
    EXPECT_GE(piece.size(), 3u);
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(IsConvexCcw(piece));
    total += Area(piece);
  }
  // Filling the U's notch would give 9 instead of 7. The absolute value is for the clockwise L,
  // whose signed area is -3.
  EXPECT_NEAR(total, std::abs(Area(c.outline)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, DecomposeTest,
    testing::Values(Case{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
                    Case{"UShape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 2},
                    Case{"ClockwiseL", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 2},
                    Case{"FivePointStar", Star(5, 2, 0.8f), 5},
                    Case{"SixteenGon", Circle(16), 3},
                    Case{"RepeatedAndCollinearPoints", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecomposeConvex, DegenerateAndSelfCrossingOutlinesGiveNoPieces) {
  EXPECT_TRUE(engine::DecomposeConvex({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(engine::DecomposeConvex({{0, 0}, {1, 1}, {2, 2}}).empty());
  // A bow tie.
  EXPECT_TRUE(engine::DecomposeConvex({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).empty());
}

}  // namespace
