#pragma once

#include <memory>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

/// A strip through points, with width and colour over its length (0 at the
/// first point, 1 at the last). Fewer than two points, or a width of zero
/// or less everywhere, draws nothing.
class LineRenderer : public Renderer {
 public:
  const std::vector<Vec3>& positions() const { return positions_; }
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  void SetPosition(int index, Vec3 position);
  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// True: points are world positions; false: local to the transform.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  /// Joins the last point back to the first.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  const LinearCurve& widthCurve() const { return width_; }
  void SetWidthCurve(LinearCurve width) { width_ = std::move(width); }
  void SetWidth(float start, float end) { width_ = LinearCurve(start, end); }
  const Gradient& colorGradient() const { return color_; }
  void SetColorGradient(Gradient gradient) { color_ = std::move(gradient); }
  void SetColors(Color start, Color end) { color_ = Gradient(start, end); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

  Rect worldBounds() const override;
  void Submit(DrawBatcher& batcher) override;

  /// Adds a strip through world points with width and colour over length
  /// (shared with the trail renderer).
  static void AddStrip(DrawBatcher& batcher, const DrawState& state, const std::vector<Vec2>& points, bool loop,
                       const LinearCurve& width, const Gradient& color);

 private:
  std::vector<Vec2> WorldPoints() const;
  std::vector<Vec3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  LinearCurve width_{0.1f};
  Gradient color_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
