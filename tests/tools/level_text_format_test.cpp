/*
 * These tests check the text form of a level in both directions: text parsed into a grid with its
 * header values, and a grid written back as text. Small hand-written levels pin down the
 * characters, the row order and the error messages. The parameterised test goes through the binary
 * level file as well, to show that absent header values survive the whole trip. The last test
 * compares committed text and binary files pair by pair.
 */
#include "level_text/level_text_format.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/storage/atomic_file.h"
#include "game/level/level_file.h"

using game::ItemType;
using testing::HasSubstr;
using tools::LevelTextFormat;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VREL_TEST_DATA_DIR) / "levels";

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LevelTextFormatTest, EveryCellTypeHasItsOwnCharacter) {
  std::set<char> seen;
  for (ItemType t : game::kCellItemTypes) {
    auto c = LevelTextFormat::CharOf(t);
    ASSERT_TRUE(c) << static_cast<int>(t);
    // The insert fails on a character already seen, which proves no two types share one; the next
    // check proves the mapping can be reversed.
    EXPECT_TRUE(seen.insert(*c).second) << *c;
    EXPECT_EQ(LevelTextFormat::TypeOf(*c), t);
  }
  EXPECT_FALSE(LevelTextFormat::CharOf(ItemType::ChildItem));
}

TEST(LevelTextFormatTest, TextRoundTripsThroughTheGrid) {
  // Rows are written top first while y counts upwards, so "S..$" is y = 1 and "#__#" is y = 0. The
  // link line therefore runs from the 'S' at (0, 1) to the '$' at (3, 1).
  const std::string text =
      "music 2\ncolor 1\nfinish 3 0\nlink 0 1 3 1\ngrid\n"
      "S..$\n"
      "#__#\n";
  auto level = LevelTextFormat::Parse(text);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->atlas.Width(), 4);
  EXPECT_EQ(level->atlas.Height(), 2);
  EXPECT_EQ(level->atlas.Item(0, 1), ItemType::PlatformThrowUp);
  EXPECT_EQ(level->atlas.Item(1, 0), ItemType::Platform);
  EXPECT_EQ(level->atlas.GetLinkedAtlasPosition(0, 1)->x, 3);
  EXPECT_EQ(LevelTextFormat::Write(*level), text);
}

TEST(LevelTextFormatTest, MalformedTextNamesTheLineAndFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  for (const Case& c : {Case{"finish 1 0\ngrid\n##\n#\n", "line 4: row is 1 cells wide"},
                        Case{"finish 1 0\ngrid\n#?\n", "line 3: unknown cell character '?'"},
                        Case{"grid\n##\n", "no finish line"}, Case{"finish 1 0\n", "no grid rows"},
                        Case{"finish 1\ngrid\n#\n", "line 1: expected music"},
                        Case{"color 2\nfinish 0 0\ngrid\n#\n", "a color line needs a music line"}}) {
    std::string error;
    EXPECT_FALSE(LevelTextFormat::Parse(c.text, &error)) << c.text;
    EXPECT_THAT(error, HasSubstr(c.fault)) << c.text;
  }
  std::string error;
  tools::LevelText unknown{0, 0, 0, 0, game::VrelAtlas(2, 1)};
  // Code 12 has no character, so Write must refuse the level and name the cell rather than put
  // something else in its place.
  unknown.atlas.SetAtlasItem(1, 0, static_cast<ItemType>(12));
  EXPECT_FALSE(LevelTextFormat::Write(unknown, &error));
  EXPECT_THAT(error, HasSubstr("cell (1, 0) holds code 12"));
}

// An empty optional means the file does not carry the value, which is different from carrying 0.
// headerLines is the exact text expected before the link line.
struct OldFileCase {
  const char* name;
  std::optional<std::int32_t> music;
  std::optional<std::int32_t> color;
  const char* headerLines;
};

class LevelTextOldFileTest : public testing::TestWithParam<OldFileCase> {};

// What a file does not carry is shown as missing, not as 0, and stays
// missing when the text is encoded again.
TEST_P(LevelTextOldFileTest, MissingMusicAndColourStayMissing) {
  const OldFileCase& c = GetParam();
  game::VrelAtlas atlas(32, 8);
  atlas.SetAtlasItem(1, 0, ItemType::PlatformThrowUp);
  atlas.SetLinkedAtlasPosition(1, 0, game::AtlasPosition{6, 2});
  game::LevelHeader header;
  header.music = c.music;
  header.color = c.color;
  header.finalPointX = 22;
  // Writing and reading back lets the level file code choose the tag from the values present, so
  // the test need not name one.
  auto file = game::LevelFile::Read(game::LevelFile::Write(header, atlas), game::LevelLimits{});
  ASSERT_TRUE(file);
  const std::int32_t tag = file->header.tag;
  auto text = LevelTextFormat::Write({file->header.music, file->header.color, 22, 0, std::move(file->atlas)});
  ASSERT_TRUE(text);
  // The one link set above makes Write put out a link line, and cutting there leaves just the
  // header lines. An invented "music 0" or "color 0" would show up here.
  EXPECT_EQ(text->substr(0, text->find("link")), c.headerLines);

  auto parsed = LevelTextFormat::Parse(*text);
  ASSERT_TRUE(parsed);
  // Only music and colour are copied, as they are what the tag is expected to follow; the finish
  // point is left out and not compared.
  game::LevelHeader again;
  again.music = parsed->music;
  again.color = parsed->color;
  auto reencoded = game::LevelFile::Read(game::LevelFile::Write(again, parsed->atlas), game::LevelLimits{});
  ASSERT_TRUE(reencoded);
  EXPECT_EQ(reencoded->header.tag, tag);
  EXPECT_EQ(reencoded->header.music, c.music);
  EXPECT_EQ(reencoded->header.color, c.color);
}

// Version4 has colour 0 on purpose: it must be written as "color 0", while the empty colour of
// Version3 must give no line.
INSTANTIATE_TEST_SUITE_P(Versions, LevelTextOldFileTest,
                         testing::Values(OldFileCase{"Version0", std::nullopt, std::nullopt, "finish 22 0\n"},
                                         OldFileCase{"Version3", 4, std::nullopt, "music 4\nfinish 22 0\n"},
                                         OldFileCase{"Version4", 4, 0, "music 4\ncolor 0\nfinish 22 0\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The committed level files are what the tool made of the committed texts.
TEST(LevelTextFormatTest, FixtureLevelsMatchTheirTextForm) {
  // Counts the pairs compared, since a loop over a folder without texts would otherwise pass
  // without checking anything.
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    if (entry.path().extension() != ".txt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto level = LevelTextFormat::Parse(ReadText(entry.path()));
    ASSERT_TRUE(level);
    // The binary partner has the same name with the extension swapped, so a text without one fails
    // the test.
    auto bytes = engine::AtomicFile::Read(std::filesystem::path(entry.path()).replace_extension(".bytes"), 1 << 20);
    ASSERT_TRUE(bytes);
    auto file = game::LevelFile::Read(*bytes, game::LevelLimits{});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->header.music, level->music);
    EXPECT_EQ(file->header.color, level->color);
    EXPECT_EQ(file->header.finalPointX, level->finalPointX);
    EXPECT_EQ(file->header.finalPointY, level->finalPointY);
    EXPECT_EQ(file->atlas.AtlasToByteArray(), level->atlas.AtlasToByteArray());
    // This has to come last because both atlases are moved from. Equal zero headers leave only the
    // grid and links to differ, which covers the links in text form too.
    EXPECT_EQ(LevelTextFormat::Write({0, 0, 0, 0, std::move(file->atlas)}),
              LevelTextFormat::Write({0, 0, 0, 0, std::move(level->atlas)}));
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
