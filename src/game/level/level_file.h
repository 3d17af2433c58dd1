#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/level/vrel_atlas.h"

namespace game {

/// The tag at the start of a level file. Any tag below VER_1 is a VER_0
/// file whose tag is its width; tags above VER_4 read as VER_4.
enum class LevelDataVersion : std::int32_t { VER_0 = 0, VER_1 = 0x8000, VER_2 = 0x8001, VER_3 = 0x8002, VER_4 = 0x8003 };

/// What a level file holds besides its cells and links.
struct LevelHeader {
  std::int32_t tag = static_cast<std::int32_t>(LevelDataVersion::VER_4);
  /// VER_0 files carry no music, only VER_4 files a colour.
  std::optional<std::int32_t> music;
  std::optional<std::int32_t> color;
  int width = 0;
  int height = 0;
  int linkCount = 0;
  int finalPointX = 0;
  int finalPointY = 0;
};

struct LevelFileData {
  LevelHeader header;
  VrelAtlas atlas;
};

/// Size bounds a level file must keep to; the level manager passes its own.
struct LevelLimits {
  static constexpr int kMinWidth = 32;
  static constexpr int kMinHeight = 8;
  int maxWidth = 1000;
  int maxHeight = 150;
};

/// The level file: one gzip stream of the tag, the header, the cells and the
/// links. Pure byte functions: they touch no files and no engine state, so
/// the reader can be fuzzed on its own.
class LevelFile {
 public:
  /// Parses a stored (gzip) level file. The header is inflated first; then
  /// exactly the cells and links it announces, into one buffer of that size,
  /// so memory never exceeds what a file of that header needs. Nothing, with
  /// one error line naming `source` and the fault, for a file that is not
  /// gzip, ends early, holds more than its header announces, has a size
  /// outside `limits` or more links than cells, or whose buffer cannot be
  /// allocated. Read with a warning line: a finish outside the grid is moved
  /// onto its nearest cell, and links whose anchor or child lies outside the
  /// grid are dropped.
  static std::optional<LevelFileData> Read(std::span<const std::uint8_t> stored, const LevelLimits& limits,
                                           std::string_view source = "level");
  /// The same over the inflated content, which must end with the links.
  static std::optional<LevelFileData> ReadInflated(std::span<const std::uint8_t> content, const LevelLimits& limits,
                                                   std::string_view source = "level");
  /// The VER_4 file of the grid, gzip-compressed. Sizes come from the grid.
  /// What Read takes back unchanged: a grid within the limits, the finish on
  /// one of its cells, links inside it.
  static std::vector<std::uint8_t> Write(std::int32_t music, std::int32_t color, int finalPointX, int finalPointY,
                                         const VrelAtlas& atlas);
  static std::vector<std::uint8_t> WriteInflated(std::int32_t music, std::int32_t color, int finalPointX,
                                                 int finalPointY, const VrelAtlas& atlas);
  /// The file in the version that carries just what `header` holds, so an
  /// older file written back stays as it was: VER_4 with a colour, VER_3 with
  /// music alone, VER_0 with neither. The header's tag, sizes and link count
  /// are not used; they come from the version and the grid.
  static std::vector<std::uint8_t> Write(const LevelHeader& header, const VrelAtlas& atlas);
  static std::vector<std::uint8_t> WriteInflated(const LevelHeader& header, const VrelAtlas& atlas);
  /// The largest inflated content a file within `limits` can have.
  static std::size_t MaxInflatedSize(const LevelLimits& limits);
  /// The most stored bytes worth reading for a file within `limits`: gzip
  /// never needs to be much larger than what it inflates to.
  static std::size_t MaxStoredSize(const LevelLimits& limits);
};

}  // namespace game
