/*
 * Checks the byte form of a VrelAtlas, through a file and through vectors built by hand. Header
 * supplies the leading sizes, a test appends the cell and link bytes its case needs, and Load
 * gives either an atlas or a result that tests false.
 */
#include <filesystem>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/level/byte_reader.h"
#include "game/level/vrel_atlas.h"
#include "support/test_engine.h"

using game::AtlasPosition;
using game::ItemType;
using game::VrelAtlas;
using testing::ElementsAre;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Header(std::int32_t w, std::int32_t h, std::int32_t links) {
  Bytes out;
  game::WriteLittleEndian(out, w);
  game::WriteLittleEndian(out, h);
  game::WriteLittleEndian(out, links);
  return out;
}

TEST(PatternFileTest, SavesIntoANewFolderAndLoadsTheSameGrid) {
  auto dir = testing_support::MakeTempDir("pattern");
  VrelAtlas atlas(3, 2);
  atlas.SetAtlasItem(0, 0, ItemType::PlatformThrowUp);
  atlas.SetAtlasItem(2, 1, ItemType::Blueprint);
  atlas.SetLinkedAtlasPosition(0, 0, AtlasPosition{2, 1});
  const auto path = dir / "Patterns" / "sub" / "jump.vrelatlas";
  ASSERT_TRUE(atlas.Save(path));
  // 12 header bytes, 6 cells of one byte and one 8-byte link make 26.
  EXPECT_EQ(std::filesystem::file_size(path), 12u + 3 * 2 + 8 * 1);
  EXPECT_THAT(atlas.ToPatternBytes(),
              ElementsAre(3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 45, 0, 0, 0, 0, 90, 0, 0, 0, 0, 2, 0, 1, 0));
  auto back = VrelAtlas::Load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->AtlasToByteArray(), atlas.AtlasToByteArray());
  ASSERT_TRUE(back->GetLinkedAtlasPosition(0, 0));
  EXPECT_EQ(back->GetLinkedAtlasPosition(0, 0)->x, 2);
  std::filesystem::remove_all(dir);
}

// A 4 by 4 grid needs 16 cell bytes but gets one. The size from the header is kept, and even that
// one byte is not applied.
TEST(PatternFileTest, TooShortForItsCellsGivesEmptyCells) {
  Bytes bytes = Header(4, 4, 0);
  bytes.push_back(1);
  auto atlas = VrelAtlas::Load(bytes);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Width(), 4);
  EXPECT_TRUE(atlas->IsAtlasRectEmpty(0, 0, 4, 4));
}

// Missing cells are tolerated, missing links are not: shortLinks announces two links, 16 bytes,
// but has only 12 after its cell. 32767 by 32767 is refused too, although the product still fits a
// signed 32-bit integer.
TEST(PatternFileTest, DamagedHeadersAndMissingLinksAreRejected) {
  Bytes shortLinks = Header(1, 1, 2);
  shortLinks.push_back(1);
  shortLinks.resize(shortLinks.size() + 12, 0);
  for (const Bytes& bad : {Bytes{1, 0, 0, 0, 1, 0}, Header(-1, 2, 0), Header(2, -1, 0), Header(1, 1, -1),
                           Header(32768, 1, 0), Header(32767, 32767, 0), shortLinks}) {
    EXPECT_FALSE(VrelAtlas::Load(bad));
  }
  EXPECT_FALSE(VrelAtlas::Load(std::filesystem::path("/nonexistent/x.vrelatlas")));
}

}  // namespace
