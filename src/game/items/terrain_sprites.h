#pragma once

#include <memory>

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace game {

/// The pictures of the ground, its strips and hazards, the jelly and the
/// level's frame, painted once at start-up at 134 pixels per cell, so that
/// the parts that repeat once per cell line up with the cells exactly.
struct TerrainPictures {
  static constexpr int kCellPixels = 134;
  static constexpr float kPixelsPerUnit = kCellPixels / 2.1f;

  /// The ground's body: rounded, outlined soil whose middle repeats once per cell.
  std::shared_ptr<engine::Sprite> groundBody;
  /// The cap over the ground's open top: light greys, tinted by the level's colour.
  std::shared_ptr<engine::Sprite> groundTop;
  /// The darker lip under a ground block with its soft shadow.
  std::shared_ptr<engine::Sprite> groundBottom;
  /// Spike rows pointing up and down, and electric bands.
  std::shared_ptr<engine::Sprite> spikesUp;
  std::shared_ptr<engine::Sprite> spikesDown;
  std::shared_ptr<engine::Sprite> electric;
  /// The bubbles the jelly shows once per cell (a repeating texture).
  std::shared_ptr<engine::Texture> jellyBubbles;
  /// The floor under the level and the wall at its end (lower-left pivots).
  std::shared_ptr<engine::Sprite> floor;
  std::shared_ptr<engine::Sprite> wall;

  /// One-cell measures the templates size their strips by (world units).
  static constexpr int kTopBorderPixels = 18;
  static constexpr int kBottomBorderPixels = 13;
  static constexpr int kStripBorderPixels = 13;  // spike rows
  static constexpr float kTopBorder = kTopBorderPixels / kPixelsPerUnit;
  static constexpr float kBottomBorder = kBottomBorderPixels / kPixelsPerUnit;

  /// Paints and registers them (names under "items/terrain/").
  static TerrainPictures Make();
};

}  // namespace game
