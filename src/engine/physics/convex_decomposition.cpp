/*
 * Cuts an outline into convex pieces in stages: it cleans the points, rejects crossings, makes the
 * winding counter-clockwise, clips ears into triangles and then greedily joins neighbours. Until
 * the end a piece is a list of indices into the one cleaned outline, so a shared edge is found by
 * equal indices, not by comparing floats. The winding must be settled before triangulation,
 * because the ear, containment and convexity tests all read the sign of the cross product.
 */
#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

using Piece = std::vector<std::size_t>;  // indices into the outline

// Twice the signed area of the triangle, positive when c lies to the left of a to b: (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Drops repeated and collinear points, looking round the outline's end.
std::vector<Vec2> Clean(std::vector<Vec2> points) {
  bool changed = true;
  while (changed && points.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
      Vec2 prev = points[(i + points.size() - 1) % points.size()];
      Vec2 next = points[(i + 1) % points.size()];
      // The cross product grows with both lengths, so comparing it with their product tests the
      // angle whatever the outline's size. A spike that returns to its start gives 0 <= 0 and is
      // dropped too.
      float scale = glm::length(next - prev) * glm::length(points[i] - prev);
      if (glm::length(points[i] - prev) < 1e-6f || std::abs(Cross(prev, points[i], next)) <= 1e-6f * scale) {
        // The next point slides into slot i and is skipped by ++i, and its neighbours have
        // changed, so passes repeat until one removes nothing.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return points;
}

// Needs a counter-clockwise triangle; points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsConvex(const Piece& piece, const std::vector<Vec2>& v) {
  std::size_t n = piece.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The small tolerance lets nearly straight corners pass in spite of rounding.
    if (Cross(v[piece[i]], v[piece[(i + 1) % n]], v[piece[(i + 2) % n]]) < -1e-6f) return false;
  }
  return true;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // Strict signs on both sides: segments that merely touch or lie on one line do not count as
  // crossing.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool CrossesItself(const std::vector<Vec2>& v) {
  std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours round the end
      if (SegmentsCross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return true;
    }
  }
  return false;
}

bool Triangulate(const std::vector<Vec2>& v, std::vector<Piece>& out) {
  Piece left(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) left[i] = i;
  while (left.size() > 3) {
    std::size_t n = left.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      std::size_t a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
      if (Cross(v[a], v[b], v[c]) <= 1e-9f) continue;  // a reflex corner is no ear
      bool empty = true;
      for (std::size_t k : left) {
        // An outline may touch itself at a point. A vertex in the same place as a corner would
        // count as inside and block the ear, so it is passed over.
        if (k == a || k == b || k == c || v[k] == v[a] || v[k] == v[b] || v[k] == v[c]) continue;
        if (InTriangle(v[k], v[a], v[b], v[c])) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return false;  // no ear: the outline crosses itself
  }
  out.push_back(left);
  return true;
}

// Joins `x` and `y` across their shared edge, or returns an empty piece.
Piece Join(const Piece& x, const Piece& y) {
  // Both pieces run counter-clockwise, so a shared edge is p to q in x but q to p in y. For
  // {0,1,2} and {0,2,3} the edge is 2 to 0, and the result is {0,1,2,3}.
  for (std::size_t i = 0; i < x.size(); ++i) {
    std::size_t p = x[i], q = x[(i + 1) % x.size()];
    for (std::size_t j = 0; j < y.size(); ++j) {
      if (y[j] != q || y[(j + 1) % y.size()] != p) continue;
      // x from q round to p, then y's vertices strictly between p and q.
      Piece joined;
      for (std::size_t k = 0; k < x.size(); ++k) joined.push_back(x[(i + 1 + k) % x.size()]);
      for (std::size_t k = 2; k < y.size(); ++k) joined.push_back(y[(j + k) % y.size()]);
      return joined;
    }
  }
  return {};
}

}  // namespace

std::vector<std::vector<Vec2>> DecomposeConvex(std::vector<Vec2> outline, int maxVertices) {
  std::vector<Vec2> v = Clean(std::move(outline));
  if (v.size() < 3 || CrossesItself(v)) return {};
  float area = 0;
  // Sums the signed areas of the fans from the origin; only the sign is used, negative meaning
  // clockwise.
  for (std::size_t i = 0; i < v.size(); ++i) area += Cross(Vec2(0), v[i], v[(i + 1) % v.size()]);
  if (area < 0) std::reverse(v.begin(), v.end());

  std::vector<Piece> pieces;
  if (!Triangulate(v, pieces)) return {};
  auto limit = static_cast<std::size_t>(std::max(3, maxVertices));
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        // The two shared vertices count once, so two triangles make 3 + 3 - 2 = 4.
        if (pieces[i].size() + pieces[j].size() - 2 > limit) continue;
        Piece joined = Join(pieces[i], pieces[j]);
        if (joined.empty() || !IsConvex(joined, v)) continue;
        pieces[i] = std::move(joined);
        // j is greater than i, so erasing it leaves slot i in place. Each merge removes one piece,
        // which bounds the outer loop.
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }

  std::vector<std::vector<Vec2>> out;
  for (const Piece& piece : pieces) {
    std::vector<Vec2>& points = out.emplace_back();
    for (std::size_t k : piece) points.push_back(v[k]);
  }
  return out;
}

}  // namespace engine
