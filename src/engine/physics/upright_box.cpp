/*
 * Builds a Box2D polygon for an axis-aligned rectangle directly, once exact comparisons show that
 * the four points are its corners. All checks come before the first write to the shape.
 */
#include "engine/physics/upright_box.h"

#include <algorithm>

#include <box2d/b2_polygon_shape.h>

namespace engine {

bool SetUprightBox(b2PolygonShape& shape, const b2Vec2* points, int count) {
  if (count != 4) return false;
  float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  // Rejects zero width or height; the negated form also fails on a NaN bound.
  if (!(minX < maxX && minY < maxY)) return false;
  // Each corner exactly once: anything else (turned, sheared) takes the search.
  int corners = 0;
  for (int i = 0; i < 4; ++i) {
    const bool onX = points[i].x == minX || points[i].x == maxX;
    const bool onY = points[i].y == minY || points[i].y == maxY;
    if (!onX || !onY) return false;
    // One bit per corner: (maxX, minY) sets bit 1, (maxX, maxY) bit 3. A repeated corner leaves
    // another bit clear, so the result is not 0xF.
    corners |= 1 << ((points[i].x == maxX ? 1 : 0) + (points[i].y == maxY ? 2 : 0));
  }
  if (corners != 0xF) return false;
  // The order the hull search gives: from the lowest of the rightmost, anticlockwise.
  shape.m_count = 4;
  shape.m_vertices[0].Set(maxX, minY);
  shape.m_vertices[1].Set(maxX, maxY);
  shape.m_vertices[2].Set(minX, maxY);
  shape.m_vertices[3].Set(minX, minY);
  for (int i = 0; i < 4; ++i) {
    // Crossing with 1 turns the edge clockwise, which is outward here: (0, h) becomes (h, 0).
    b2Vec2 normal = b2Cross(shape.m_vertices[(i + 1) % 4] - shape.m_vertices[i], 1.0f);
    normal.Normalize();
    shape.m_normals[i] = normal;
  }
  shape.m_centroid.Set(0.5f * (minX + maxX), 0.5f * (minY + maxY));
  return true;
}

}  // namespace engine
