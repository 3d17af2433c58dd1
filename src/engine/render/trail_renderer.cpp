#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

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

std::vector<Vec2> TrailRenderer::Strip() const {
  // Newest (at the object) first, so that 0 along the strip is the head.
  std::vector<Vec2> strip;
  strip.reserve(points_.size() + 1);
  strip.emplace_back(transform().position());
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) strip.push_back(it->position);
  return strip;
}

Rect TrailRenderer::worldBounds() const { return points_.empty() ? Rect{} : StripBounds(Strip()); }

void TrailRenderer::Submit(DrawBatcher& batcher) {
  if (!points_.empty()) AddStrip(batcher, Strip(), false);
}

}  // namespace engine
