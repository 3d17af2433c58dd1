#include "game/level/level_file.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/codec/gzip.h"
#include "engine/core/log.h"
#include "game/level/atlas_links.h"
#include "game/level/byte_reader.h"

using game::AtlasPosition;
using game::ItemType;
using game::LevelFile;
using game::LevelLimits;
using game::VrelAtlas;
using testing::ElementsAre;
using testing_support::Links;
using testing::HasSubstr;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Captures error lines while a test runs.
struct LogCapture {
  std::vector<std::string> errors;
  engine::Log::Sink previous;
  LogCapture() {
    engine::Log::SetEchoToStderr(false);
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~LogCapture() {
    engine::Log::SetSink(previous);
    engine::Log::SetEchoToStderr(true);
  }
};

template <class T>
void Put(Bytes& out, T value) {
  game::WriteLittleEndian(out, value);
}

// A hand-made file of any version: 40 by 8, finish (30, 2), music 3, colour
// 5 where the version has one, cell (1, 0) Ground, (0, 1) Platform, (39, 7)
// Coin, and one link (1, 0) -> (6, 0).
struct VersionCase {
  const char* name;
  std::int32_t tag;
  bool rowMajor;
  std::size_t linkRecord;
  bool longHeader;
};

Bytes HandMadeFile(const VersionCase& v) {
  const int w = 40;
  const int h = 8;
  Bytes out;
  Put<std::int32_t>(out, v.tag < 0x8000 ? w : v.tag);
  if (v.tag < 0x8000) {
    Put<std::int32_t>(out, h);
    Put<std::int32_t>(out, 1);
    Put<std::int32_t>(out, 30);
    Put<std::int32_t>(out, 2);
  } else {
    Put<std::int32_t>(out, 3);
    if (v.longHeader) Put<std::int32_t>(out, 5);
    Put<std::int16_t>(out, w);
    Put<std::int16_t>(out, h);
    Put<std::int32_t>(out, 1);
    Put<std::int16_t>(out, 30);
    Put<std::int16_t>(out, 2);
  }
  Bytes cells(w * h, 0);
  auto at = [&](int x, int y) -> std::uint8_t& { return cells[v.rowMajor ? x + y * w : y + x * h]; };
  at(1, 0) = 1;
  at(0, 1) = 20;
  at(39, 7) = 82;
  out.insert(out.end(), cells.begin(), cells.end());
  if (v.linkRecord == 16) {
    Put<std::int64_t>(out, (1LL << 32) | 0);
    Put<std::int32_t>(out, 6);
    Put<std::int32_t>(out, 0);
  } else {
    Put<std::uint32_t>(out, (1u << 16) | 0);
    Put<std::int16_t>(out, 6);
    Put<std::int16_t>(out, 0);
  }
  return engine::Gzip::Compress(out);
}

class LevelFileVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(LevelFileVersionTest, ReadsCellsLinksAndHeaderOfItsVersion) {
  const VersionCase& v = GetParam();
  auto data = LevelFile::Read(HandMadeFile(v), LevelLimits{});
  ASSERT_TRUE(data);
  EXPECT_EQ(data->header.width, 40);
  EXPECT_EQ(data->header.height, 8);
  EXPECT_EQ(data->header.finalPointX, 30);
  EXPECT_EQ(data->header.finalPointY, 2);
  EXPECT_EQ(data->header.music, v.tag < 0x8000 ? std::nullopt : std::optional<std::int32_t>(3));
  EXPECT_EQ(data->header.color, v.longHeader ? std::optional<std::int32_t>(5) : std::nullopt);
  EXPECT_EQ(data->atlas.Item(1, 0), ItemType::Ground);
  EXPECT_EQ(data->atlas.Item(0, 1), ItemType::Platform);
  EXPECT_EQ(data->atlas.Item(39, 7), ItemType::PickupCoin);
  EXPECT_EQ(data->atlas.Item(2, 0), ItemType::Null);
  EXPECT_THAT(Links(data->atlas), ElementsAre("1,0->6,0"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryVersion, LevelFileVersionTest,
    testing::Values(VersionCase{"VER_0", 40, false, 16, false}, VersionCase{"VER_1", 0x8000, false, 16, false},
                    VersionCase{"VER_2", 0x8001, false, 8, false}, VersionCase{"VER_3", 0x8002, true, 8, false},
                    VersionCase{"VER_4", 0x8003, true, 8, true}, VersionCase{"Later", 0x8005, true, 8, true}),
    [](const auto& info) { return std::string(info.param.name); });

VrelAtlas EveryItemAtlas() {
  VrelAtlas atlas(48, 10);
  for (int x = 0; x < static_cast<int>(game::kCellItemTypes.size()); ++x) {
    atlas.SetAtlasItem(x, x % 10, game::kCellItemTypes[x]);
  }
  // Also codes no item knows: a reader keeps bytes as they stand.
  atlas.SetAtlasItem(45, 9, static_cast<ItemType>(200));
  atlas.SetLinkedAtlasPosition(25, 5, AtlasPosition{30, 9});
  atlas.SetLinkedAtlasPosition(0, 0, AtlasPosition{-3, 2});
  atlas.SetLinkedAtlasPosition(47, 9, AtlasPosition{47, 0});
  return atlas;
}

TEST(LevelFileTest, RoundTripKeepsEveryItemTypeLinksAndHeader) {
  VrelAtlas atlas = EveryItemAtlas();
  auto data = LevelFile::Read(LevelFile::Write(7, 4, 38, 6, atlas), LevelLimits{});
  ASSERT_TRUE(data);
  EXPECT_EQ(data->header.tag, 0x8003);
  EXPECT_EQ(data->header.music, 7);
  EXPECT_EQ(data->header.color, 4);
  EXPECT_EQ(data->header.finalPointX, 38);
  EXPECT_EQ(data->header.finalPointY, 6);
  EXPECT_EQ(data->atlas.Width(), 48);
  EXPECT_EQ(data->atlas.Height(), 10);
  EXPECT_EQ(data->atlas.AtlasToByteArray(), atlas.AtlasToByteArray());
  EXPECT_EQ(Links(data->atlas), Links(atlas));
}

TEST(LevelFileTest, WriterLaysOutTheLongHeaderCellsAndLinks) {
  VrelAtlas atlas(32, 8);
  atlas.SetAtlasItem(1, 0, ItemType::Ground);
  atlas.SetAtlasItem(0, 1, ItemType::Jelly);
  atlas.SetLinkedAtlasPosition(3, 1, AtlasPosition{5, 2});
  Bytes content = LevelFile::WriteInflated(2, 9, 22, 0, atlas);
  ASSERT_EQ(content.size(), 24u + 256 + 8);
  EXPECT_THAT(Bytes(content.begin(), content.begin() + 24),
              ElementsAre(0x03, 0x80, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0, 32, 0, 8, 0, 1, 0, 0, 0, 22, 0, 0, 0));
  EXPECT_EQ(content[24 + 1], 1);        // cell (1, 0)
  EXPECT_EQ(content[24 + 0 + 32], 5);   // cell (0, 1), row-major
  EXPECT_THAT(Bytes(content.end() - 8, content.end()), ElementsAre(1, 0, 3, 0, 5, 0, 2, 0));

  // No links: no link bytes, count 0.
  atlas.DelLinkedAtlasPosition(3, 1);
  content = LevelFile::WriteInflated(2, 9, 22, 0, atlas);
  EXPECT_EQ(content.size(), 24u + 256);
  EXPECT_THAT(Bytes(content.begin() + 16, content.begin() + 20), ElementsAre(0, 0, 0, 0));
  // The stored form is gzip.
  Bytes stored = LevelFile::Write(2, 9, 22, 0, atlas);
  EXPECT_THAT(Bytes(stored.begin(), stored.begin() + 2), ElementsAre(0x1F, 0x8B));
}

TEST(LevelFileTest, LargestLevelIndexesCellsRowMajor) {
  VrelAtlas atlas(1000, 150);
  atlas.SetAtlasItem(999, 149, ItemType::Checkpoint);
  atlas.SetAtlasItem(3, 2, ItemType::Pipe);
  Bytes content = LevelFile::WriteInflated(0, 0, 990, 0, atlas);
  ASSERT_EQ(content.size(), 24u + 150000);
  EXPECT_EQ(content[24 + 3 + 2 * 1000], 40);
  EXPECT_EQ(content[24 + 999 + 149 * 1000], 100);
  EXPECT_TRUE(LevelFile::ReadInflated(content, LevelLimits{}));
}

TEST(LevelFileTest, EveryTruncationIsRejectedWithALogLine) {
  LogCapture log;
  VrelAtlas atlas = EveryItemAtlas();
  Bytes stored = LevelFile::Write(1, 2, 30, 3, atlas);
  Bytes content = LevelFile::WriteInflated(1, 2, 30, 3, atlas);
  for (std::size_t n = 0; n < stored.size(); ++n) {
    log.errors.clear();
    EXPECT_FALSE(LevelFile::Read(std::span(stored.data(), n), LevelLimits{}, "cut")) << n;
    EXPECT_FALSE(log.errors.empty()) << n;
  }
  for (std::size_t n = 0; n < content.size(); ++n) {
    log.errors.clear();
    EXPECT_FALSE(LevelFile::ReadInflated(std::span(content.data(), n), LevelLimits{}, "cut")) << n;
    ASSERT_EQ(log.errors.size(), 1u) << n;
    EXPECT_THAT(log.errors[0], HasSubstr("Level file 'cut' rejected"));
  }
  EXPECT_TRUE(LevelFile::ReadInflated(content, LevelLimits{}));
}

struct HeaderCase {
  const char* name;
  int width;
  int height;
  int finalX;
  int finalY;
  int links;
  const char* why;
};

class LevelFileHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(LevelFileHeaderTest, RejectsAHeaderOutsideTheLimits) {
  const HeaderCase& c = GetParam();
  LogCapture log;
  Bytes content;
  Put<std::int32_t>(content, 0x8003);
  Put<std::int32_t>(content, 0);
  Put<std::int32_t>(content, 0);
  Put<std::int16_t>(content, static_cast<std::int16_t>(c.width));
  Put<std::int16_t>(content, static_cast<std::int16_t>(c.height));
  Put<std::int32_t>(content, c.links);
  Put<std::int16_t>(content, static_cast<std::int16_t>(c.finalX));
  Put<std::int16_t>(content, static_cast<std::int16_t>(c.finalY));
  const int cells = std::max(c.width, 0) * std::max(c.height, 0);
  content.resize(content.size() + (cells < 400000 ? cells : 0) + 4 * 8, 0);
  EXPECT_FALSE(LevelFile::Read(engine::Gzip::Compress(content), LevelLimits{40, 10}, "hostile"));
  ASSERT_FALSE(log.errors.empty());
  EXPECT_THAT(log.errors.back(), HasSubstr(c.why));
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, LevelFileHeaderTest,
    testing::Values(HeaderCase{"TooWide", 41, 8, 0, 0, 0, "size 41 by 8"},
                    HeaderCase{"TooHigh", 32, 11, 0, 0, 0, "size 32 by 11"},
                    HeaderCase{"Narrow", 31, 8, 0, 0, 0, "size 31 by 8"},
                    HeaderCase{"Low", 32, 7, 0, 0, 0, "size 32 by 7"},
                    HeaderCase{"NegativeWidth", -32, 8, 0, 0, 0, "size -32 by 8"},
                    HeaderCase{"Huge", 32767, 32767, 0, 0, 0, "size 32767 by 32767"},
                    HeaderCase{"FinishRight", 32, 8, 32, 0, 0, "finish (32, 0)"},
                    HeaderCase{"FinishBelow", 32, 8, 0, -1, 0, "finish (0, -1)"},
                    HeaderCase{"MoreLinksThanBytes", 32, 8, 0, 0, 5, "5 links announced, 32 bytes left"},
                    HeaderCase{"LinkCountAboveCells", 32, 8, 0, 0, 0x7FFFFFFF, "link count 2147483647"},
                    HeaderCase{"NegativeLinkCount", 32, 8, 0, 0, -1, "link count -1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileTest, VersionZeroWithANegativeWidthIsRejected) {
  LogCapture log;
  Bytes content;
  for (std::int32_t v : {-5, 8, 0, 0, 0}) Put<std::int32_t>(content, v);
  EXPECT_FALSE(LevelFile::ReadInflated(content, LevelLimits{}));
  EXPECT_THAT(log.errors.back(), HasSubstr("size -5 by 8"));
}

TEST(LevelFileTest, AStreamThatInflatesWithoutEndIsCutOffAtTheLimit) {
  LogCapture log;
  // A valid header followed by far more zeros than a level can hold: deflate
  // packs them a thousand to one.
  Bytes content = LevelFile::WriteInflated(0, 0, 0, 0, VrelAtlas(32, 8));
  content.resize(16u << 20, 0);
  Bytes bomb = engine::Gzip::Compress(content);
  ASSERT_LT(bomb.size(), 100000u);
  EXPECT_FALSE(LevelFile::Read(bomb, LevelLimits{}, "bomb"));
  EXPECT_THAT(log.errors.back(), HasSubstr("inflates past"));
}

TEST(LevelFileTest, GarbageIsNotAGzipStream) {
  LogCapture log;
  const Bytes garbage{'n', 'o', 't', ' ', 'g', 'z', 'i', 'p'};
  EXPECT_FALSE(LevelFile::Read(garbage, LevelLimits{}, "garbage"));
  EXPECT_THAT(log.errors.back(), HasSubstr("Level file 'garbage' rejected"));
}

}  // namespace
