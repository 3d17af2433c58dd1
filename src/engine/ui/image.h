#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {

/// Shows a sprite in its rectangle (a plain colour without one). A sprite of
/// P pixels per unit spans P/100 of its pixels per canvas unit.
class Image : public Graphic {
 public:
  enum class Type {
    Simple,
    /// Nine slices: the sprite's border stays unscaled, the middle stretches.
    Sliced,
    /// The middle repeats at the sprite's size instead of stretching.
    Tiled,
    /// Only the `fillAmount` part shows (see FillMethod).
    Filled,
  };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  /// Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum Origin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };
  enum RadialOrigin { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  /// 0..1, clamped when drawn.
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Sliced and tiled: whether the middle is drawn.
  bool fillCenter = true;
  /// Simple and filled: fit the sprite's proportions inside the rectangle,
  /// around the pivot.
  bool preserveAspect = false;
  /// Larger values draw the border (and tiles) smaller.
  float pixelsPerUnitMultiplier = 1;

  /// Sizes the rectangle to the sprite's own size.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) const override;
  Vec2 preferredSize() const override;

 private:
  Rect DrawRect() const;
  void AddSliced(UiMesh& mesh, const Rect& r, bool tiled) const;
  void AddFilled(UiMesh& mesh, const Rect& r) const;

  std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine::ui
