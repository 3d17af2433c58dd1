#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/level/item_type.h"
#include "game/level/vrel_atlas.h"

namespace tools {

/// A level in a form a text editor can show: header lines, link lines, then
/// the grid with the top row first, one character per cell.
///
///   # a comment
///   music 2
///   color 1
///   finish 22 0
///   link 4 1 9 1        anchor x y, child x y
///   grid
///   ..........
///   ####..____
///
/// A file without music or colour (the older versions) has no such line,
/// and a text without them encodes to that older version again.
struct LevelText {
  std::optional<std::int32_t> music;
  std::optional<std::int32_t> color;
  int finalPointX = 0;
  int finalPointY = 0;
  game::VrelAtlas atlas;
};

class LevelTextFormat {
 public:
  /// The character of a cell code; nothing for a code without one.
  static std::optional<char> CharOf(game::ItemType type);
  static std::optional<game::ItemType> TypeOf(char c);

  /// Nothing, with the first fault in `error`, for a code without a character.
  static std::optional<std::string> Write(const LevelText& level, std::string* error = nullptr);
  /// Nothing, with the line and fault in `error`, for malformed text (a
  /// colour without music, too: no file version carries one).
  static std::optional<LevelText> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace tools
