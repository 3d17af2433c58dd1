#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/render/texture.h"

namespace engine {

/// A region of a texture drawn as a picture: the region in pixels (from the
/// texture's lower-left corner), the pivot (0..1 within the region), how many
/// pixels make one world unit, and the border kept unscaled when drawn sliced
/// (x = left, y = bottom, z = right, w = top, in pixels).
class Sprite {
 public:
  /// A sprite over `rect` of `texture`; a zero-size rect means the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {}, Vec2 pivot = Vec2(0.5f),
                                        float pixelsPerUnit = 100.0f, Vec4 border = Vec4(0));

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// The region in texture pixels.
  const Rect& rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec4 border() const { return border_; }
  bool hasBorder() const { return border_ != Vec4(0); }
  /// The region as texture coordinates (0..1, v up).
  Rect uvRect() const;
  /// The size in world units at scale 1.
  Vec2 worldSize() const { return Vec2(rect_.width, rect_.height) / pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// True for the stand-in drawn for a picture that does not exist.
  bool isPlaceholder() const { return placeholder_; }

 private:
  friend class Sprites;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f};
  float pixelsPerUnit_ = 100.0f;
  Vec4 border_{0};
  std::string name_;
  bool placeholder_ = false;
};

}  // namespace engine
