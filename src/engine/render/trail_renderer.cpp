#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"

namespace engine {

double TrailRenderer::Now() const { return unscaledTime_ ? Time::unscaledTime() : Time::timeAsDouble(); }

void TrailRenderer::LateUpdate() {
  double now = Now();
  Vec2 here(transform().position());
  // Oldest first: drop points that outlived the trail's time.
  auto expired = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.birth < time_; });
  points_.erase(points_.begin(), expired);
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance_) {
    points_.push_back({here, now});
  }
}

Rect TrailRenderer::worldBounds() const {
  if (points_.empty()) return {};
  Vec2 lo(transform().position()), hi(lo);
  for (auto& p : points_) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
  }
  float pad = 0;
  for (auto& key : width_.keys) pad = std::max(pad, key.second / 2);
  return Rect{lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void TrailRenderer::Submit(DrawBatcher& batcher) {
  if (points_.empty()) return;
  // Newest (at the object) first, so that 0 along the strip is the head.
  std::vector<Vec2> strip;
  strip.reserve(points_.size() + 1);
  strip.emplace_back(transform().position());
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) strip.push_back(it->position);
  LineRenderer::AddStrip(batcher, MakeDrawState(nullptr), strip, false, width_, color_);
}

}  // namespace engine
