#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

/// Draws a sprite at its transform, tinted and optionally flipped.
/// Simple: the sprite's own size (pixels / pixels-per-unit) around its pivot.
/// Sliced: `size` in world units, the border kept unscaled, the middle stretched.
/// Tiled: `size` filled with repeats of the sprite (of its middle when it has
/// a border), cut at the far edges. A null sprite, or a zero or negative
/// size, draws nothing.
class SpriteRenderer : public Renderer {
 public:
  using ComponentClassOwner = SpriteRenderer;
  static constexpr ComponentClass kComponentClass{&Renderer::kComponentClass};

  enum class DrawMode { Simple, Sliced, Tiled };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  DrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(DrawMode mode) { drawMode_ = mode; }
  /// World size for Sliced and Tiled; the sprite's own size for Simple.
  Vec2 size() const;
  void SetSize(Vec2 size) { size_ = size; }

  Rect worldBounds() const override;
  void Submit(DrawBatcher& batcher) override;

 private:
  Rect LocalRect() const;

  std::shared_ptr<Sprite> sprite_;
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
  DrawMode drawMode_ = DrawMode::Simple;
  Vec2 size_{1, 1};
};

}  // namespace engine
