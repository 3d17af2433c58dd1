/*
 * Hands its points to the strip code in flat world coordinates; bounds and drawing both start from
 * WorldPoints, so they work on the same positions.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/transform.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = position;
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
  std::vector<Vec2> points;
  points.reserve(positions_.size());
  const Mat4& m = transform().localToWorldMatrix();
  // The w of 1 lets the transform's translation apply; z is dropped only afterwards.
  for (Vec3 p : positions_) points.push_back(useWorldSpace_ ? Vec2(p) : Vec2(m * Vec4(p, 1)));
  return points;
}

Rect LineRenderer::worldBounds() const { return positions_.size() < 2 ? Rect{} : StripBounds(WorldPoints()); }

void LineRenderer::Submit(DrawBatcher& batcher) {
  if (positions_.size() < 2) return;
  AddStrip(batcher, WorldPoints(), loop_);
}

}  // namespace engine
