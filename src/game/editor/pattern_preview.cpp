/*
 * Turns a grid of level cells into a small 16-bit picture, and such a picture into a texture.
 * CreatePreview picks a sampling step and the picture's size, then asks GetTexurePixelColor for
 * one cell per pixel. ToTexture widens the stored colours through Expand and copies them into an
 * engine image. No state is kept between calls.
 */
#include "game/editor/pattern_preview.h"

#include <algorithm>
#include <cmath>

#include "engine/codec/image.h"
#include "engine/render/texture.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

// The bounds test comes before Item, so a caller may ask about a neighbour past the edge: a spike
// in the top row reads as having nothing above it.
bool Occupied(const VrelAtlas& grid, int x, int y) {
  if (x < 0 || y < 0 || x >= grid.Width() || y >= grid.Height()) return false;
  return grid.Item(x, y) != ItemType::Null;
}

}  // namespace

std::uint16_t PatternPreview::GetTexurePixelColor(const VrelAtlas& grid, int x, int y, const Colors& c) {
  if (x < 0 || y < 0 || x >= grid.Width() || y >= grid.Height()) return c.background;
  // Row y + 1 lies above row y. A covered face takes the ground colour: a Spike at (3, 4) shows as
  // notTouchable while (3, 5) is empty, and as ground once that cell holds something.
  const bool above = Occupied(grid, x, y + 1);
  const bool below = Occupied(grid, x, y - 1);
  switch (const ItemType type = grid.Item(x, y)) {
    case ItemType::Null: return c.background;
    case ItemType::Ground: return c.ground;
    case ItemType::GroundWithTopSpikes:
    case ItemType::Spike: return above ? c.ground : c.notTouchable;
    case ItemType::GroundWithBottomSpikes:
    case ItemType::SpikeInverse: return below ? c.ground : c.notTouchable;
    case ItemType::GroundWithBoothSpikes: return above && below ? c.ground : c.notTouchable;
    case ItemType::Jelly: return c.jelly;
    case ItemType::Platform:
    case ItemType::PlatformMoveUp: return above ? c.ground : c.touchable;
    case ItemType::PlatformMoveUpInverse:
    case ItemType::PlatformInverse: return below ? c.ground : c.touchable;
    case ItemType::SpikeFloating:
    case ItemType::SpikeFloatingInverse:
    case ItemType::CircuralSaw:
    case ItemType::CircuralSawBig: return c.notTouchable;
    case ItemType::Pipe: return c.pipe;
    case ItemType::GlassPlatform:
    case ItemType::GlassPlatformInverse: return c.touchableGlass;
    default:
      // Pickups, markers, checkpoints and the eater are not terrain.
      return static_cast<int>(type) < 80 ? c.touchable : c.background;
  }
}

PatternPreview::Picture PatternPreview::CreatePreview(const VrelAtlas& grid, float aspect, const Colors& colors) {
  // Written as a negated test so that NaN is caught too; infinity passes it and needs the second
  // one. Either would spoil the float-to-int casts below.
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
  // A very long pattern is sampled, so its picture stays small.
  const int step = std::max(1, (std::max(grid.Width(), grid.Height()) + kMaxSide - 1) / kMaxSide);
  // Both sides round up, so a last partial step still gets a pixel: 2500 by 300 cells give step 3
  // and a map of 834 by 100.
  const int w = (grid.Width() + step - 1) / step;
  const int h = (grid.Height() + step - 1) / step;
  Picture picture;
  int x0 = 0;
  int y0 = 0;
  // The picture always holds the whole grid: a wide one keeps its width, a
  // tall one (for the aspect) its height.
  if (static_cast<float>(h) * aspect < static_cast<float>(w)) {
    picture.width = w;
    picture.height = std::max(1, static_cast<int>(std::ceil(static_cast<float>(w) / aspect)));
    // The origin goes negative to centre the grid: 40 by 10 cells at aspect 2 give a picture 20
    // high and y0 = -5, so five background rows lie below the grid and five above.
    y0 = h / 2 - picture.height / 2;
  } else {
    picture.height = std::max(1, h);
    picture.width = std::max(1, static_cast<int>(std::ceil(static_cast<float>(h) * aspect)));
    x0 = w / 2 - picture.width / 2;
  }
  picture.width = std::min(picture.width, kMaxSide);
  picture.height = std::min(picture.height, kMaxSide);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      picture.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(i)] =
          GetTexurePixelColor(grid, (x0 + i) * step, (y0 + j) * step, colors);
    }
  }
  return picture;
}

// Dividing a channel by its own maximum maps it onto 0 to 1: 0xB998 splits into 23, 12 and 24,
// about 0.74, 0.19 and 0.77.
engine::Color PatternPreview::Expand(std::uint16_t color) {
  const int r = (color >> 11) & 0x1F;
  const int g = (color >> 5) & 0x3F;
  const int b = color & 0x1F;
  return engine::Color(static_cast<float>(r) / 31.0f, static_cast<float>(g) / 63.0f, static_cast<float>(b) / 31.0f);
}

std::shared_ptr<engine::Texture> PatternPreview::ToTexture(const Picture& picture) {
  engine::Image image(picture.width, picture.height);
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      const engine::Color c = Expand(picture.At(i, j));
      // Images run from the top row.
      std::uint8_t* p = image.Pixel(i, picture.height - 1 - j);
      // Adding 0.5 rounds to the nearest byte where the cast alone would cut down: a green of 12
      // gives 48.57 and is stored as 49.
      p[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
      p[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
      p[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
      p[3] = 255;
    }
  }
  auto texture = engine::Texture::FromImage(std::move(image), engine::Texture::Filter::Point);
  texture->SetWrap(engine::Texture::Wrap::Clamp);
  return texture;
}

}  // namespace game
