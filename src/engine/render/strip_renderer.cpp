/*
 * Turns a line of world points into one textured triangle mesh with a pair of vertices per point.
 * Points are cleaned first, then measured, so that width and colour can be read at each point's
 * share of the total length. The bounds come from the same width curve.
 */
#include "engine/render/strip_renderer.h"

#include <algorithm>

namespace engine {

Rect StripRenderer::StripBounds(const std::vector<Vec2>& points) const {
  if (points.empty()) return {};
  Vec2 lo(points.front()), hi(points.front());
  for (Vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  float pad = 0;
  // Widths are full widths, so a widest key of 0.4 pads the box by 0.2 on each side.
  for (auto& key : width_.keys) pad = std::max(pad, key.second / 2);
  return Rect{lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void StripRenderer::AddStrip(DrawBatcher& batcher, const std::vector<Vec2>& input, bool loop) const {
  // Repeated points have no direction: drop them.
  std::vector<Vec2> points;
  for (Vec2 p : input) {
    // Without this, normalize below would divide by a zero length.
    if (points.empty() || glm::distance(points.back(), p) > 1e-6f) points.push_back(p);
  }
  // The first point is added again so that the loop's end has its own vertices at t = 1, apart
  // from those at t = 0.
  if (loop && points.size() > 2 && glm::distance(points.front(), points.back()) > 1e-6f) points.push_back(points.front());
  if (points.size() < 2) return;
  std::vector<float> along(points.size(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
  float total = along.back();
  std::size_t n = points.size();
  std::vector<Vertex> vertices;
  vertices.reserve(n * 2);
  bool anyWidth = false;
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 in = i > 0 ? glm::normalize(points[i] - points[i - 1]) : Vec2(0);
    Vec2 out = i + 1 < n ? glm::normalize(points[i + 1] - points[i]) : Vec2(0);
    // Both ends of a loop take the same two directions, so their edges meet without a gap.
    if (loop && (i == 0 || i + 1 == n)) {
      in = glm::normalize(points[n - 1] - points[n - 2]);
      out = glm::normalize(points[1] - points[0]);
    }
    // On a full reversal the directions cancel out and their sum cannot be normalized; the
    // outgoing one is used instead.
    Vec2 dir = glm::length(in + out) > 1e-4f ? glm::normalize(in + out) : (glm::length(out) > 0 ? out : in);
    Vec2 normal(-dir.y, dir.x);
    // Mitre: widen the join so each side keeps its width, capped at sharp corners.
    Vec2 segment = glm::length(out) > 0 ? out : in;
    // A right-angle turn gives a dot of about 0.71 and a factor of 1.41; the floor of 0.25 limits
    // the factor to 4.
    float miter = 1.0f / std::max(0.25f, glm::dot(normal, Vec2(-segment.y, segment.x)));
    float t = total > 0 ? along[i] / total : 0;
    float half = std::max(0.0f, width_.Evaluate(t)) / 2 * miter;
    anyWidth = anyWidth || half > 0;
    Color c = color_.Evaluate(t);
    vertices.push_back({points[i] + normal * half, {t, 1}, c});
    vertices.push_back({points[i] - normal * half, {t, 0}, c});
  }
  if (!anyWidth) return;
  std::vector<std::uint32_t> indices;
  indices.reserve((n - 1) * 6);
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    std::uint32_t a = i * 2;
    // Two triangles per segment; the first segment uses 0, 1, 3 and 0, 3, 2.
    for (std::uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2}) indices.push_back(k);
  }
  batcher.Add(MakeDrawState(texture_.get()), vertices, indices);
}

}  // namespace engine
