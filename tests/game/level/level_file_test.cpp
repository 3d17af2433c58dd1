/*
 * Checks the reading and writing of stored levels: a gzip stream with a header, one byte per cell
 * and then the link records. Good input is either put together by hand, to cover the older
 * layouts, or written by LevelFile and read back. Bad input is cut short, too long or announces
 * sizes it must not have, and the tests expect an empty result and a log line with the reason. A
 * finish or link outside the grid is no ground for refusal: it is moved or dropped with a warning.
 * LogCapture has to be alive before the read whose lines are checked.
 */
#include "game/level/level_file.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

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

// Captures error and warning lines while a test runs.
struct LogCapture {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  // The sink that was active before, kept so that the destructor can put it back.
  engine::Log::Sink previous;
  LogCapture() {
    engine::Log::SetEchoToStderr(false);
    // The sink captures this, so it is valid only while the object lives and stays where it was
    // built.
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
      if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  // The old sink returns before the two vectors are destroyed, so no later log line can reach
  // them.
  ~LogCapture() {
    engine::Log::SetSink(previous);
    engine::Log::SetEchoToStderr(true);
  }
};

// T sets the width of the field in the file. Callers name it explicitly, since an int argument
// would otherwise be deduced as four bytes where the layout wants two.
template <class T>
void Put(Bytes& out, T value) {
  game::WriteLittleEndian(out, value);
}

// A hand-made file of any version: 40 by 8, finish (30, 2), music 3, colour
// 5 where the version has one, cell (1, 0) Ground, (0, 1) Platform, (39, 7)
// Coin, and one link (1, 0) -> (6, 0).
struct VersionCase {
  const char* name;
  // From 0x8000 upwards this is a version mark. Below that it stands for the oldest layout, which
  // has no mark and starts with the width itself, hence 40 for VER_0.
  std::int32_t tag;
  bool rowMajor;
  // Size of one link in bytes: 16 with 32-bit coordinates, 8 with 16-bit ones.
  std::size_t linkRecord;
  // True where the header has a colour after the music.
  bool longHeader;
};

Bytes HandMadeFile(const VersionCase& v) {
  const int w = 40;
  const int h = 8;
  Bytes out;
  Put<std::int32_t>(out, v.tag < 0x8000 ? w : v.tag);
  // The oldest header is five 32-bit values: width, height, link count and the finish. It has no
  // music, which the reader must report as absent and not as 0.
  if (v.tag < 0x8000) {
    Put<std::int32_t>(out, h);
    Put<std::int32_t>(out, 1);
    Put<std::int32_t>(out, 30);
    Put<std::int32_t>(out, 2);
  } else {
    // The later header goes on after the mark with music, perhaps colour, and then 16-bit sizes
    // and finish around a 32-bit link count. That makes 20 bytes, or 24 with colour.
    Put<std::int32_t>(out, 3);
    if (v.longHeader) Put<std::int32_t>(out, 5);
    Put<std::int16_t>(out, w);
    Put<std::int16_t>(out, h);
    Put<std::int32_t>(out, 1);
    Put<std::int16_t>(out, 30);
    Put<std::int16_t>(out, 2);
  }
  Bytes cells(w * h, 0);
  // The two cell orders put the same cell at different bytes: (1, 0) is byte 1 by rows and byte 8
  // by columns, (0, 1) is byte 40 by rows and byte 1 by columns. A reader that mixes them up fails
  // on these two; (39, 7) is byte 319, the last, in both.
  auto at = [&](int x, int y) -> std::uint8_t& { return cells[v.rowMajor ? x + y * w : y + x * h]; };
  at(1, 0) = 1;
  at(0, 1) = 20;
  at(39, 7) = 82;
  out.insert(out.end(), cells.begin(), cells.end());
  if (v.linkRecord == 16) {
    // The anchor is one integer with x in the upper half and y in the lower, so in little-endian
    // order y comes first in the file. The child follows as x, then y.
    Put<std::int64_t>(out, (1LL << 32) | 0);
    Put<std::int32_t>(out, 6);
    Put<std::int32_t>(out, 0);
  } else {
    // The same packing at half the width: x in the upper 16 bits, y in the lower.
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
  // A cell that was left at 0 must stay empty, which catches cells that are shifted by one.
  EXPECT_EQ(data->atlas.Item(2, 0), ItemType::Null);
  EXPECT_THAT(Links(data->atlas), ElementsAre("1,0->6,0"));
}

// The first field of a case becomes the test's name. "Later" has a mark above 0x8003 and is
// expected to read like VER_4.
INSTANTIATE_TEST_SUITE_P(
    EveryVersion, LevelFileVersionTest,
    testing::Values(VersionCase{"VER_0", 40, false, 16, false}, VersionCase{"VER_1", 0x8000, false, 16, false},
                    VersionCase{"VER_2", 0x8001, false, 8, false}, VersionCase{"VER_3", 0x8002, true, 8, false},
                    VersionCase{"VER_4", 0x8003, true, 8, true}, VersionCase{"Later", 0x8005, true, 8, true}),
    [](const auto& info) { return std::string(info.param.name); });

VrelAtlas EveryItemAtlas() {
  VrelAtlas atlas(48, 10);
  for (int x = 0; x < static_cast<int>(game::kCellItemTypes.size()); ++x) {
    // One type per column, going down the rows and starting over after ten: index 13 lands on (13,
    // 3). Column 45 gets row 5 at most, so the extra code at (45, 9) overwrites nothing.
    atlas.SetAtlasItem(x, x % 10, game::kCellItemTypes[x]);
  }
  // Also codes no item knows: a reader keeps bytes as they stand.
  atlas.SetAtlasItem(45, 9, static_cast<ItemType>(200));
  atlas.SetLinkedAtlasPosition(25, 5, AtlasPosition{30, 9});
  // This link and the next use the four corners of the 48 by 10 grid as anchors and children, so
  // the outermost valid coordinates are covered.
  atlas.SetLinkedAtlasPosition(0, 0, AtlasPosition{0, 9});
  atlas.SetLinkedAtlasPosition(47, 9, AtlasPosition{47, 0});
  return atlas;
}

TEST(LevelFileTest, RoundTripKeepsEveryItemTypeLinksAndHeader) {
  VrelAtlas atlas = EveryItemAtlas();
  // The arguments are music, colour, finish x and finish y. The values differ from one another, so
  // two swapped fields would show.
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
  // 24 bytes of header, 32 * 8 = 256 cells and one link of 8 bytes.
  ASSERT_EQ(content.size(), 24u + 256 + 8);
  EXPECT_THAT(Bytes(content.begin(), content.begin() + 24),
              ElementsAre(0x03, 0x80, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0, 32, 0, 8, 0, 1, 0, 0, 0, 22, 0, 0, 0));
  EXPECT_EQ(content[24 + 1], 1);        // cell (1, 0)
  EXPECT_EQ(content[24 + 0 + 32], 5);   // cell (0, 1), row-major
  // The link (3, 1) -> (5, 2) is stored as 1, 3, 5, 2 in 16-bit values: the anchor has y first
  // because it is packed into one integer, the child has x first.
  EXPECT_THAT(Bytes(content.end() - 8, content.end()), ElementsAre(1, 0, 3, 0, 5, 0, 2, 0));

  // No links: no link bytes, count 0.
  atlas.DelLinkedAtlasPosition(3, 1);
  content = LevelFile::WriteInflated(2, 9, 22, 0, atlas);
  EXPECT_EQ(content.size(), 24u + 256);
  // The link count sits at byte 16, after three 32-bit values and the two 16-bit sizes.
  EXPECT_THAT(Bytes(content.begin() + 16, content.begin() + 20), ElementsAre(0, 0, 0, 0));
  // The stored form is gzip.
  Bytes stored = LevelFile::Write(2, 9, 22, 0, atlas);
  // These are the two bytes that open any gzip stream.
  EXPECT_THAT(Bytes(stored.begin(), stored.begin() + 2), ElementsAre(0x1F, 0x8B));
}

TEST(LevelFileTest, LargestLevelIndexesCellsRowMajor) {
  VrelAtlas atlas(1000, 150);
  atlas.SetAtlasItem(999, 149, ItemType::Checkpoint);
  atlas.SetAtlasItem(3, 2, ItemType::Pipe);
  Bytes content = LevelFile::WriteInflated(0, 0, 990, 0, atlas);
  ASSERT_EQ(content.size(), 24u + 150000);
  // Cell (3, 2) is number 3 + 2 * 1000 = 2003. The last cell is number 149999, beyond what 16 bits
  // can count.
  EXPECT_EQ(content[24 + 3 + 2 * 1000], 40);
  EXPECT_EQ(content[24 + 999 + 149 * 1000], 100);
  EXPECT_TRUE(LevelFile::ReadInflated(content, LevelLimits{}));
}

TEST(LevelFileTest, EveryTruncationIsRejectedWithALogLine) {
  LogCapture log;
  VrelAtlas atlas = EveryItemAtlas();
  Bytes stored = LevelFile::Write(1, 2, 30, 3, atlas);
  Bytes content = LevelFile::WriteInflated(1, 2, 30, 3, atlas);
  // Starts at 0, so empty input is covered too. The errors are cleared on each pass, so an old
  // line cannot pass for a new one.
  for (std::size_t n = 0; n < stored.size(); ++n) {
    log.errors.clear();
    EXPECT_FALSE(LevelFile::Read(std::span(stored.data(), n), LevelLimits{}, "cut")) << n;
    EXPECT_FALSE(log.errors.empty()) << n;
  }
  for (std::size_t n = 0; n < content.size(); ++n) {
    log.errors.clear();
    EXPECT_FALSE(LevelFile::ReadInflated(std::span(content.data(), n), LevelLimits{}, "cut")) << n;
    // Cut after decompression, the content must give exactly one line; the compressed loop above
    // asks only for at least one. ASSERT guards the access to errors[0].
    ASSERT_EQ(log.errors.size(), 1u) << n;
    EXPECT_THAT(log.errors[0], HasSubstr("Level file 'cut' rejected"));
  }
  // The full content is accepted, so the refusals above come from the cut alone.
  EXPECT_TRUE(LevelFile::ReadInflated(content, LevelLimits{}));
}

// A VER_4 header with music and colour 0, written as the file has it.
Bytes LongHeader(int width, int height, int links, int finalX, int finalY) {
  Bytes out;
  Put<std::int32_t>(out, 0x8003);
  Put<std::int32_t>(out, 0);
  Put<std::int32_t>(out, 0);
  // The sizes are stored in 16 bits with a sign: -32 survives as it is, and 32767 is the largest
  // value a case can use.
  Put<std::int16_t>(out, static_cast<std::int16_t>(width));
  Put<std::int16_t>(out, static_cast<std::int16_t>(height));
  Put<std::int32_t>(out, links);
  Put<std::int16_t>(out, static_cast<std::int16_t>(finalX));
  Put<std::int16_t>(out, static_cast<std::int16_t>(finalY));
  return out;
}

struct HeaderCase {
  const char* name;
  int width;
  int height;
  int finalX;
  int finalY;
  int links;
  // Text that the last error line must contain, so that a case refused for some other reason
  // fails.
  const char* why;
};

class LevelFileHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(LevelFileHeaderTest, RejectsAHeaderOutsideTheLimits) {
  const HeaderCase& c = GetParam();
  LogCapture log;
  Bytes content = LongHeader(c.width, c.height, c.links, c.finalX, c.finalY);
  // A negative size counts as 0 here, or the resize below would get a wrong length. The largest
  // case, 32767 * 32767, still fits an int.
  const int cells = std::max(c.width, 0) * std::max(c.height, 0);
  // Adds the announced cells, except for the huge case, and 32 further bytes, room for four links.
  // A case that announces five is therefore short by one link.
  content.resize(content.size() + (cells < 400000 ? cells : 0) + 4 * 8, 0);
  EXPECT_FALSE(LevelFile::Read(engine::Gzip::Compress(content), LevelLimits{40, 10}, "hostile"));
  ASSERT_FALSE(log.errors.empty());
  EXPECT_THAT(log.errors.back(), HasSubstr(c.why));
}

// With limits of 40 by 10, the sizes 41 and 11 are one too large. 31 and 7 are one below the
// smallest level, 32 by 8.
INSTANTIATE_TEST_SUITE_P(
    Hostile, LevelFileHeaderTest,
    testing::Values(HeaderCase{"TooWide", 41, 8, 0, 0, 0, "size 41 by 8"},
                    HeaderCase{"TooHigh", 32, 11, 0, 0, 0, "size 32 by 11"},
                    HeaderCase{"Narrow", 31, 8, 0, 0, 0, "size 31 by 8"},
                    HeaderCase{"Low", 32, 7, 0, 0, 0, "size 32 by 7"},
                    HeaderCase{"NegativeWidth", -32, 8, 0, 0, 0, "size -32 by 8"},
                    HeaderCase{"Huge", 32767, 32767, 0, 0, 0, "size 32767 by 32767"},
                    HeaderCase{"MoreLinksThanBytes", 32, 8, 0, 0, 5, "5 links announced, 32 bytes left"},
                    HeaderCase{"LinkCountAboveCells", 32, 8, 0, 0, 0x7FFFFFFF, "link count 2147483647"},
                    HeaderCase{"NegativeLinkCount", 32, 8, 0, 0, -1, "link count -1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileTest, VersionZeroWithANegativeWidthIsRejected) {
  LogCapture log;
  Bytes content;
  // -5 is below 0x8000, so it is taken as the width of the oldest layout and not as a version
  // mark.
  for (std::int32_t v : {-5, 8, 0, 0, 0}) Put<std::int32_t>(content, v);
  EXPECT_FALSE(LevelFile::ReadInflated(content, LevelLimits{}));
  EXPECT_THAT(log.errors.back(), HasSubstr("size -5 by 8"));
}

// A gzip stream of `head` and then `zeroMiB` MiB of zeros, made without
// deflating them all: after a full flush deflate starts afresh, so every MiB
// of zeros packs to the same bytes. Its trailer counts every byte.
Bytes ZeroBomb(const Bytes& head, std::size_t zeroMiB) {
  z_stream z{};
  // 15 is the largest window, and the added 16 asks zlib for a gzip wrapper in place of its own.
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // Compresses one piece in a single call. The output must be large enough for that, hence the
  // bound plus 64 bytes for the flush marker. z is shared by reference, so successive calls
  // continue one stream.
  auto deflateAll = [&z](const Bytes& in, int flush) {
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  const Bytes mib(1u << 20, 0);
  Bytes stream = deflateAll(head, Z_FULL_FLUSH);
  // Made after a full flush and ended by one, so it starts on a byte boundary, refers to nothing
  // before it and can be repeated any number of times.
  const Bytes piece = deflateAll(mib, Z_FULL_FLUSH);
  Bytes tail = deflateAll({}, Z_FINISH);
  deflateEnd(&z);
  uLong crc = crc32(0, head.data(), static_cast<uInt>(head.size()));
  const uLong mibCrc = crc32(0, mib.data(), static_cast<uInt>(mib.size()));
  for (std::size_t i = 0; i < zeroMiB; ++i) {
    stream.insert(stream.end(), piece.begin(), piece.end());
    // Gives the checksum of the joined data from the two checksums and the length of the second
    // part, without going through the zeros again.
    crc = crc32_combine(crc, mibCrc, static_cast<z_off_t>(mib.size()));
  }
  // The last 8 bytes are the checksum and length deflate wrote for the head and a single MiB. They
  // are replaced by values for the real number of repeats.
  tail.resize(tail.size() - 8);
  stream.insert(stream.end(), tail.begin(), tail.end());
  Put<std::uint32_t>(stream, static_cast<std::uint32_t>(crc));
  Put<std::uint32_t>(stream, static_cast<std::uint32_t>(head.size() + (zeroMiB << 20)));
  return stream;
}

// How far the resident memory peaks above where it stood while `run` runs;
// nothing where the kernel cannot reset the peak.
template <class Run>
std::optional<long> PeakGrowthKiB(Run run) {
  // Finds the line that starts with the field name, colon included, and reads the number after it;
  // stol skips the blanks before it and stops at the unit. A field that is not there gives -1.
  auto status = [](const char* field) -> long {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
  };
  std::ofstream reset("/proc/self/clear_refs");
  // On Linux, writing 5 here sets the peak resident size back to the current one.
  reset << "5";
  // Closing flushes the write, so the reset takes effect before the measurement and a failure
  // shows in good() below.
  reset.close();
  const long before = status("VmRSS:");
  // The reset counts as done if the peak is within 1 MiB of the current size. An old, higher peak
  // would hide the growth caused by run.
  const bool resetWorked = reset.good() && status("VmHWM:") <= before + 1024;
  // Runs even if nothing can be measured, because the caller needs its side effects.
  run();
  if (!resetWorked || before < 0) return std::nullopt;
  return status("VmHWM:") - before;
}

TEST(LevelFileTest, TheBombFixtureIsTheStreamItClaims) {
  const Bytes head{1, 2, 3};
  auto content = engine::Gzip::Decompress(ZeroBomb(head, 3), 4u << 20);
  ASSERT_TRUE(content);
  ASSERT_EQ(content->size(), 3u + (3u << 20));
  EXPECT_EQ(Bytes(content->begin(), content->begin() + 3), head);
  // The head has no zero bytes, so the count is exactly the three MiB that were added.
  EXPECT_EQ(std::count(content->begin(), content->end(), 0), 3 << 20);
}

struct BombCase {
  const char* name;
  int width;
  int height;
  int links;
  std::size_t zeroMiB;
  const char* why;
};

class LevelFileBombTest : public testing::TestWithParam<BombCase> {};

// Read as level_text reads, with limits as wide as the file form: nothing
// but the header may decide how much is inflated.
TEST_P(LevelFileBombTest, IsRefusedWithoutInflatingPastItsHeader) {
  const BombCase& c = GetParam();
  LogCapture log;
  const Bytes bomb = ZeroBomb(LongHeader(c.width, c.height, c.links, 22, 0), c.zeroMiB);
  // The compressed input itself stays small, so a large growth in memory can only come from
  // inflating it.
  ASSERT_LT(bomb.size(), 2u << 20);
  std::optional<game::LevelFileData> read;
  auto growth = PeakGrowthKiB([&] { read = LevelFile::Read(bomb, LevelLimits{32767, 32767}, "bomb"); });
  EXPECT_FALSE(read);
  ASSERT_FALSE(log.errors.empty());
  EXPECT_THAT(log.errors.back(), HasSubstr(c.why));
  // What the header announces, and a margin for the test's own bookkeeping.
  const long announcedKiB = static_cast<long>(24 + static_cast<std::size_t>(c.width) * c.height) / 1024;
  // Without a measurement only the refusal and its reason are checked.
  if (growth) {
    // The smallest level announces 280 bytes, which rounds to 0 KiB, so the bound is 65536 KiB,
    // while its 1 GiB of zeros would need 1048576. For 32767 by 4096 the bound is 131068 + 65536 =
    // 196604 KiB.
    EXPECT_LT(*growth, announcedKiB + 64 * 1024) << "KiB above the resident memory before the read";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, LevelFileBombTest,
    testing::Values(
        // 1 GiB of zeros behind the smallest level's header.
        BombCase{"ZerosPastASmallLevel", 32, 8, 0, 1024, "more than the 280 bytes its header announces"},
        // The largest header the form allows, over a stream that cannot hold it.
        BombCase{"HugeHeaderOverAShortStream", 32767, 32767, 0x7FFFFFFF, 1, "link count 2147483647"},
        BombCase{"LargestGridOverAShortStream", 32767, 32767, 0, 1, "stored bytes can hold"},
        // It announces 128 MiB of cells and holds 1 GiB.
        BombCase{"ZerosPastALargeLevel", 32767, 4096, 0, 1024, "bytes its header announces"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FinishCase {
  const char* name;
  int x;
  int y;
  // The finish expected after reading. If it equals x and y, no warning may appear.
  int movedX;
  int movedY;
};

class LevelFileFinishTest : public testing::TestWithParam<FinishCase> {};

// Earlier builds saved a finish from any row; the file keeps the player's
// cells, and only the finish moves onto the grid.
TEST_P(LevelFileFinishTest, AFinishOutsideTheGridIsMovedOntoItsNearestCell) {
  const FinishCase& c = GetParam();
  LogCapture log;
  const auto& warnings = log.warnings;
  VrelAtlas atlas(32, 8);
  atlas.FillAtlasRect(0, 0, 32, 1, ItemType::Ground);
  auto data = LevelFile::Read(LevelFile::Write(1, 2, c.x, c.y, atlas), LevelLimits{}, "old");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->header.finalPointX, c.movedX);
  EXPECT_EQ(data->header.finalPointY, c.movedY);
  EXPECT_EQ(data->atlas.AtlasToByteArray(), atlas.AtlasToByteArray());
  const bool moved = c.x != c.movedX || c.y != c.movedY;
  // Also guards warnings[0] below, and makes sure that a finish already on the grid is read
  // without a warning.
  ASSERT_EQ(warnings.size(), moved ? 1u : 0u);
  if (moved) {
    EXPECT_THAT(warnings[0], HasSubstr("finish (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                       ") outside the 32 by 8 grid, moved to (" + std::to_string(c.movedX) + ", " +
                                       std::to_string(c.movedY) + ")"));
  }
}

// The axes are clamped separately: (-300, 30000) becomes (0, 7), and (32, 0) becomes (31, 0), as
// columns end at 31 and rows at 7.
INSTANTIATE_TEST_SUITE_P(Edges, LevelFileFinishTest,
                         testing::Values(FinishCase{"LastRowAndColumn", 31, 7, 31, 7},
                                         FinishCase{"FirstCell", 0, 0, 0, 0}, FinishCase{"AboveTheTop", 22, 40, 22, 7},
                                         FinishCase{"RightOfTheGrid", 32, 0, 31, 0},
                                         FinishCase{"BelowTheBottom", 0, -1, 0, 0},
                                         FinishCase{"FarOutside", -300, 30000, 0, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutsideLinkCase {
  const char* name;
  AtlasPosition anchor;
  AtlasPosition child;
};

class LevelFileOutsideLinkTest : public testing::TestWithParam<OutsideLinkCase> {};

TEST_P(LevelFileOutsideLinkTest, ALinkOutsideTheGridIsDroppedWithALogLine) {
  const OutsideLinkCase& c = GetParam();
  LogCapture log;
  VrelAtlas atlas(40, 8);
  atlas.SetLinkedAtlasPosition(0, 0, AtlasPosition{39, 7});  // corner to corner: kept
  atlas.SetLinkedAtlasPosition(c.anchor.x, c.anchor.y, c.child);
  auto data = LevelFile::Read(LevelFile::Write(0, 0, 22, 0, atlas), LevelLimits{}, "links");
  ASSERT_TRUE(data);
  // Only the corner link is left, so dropping one link neither loses its neighbour nor refuses the
  // file.
  EXPECT_THAT(Links(data->atlas), ElementsAre("0,0->39,7"));
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_THAT(log.warnings[0], HasSubstr("1 link(s) outside the 40 by 8 grid dropped, the first (" +
                                     std::to_string(c.anchor.x) + ", " + std::to_string(c.anchor.y) + ") -> (" +
                                     std::to_string(c.child.x) + ", " + std::to_string(c.child.y) + ")"));
}

// The grid has columns 0 to 39 and rows 0 to 7, so 40 and 8 are the first values outside. The
// negative cases show that a child's coordinates keep their sign in the file.
INSTANTIATE_TEST_SUITE_P(Borders, LevelFileOutsideLinkTest,
                         testing::Values(OutsideLinkCase{"ChildLeft", {5, 1}, {-3, 2}},
                                         OutsideLinkCase{"ChildRight", {39, 1}, {40, 1}},
                                         OutsideLinkCase{"ChildAbove", {5, 7}, {5, 8}},
                                         OutsideLinkCase{"ChildBelow", {5, 0}, {5, -1}},
                                         OutsideLinkCase{"AnchorRight", {40, 3}, {5, 3}},
                                         OutsideLinkCase{"AnchorAbove", {3, 8}, {5, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WrittenVersionCase {
  const char* name;
  std::optional<std::int32_t> music;
  std::optional<std::int32_t> color;
  // The value expected in the header after reading. With neither music nor colour the oldest
  // layout is written, whose first field is the width, so this is 48 for the atlas used here.
  std::int32_t tag;
};

class LevelFileWrittenVersionTest : public testing::TestWithParam<WrittenVersionCase> {};

// A file that had no music or colour is written back without them, in the
// version it came in, with the same cells, links and finish.
TEST_P(LevelFileWrittenVersionTest, WritesTheVersionThatCarriesWhatTheHeaderHolds) {
  const WrittenVersionCase& c = GetParam();
  VrelAtlas atlas = EveryItemAtlas();
  game::LevelHeader header;
  header.music = c.music;
  header.color = c.color;
  // The finish is the last cell of the 48 by 10 grid, so it comes back without being moved.
  header.finalPointX = 47;
  header.finalPointY = 9;
  auto data = LevelFile::Read(LevelFile::Write(header, atlas), LevelLimits{});
  ASSERT_TRUE(data);
  EXPECT_EQ(data->header.tag, c.tag);
  EXPECT_EQ(data->header.music, c.music);
  EXPECT_EQ(data->header.color, c.color);
  EXPECT_EQ(data->header.finalPointX, 47);
  EXPECT_EQ(data->header.finalPointY, 9);
  EXPECT_EQ(data->atlas.AtlasToByteArray(), atlas.AtlasToByteArray());
  EXPECT_EQ(Links(data->atlas), Links(atlas));
}

INSTANTIATE_TEST_SUITE_P(Versions, LevelFileWrittenVersionTest,
                         testing::Values(WrittenVersionCase{"Neither", std::nullopt, std::nullopt, 48},
                                         WrittenVersionCase{"MusicOnly", 5, std::nullopt, 0x8002},
                                         WrittenVersionCase{"Both", 5, 3, 0x8003}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileTest, ContentPastTheAnnouncedLinksIsRefused) {
  LogCapture log;
  Bytes content = LevelFile::WriteInflated(0, 0, 22, 0, VrelAtlas(32, 8));
  // One byte past the 24 + 256 = 280 that the header accounts for.
  content.push_back(0);
  EXPECT_FALSE(LevelFile::ReadInflated(content, LevelLimits{}, "long"));
  EXPECT_FALSE(LevelFile::Read(engine::Gzip::Compress(content), LevelLimits{}, "long"));
  // Both ways of reading refuse it, with one line each: the uncompressed one knows the full 281
  // bytes, the compressed one reports only that there are more than announced.
  EXPECT_THAT(log.errors, ElementsAre(HasSubstr("it holds 281 bytes, more than the 280"),
                                      HasSubstr("more than the 280 bytes its header announces")));
}

TEST(LevelFileTest, GarbageIsNotAGzipStream) {
  LogCapture log;
  const Bytes garbage{'n', 'o', 't', ' ', 'g', 'z', 'i', 'p'};
  EXPECT_FALSE(LevelFile::Read(garbage, LevelLimits{}, "garbage"));
  // The name passed to Read must appear in the last error line, even though no header could be
  // read.
  EXPECT_THAT(log.errors.back(), HasSubstr("Level file 'garbage' rejected"));
}

}  // namespace
