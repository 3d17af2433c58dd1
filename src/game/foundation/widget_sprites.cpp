/*
 * Paints a light grey pill once per variant, keeps it in the engine's sprite registry and lays it
 * over an image as a sliced sprite. MakePill chooses the registry name and Pill finds or paints
 * the sprite behind it, so images of the same variant share one.
 */
#include "game/foundation/widget_sprites.h"

#include "engine/codec/image.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

// Drawn at the height of a large control at the reference size, so the
// outline stays near 3 units when scaled to other heights.
constexpr int kPillHeight = 184;

std::shared_ptr<engine::Sprite> Pill(const char* name, bool outlined) {
  if (auto existing = engine::Sprites::Find(name)) return existing;
  float radius = kPillHeight / 2.0f;
  engine::Image image =
      engine::Shapes::RoundedRectangle(kPillHeight + 8, kPillHeight, radius, engine::Color(0.92f, 0.92f, 0.92f),
                                       outlined ? 3.0f : 0.0f, engine::Color(0.6f, 0.6f, 0.62f));
  // The 92-pixel border leaves 8 of the 192 pixels of width to stretch, so the round ends keep
  // their shape.
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image)), {}, engine::Vec2(0.5f), 100,
                                       engine::Vec4(radius));
  engine::Sprites::Register(name, sprite);
  return sprite;
}

}  // namespace

void WidgetSprites::MakePill(engine::ui::Image& image, bool outlined) {
  image.SetSprite(Pill(outlined ? "ui/pill" : "ui/pill-fill", outlined));
  image.type = engine::ui::Image::Type::Sliced;
  float height = image.rectTransform().size().y;
  // A 46-unit image gets 184 / 46 = 4, which shrinks the 92-pixel ends to 23, half its height. A
  // height of zero falls back to 1.
  image.pixelsPerUnitMultiplier = height > 0 ? kPillHeight / height : 1;
}

}  // namespace game
