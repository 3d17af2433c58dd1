/*
 * Fills in a sprite's defaults on creation and converts its pixel region to texture coordinates.
 */
#include "engine/render/sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       Vec4 border) {
  auto sprite = std::make_shared<Sprite>();
  if (!texture) texture = Texture::White();
  // A negative size also selects the whole texture, and the given x and y are then dropped.
  if (rect.width <= 0 || rect.height <= 0) {
    rect = Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  }
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  sprite->border_ = glm::max(border, Vec4(0));
  return sprite;
}

// A region at x = 128, 64 wide, in a 256 px texture gives u = 0.5 and width 0.25.
Rect Sprite::uvRect() const {
  float w = static_cast<float>(texture_->width());
  float h = static_cast<float>(texture_->height());
  return Rect{rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
