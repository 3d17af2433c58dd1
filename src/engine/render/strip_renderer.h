#pragma once

#include <memory>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

/// The base of the line and trail renderers: a strip with width and colour
/// over its length (0 at its start, 1 at its end), textured along it (u runs
/// with the length, v across).
class StripRenderer : public Renderer {
 public:
  const LinearCurve& widthCurve() const { return width_; }
  void SetWidthCurve(LinearCurve width) { width_ = std::move(width); }
  void SetWidth(float start, float end) { width_ = LinearCurve(start, end); }
  const Gradient& colorGradient() const { return color_; }
  void SetColorGradient(Gradient gradient) { color_ = std::move(gradient); }
  void SetColors(Color start, Color end) { color_ = Gradient(start, end); }
  /// Null: white.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

 protected:
  explicit StripRenderer(LinearCurve width) : width_(std::move(width)) {}
  /// Adds the strip through world points (repeated points are skipped; a
  /// strip of fewer than two points or of no width draws nothing).
  void AddStrip(DrawBatcher& batcher, const std::vector<Vec2>& points, bool loop) const;
  /// The box around `points`, widened by the widest half-width.
  Rect StripBounds(const std::vector<Vec2>& points) const;

 private:
  LinearCurve width_;
  Gradient color_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
