#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math_types.h"
#include "game/level/item_type.h"

namespace engine {
class Texture;
}  // namespace engine

namespace game {

class VrelAtlas;

/// The small map of a pattern in the library: one 16-bit pixel per cell in
/// a few colours (sky, ground, pipe, jelly, danger, platforms, glass),
/// centred in a picture of the entry's aspect.
class PatternPreview {
 public:
  /// The seven colours in their 16-bit form (red 5, green 6, blue 5 bits).
  struct Colors {
    std::uint16_t background = 0x8410;
    std::uint16_t ground = 0x0000;
    std::uint16_t pipe = 0x4208;
    std::uint16_t jelly = 0xB998;
    std::uint16_t notTouchable = 0xF800;
    std::uint16_t touchable = 0x07E0;
    std::uint16_t touchableGlass = 0x0718;
  };
  /// A picture of 16-bit pixels, row 0 at the bottom.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;

    std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
  };
  /// The longest side a picture gets; a wider pattern shows every n-th cell.
  static constexpr int kMaxSide = 1024;

  /// The cell's colour, from its type and the cells above and below it
  /// (outside the grid counts as empty).
  static std::uint16_t GetTexurePixelColor(const VrelAtlas& grid, int x, int y, const Colors& colors);
  /// The grid centred in a picture of width / height `aspect` (a wide grid
  /// keeps its width, a tall one its height); an aspect that is not
  /// positive counts as square.
  static Picture CreatePreview(const VrelAtlas& grid, float aspect, const Colors& colors);
  /// The picture as a texture drawn with sharp pixels and clamped edges.
  static std::shared_ptr<engine::Texture> ToTexture(const Picture& picture);
  /// The 16-bit form of a colour in full channels.
  static engine::Color Expand(std::uint16_t color);
};

}  // namespace game
