/*
 * Converts a level between its in-memory atlas and a picture of characters, using one table in
 * both directions. Writing emits the header lines, the links and then the grid from the top row
 * down, and gives up at the first cell without a character. Parsing gathers the header values,
 * links and rows first and builds the atlas afterwards, since its size is known only once the rows
 * are counted. Both directions flip the vertical axis, because the atlas counts y from the bottom
 * while text runs from the top.
 */
#include "level_text/level_text_format.h"

#include <array>
#include <sstream>
#include <utility>
#include <vector>

namespace tools {
namespace {

using game::ItemType;

// Ground kinds are capitals and signs, platforms lines, pickups small letters
// and digits: a level reads like a picture of itself.
constexpr std::array<std::pair<ItemType, char>, 42> kChars = {{
    {ItemType::Null, '.'},
    {ItemType::Ground, '#'},
    {ItemType::GroundWithTopSpikes, 'W'},
    {ItemType::GroundWithBottomSpikes, 'M'},
    {ItemType::GroundWithBoothSpikes, 'X'},
    {ItemType::Jelly, 'J'},
    {ItemType::GroundWithBothSpikesMoving, 'Z'},
    {ItemType::GroundWithTopSpikesMoving, 'T'},
    {ItemType::GroundWithBottomSpikesMoving, 'B'},
    {ItemType::GroundBothElectrick, 'E'},
    {ItemType::GroundTopElectrick, 'U'},
    {ItemType::GroundBottomElectrick, 'D'},
    {ItemType::Platform, '_'},
    {ItemType::PlatformMoveUp, '/'},
    {ItemType::PlatformMoveUpInverse, '\\'},
    {ItemType::PlatformInverse, '-'},
    {ItemType::Spike, '^'},
    {ItemType::SpikeInverse, 'v'},
    {ItemType::SpikeFloating, '*'},
    {ItemType::SpikeFloatingInverse, '+'},
    {ItemType::Pipe, 'P'},
    {ItemType::FloatingPlatform, '='},
    {ItemType::FloatingPlatformInverse, '~'},
    {ItemType::GlassPlatform, 'G'},
    {ItemType::GlassPlatformInverse, 'g'},
    {ItemType::PlatformThrowUp, 'S'},
    {ItemType::PlatformThrowUpInverse, 's'},
    {ItemType::CircuralSaw, 'o'},
    {ItemType::CircuralSawBig, 'O'},
    {ItemType::PickupAntiGravity, 'a'},
    {ItemType::PickupJetPack, 'j'},
    {ItemType::PickupCoin, '$'},
    {ItemType::PickupVial0, '0'},
    {ItemType::PickupVial1, '1'},
    {ItemType::PickupVial2, '2'},
    {ItemType::PickupVial3, '3'},
    {ItemType::PickupVial4, '4'},
    {ItemType::RecipeSnippet, 'r'},
    {ItemType::RythmIndicator, '!'},
    {ItemType::Blueprint, 'b'},
    {ItemType::Checkpoint, 'C'},
    {ItemType::SpikeBlobEater, 'K'},
}};

std::string Fault(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

// Searches the table from the front, as TypeOf does. Each type and each character stands there
// once, which makes the two functions inverses; a repeated character would make Parse return the
// earlier type.
std::optional<char> LevelTextFormat::CharOf(ItemType type) {
  for (auto [t, c] : kChars) {
    if (t == type) return c;
  }
  return std::nullopt;
}

std::optional<ItemType> LevelTextFormat::TypeOf(char c) {
  for (auto [t, ch] : kChars) {
    if (ch == c) return t;
  }
  return std::nullopt;
}

std::optional<std::string> LevelTextFormat::Write(const LevelText& level, std::string* error) {
  std::ostringstream out;
  // Absent values get no line, so Parse leaves them unset again instead of reading a zero.
  if (level.music) out << "music " << *level.music << '\n';
  if (level.color) out << "color " << *level.color << '\n';
  out << "finish " << level.finalPointX << ' ' << level.finalPointY << '\n';
  // The map's key packs the anchor's position and is unpacked here; the mapped value is the child.
  for (const auto& [key, child] : level.atlas.LinkedPositions()) {
    game::AtlasPosition anchor = game::VrelAtlas::FromKey(key);
    out << "link " << anchor.x << ' ' << anchor.y << ' ' << child->x << ' ' << child->y << '\n';
  }
  out << "grid\n";
  // The highest y comes first, so row 0 of the atlas is the last line of the text.
  for (int y = level.atlas.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < level.atlas.Width(); ++x) {
      auto c = CharOf(level.atlas.Item(x, y));
      if (!c) {
        if (error) {
          *error = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds code " +
                   std::to_string(static_cast<int>(level.atlas.Item(x, y))) + ", which has no character";
        }
        return std::nullopt;
      }
      out << *c;
    }
    out << '\n';
  }
  return out.str();
}

// Returns at the first fault. Faults in a line carry that line's number; those about the text as a
// whole carry the number of the last line read.
std::optional<LevelText> LevelTextFormat::Parse(std::string_view text, std::string* error) {
  auto fail = [&](int line, const std::string& what) -> std::optional<LevelText> {
    if (error) *error = Fault(line, what);
    return std::nullopt;
  };
  LevelText level;
  std::vector<std::pair<game::AtlasPosition, game::AtlasPosition>> links;
  std::vector<std::string> rows;
  std::vector<int> rowLines;
  bool inGrid = false;
  bool hasFinish = false;
  int lineNumber = 0;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Text with Windows line ends keeps a '\r' after getline, which would otherwise count as one
    // more cell in each row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tested before the comment rule below, because '#' at the start of a grid row is ground and
    // not a comment. Nothing leaves the grid again, so header and link lines have to come before
    // it.
    if (inGrid) {
      // Blank lines make no row but have been counted, so the numbers in messages still match the
      // text.
      if (line.empty()) continue;
      if (!rows.empty() && line.size() != rows.front().size()) {
        return fail(lineNumber, "row is " + std::to_string(line.size()) + " cells wide, the first row " +
                                    std::to_string(rows.front().size()));
      }
      rows.push_back(line);
      // Keeps each row's place in the text, since unknown characters are found after all lines
      // have been read.
      rowLines.push_back(lineNumber);
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "grid") {
      // The branches below read their numbers inside the condition, so "music x" fails there and
      // falls through to the last else as a fault. What follows the expected numbers is not read,
      // so a note may stand behind them. A repeated music, color or finish line replaces the
      // earlier value, while links add up.
      inGrid = true;
    } else if (std::int32_t v = 0; (word == "music" || word == "color") && words >> v) {
      (word == "music" ? level.music : level.color) = v;
    } else if (word == "finish" && words >> level.finalPointX >> level.finalPointY) {
      hasFinish = true;
    } else if (game::AtlasPosition a, c; word == "link" && words >> a.x >> a.y >> c.x >> c.y) {
      links.push_back({a, c});
    } else {
      return fail(lineNumber, "expected music, color, finish, link or grid: '" + line + "'");
    }
  }
  if (rows.empty()) return fail(lineNumber, "no grid rows");
  if (!hasFinish) return fail(lineNumber, "no finish line");
  if (level.color && !level.music) return fail(lineNumber, "a color line needs a music line");

  const int height = static_cast<int>(rows.size());
  const int width = static_cast<int>(rows.front().size());
  // Replaces the empty atlas, so cells and links have to be set after this.
  level.atlas = game::VrelAtlas(width, height);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      auto type = TypeOf(rows[row][x]);
      if (!type) {
        return fail(rowLines[row], std::string("unknown cell character '") + rows[row][x] + "'");
      }
      // With a height of 3, text row 0 goes to y = 2 and text row 2 to y = 0.
      level.atlas.SetAtlasItem(x, height - 1 - row, *type);
    }
  }
  // Links stand above the grid in the text but have to wait until the atlas has its size.
  for (const auto& [anchor, child] : links) level.atlas.SetLinkedAtlasPosition(anchor.x, anchor.y, child);
  return level;
}

}  // namespace tools
