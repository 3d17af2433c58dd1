/*
 * Checks engine::SetUprightBox against the hull search in Box2D's b2PolygonShape::Set. Upright
 * boxes, given from each starting corner and in both windings, must come out with the same
 * vertices, normals and radius as the search gives. Outlines of other kinds must be refused with
 * the vertex count left alone, so that a caller can still turn to Set.
 */
#include "engine/physics/upright_box.h"

#include <array>
#include <cstring>
#include <vector>

#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

namespace {

// Compares bytes because == on floats takes 0.0f and -0.0f as equal, which a bit-for-bit match
// must not.
bool SameBits(b2Vec2 a, b2Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Corners as a box collider lists them: anticlockwise from the bottom left.
std::array<b2Vec2, 4> Corners(float left, float bottom, float right, float top) {
  return {{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
}

TEST(UprightBoxTest, MatchesTheHullSearchBitForBitInEveryCornerOrder) {
  const std::vector<std::array<b2Vec2, 4>> boxes = {
      Corners(-0.5f, -0.5f, 0.5f, 0.5f),
      Corners(0.1f, 0.3f, 1.7f, 0.95f),
      Corners(998.05f, 148.525f, 999.95f, 149.475f),  // far out, where rounding shows
      Corners(-312.4f, 7.0f, -301.2f, 7.3f),
  };
  for (const auto& box : boxes) {
    for (int start = 0; start < 4; ++start) {
      for (bool reversed : {false, true}) {
        b2Vec2 points[4];
        // Adding 4 keeps the index from going negative: with start 0 and reversed, i = 3 gives (0
        // - 3 + 4) % 4 = 1, so the corners are walked 0, 3, 2, 1.
        for (int i = 0; i < 4; ++i) points[i] = box[static_cast<std::size_t>((reversed ? start - i + 4 : start + i) % 4)];
        b2PolygonShape searched;
        searched.Set(points, 4);
        b2PolygonShape direct;
        ASSERT_TRUE(engine::SetUprightBox(direct, points, 4));
        ASSERT_EQ(direct.m_count, searched.m_count);
        for (int i = 0; i < 4; ++i) {
          EXPECT_TRUE(SameBits(direct.m_vertices[i], searched.m_vertices[i])) << "vertex " << i;
          EXPECT_TRUE(SameBits(direct.m_normals[i], searched.m_normals[i])) << "normal " << i;
        }
        EXPECT_EQ(direct.m_radius, searched.m_radius);
        // The centroid is held only to a tolerance, so the two ways may round it differently.
        EXPECT_NEAR(direct.m_centroid.x, searched.m_centroid.x, 1e-3f);
        EXPECT_NEAR(direct.m_centroid.y, searched.m_centroid.y, 1e-3f);
      }
    }
  }
}

TEST(UprightBoxTest, LeavesEveryOtherOutlineToTheSearch) {
  const std::vector<std::vector<b2Vec2>> outlines = {
      {{0, -1}, {1, 0}, {0, 1}, {-1, 0}},       // turned
      {{0, 0}, {2, 0}, {3, 1}, {1, 1}},         // sheared
      {{0, 0}, {1, 0}, {1, 1}},                 // a triangle
      {{0, 0}, {1, 0}, {1, 1}, {1, 0}},         // a corner twice
      {{0, 0}, {1, 0}, {1, 0}, {0, 0}},         // no height
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 1.5f}},
  };
  for (const auto& outline : outlines) {
    b2PolygonShape shape;
    // A known count of zero makes a refusal that still wrote corners show up below.
    shape.m_count = 0;
    EXPECT_FALSE(engine::SetUprightBox(shape, outline.data(), static_cast<int>(outline.size())));
    EXPECT_EQ(shape.m_count, 0);
  }
}

}  // namespace
