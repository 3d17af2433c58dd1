/*
 * Reads level files of versions VER_0 to VER_4 into a header and a grid, and writes grids back.
 * Read inflates the tag, the rest of the header and then the announced body, while ReadInflated
 * starts from content already inflated. Both go through ReadHeader, CheckHeader and ReadBody in
 * that order, each step relying on what was checked before it. For writing, WriteInflated picks
 * the version from the optional header fields and lays out the bytes, and Write compresses them. A
 * file refused on reading is logged through Reject and ends as an empty optional.
 */
#include "game/level/level_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "engine/codec/gzip.h"
#include "engine/core/log.h"
#include "game/level/byte_reader.h"

namespace game {
namespace {

constexpr std::int32_t kVer1 = static_cast<std::int32_t>(LevelDataVersion::VER_1);
constexpr std::int32_t kVer3 = static_cast<std::int32_t>(LevelDataVersion::VER_3);
constexpr std::int32_t kVer4 = static_cast<std::int32_t>(LevelDataVersion::VER_4);
// The tag plus 16 bytes in two forms: four int32 fields in VER_0, or int32 music, two int16 sizes,
// an int32 link count and two int16 finish coordinates up to VER_3. VER_4 adds an int32 colour.
constexpr std::size_t kShortHeader = 4 + 16;
constexpr std::size_t kLongestHeader = 4 + 20;
// Saving happens on the main thread: the best level costs ten times the
// time on a large level for a tenth fewer bytes.
constexpr int kCompressionLevel = 6;

std::size_t HeaderSize(std::int32_t tag) { return tag > kVer3 ? kLongestHeader : kShortHeader; }

// The header's fields; the bytes must hold HeaderSize(tag).
LevelHeader ReadHeader(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  LevelHeader h;
  h.tag = *in.Read<std::int32_t>();
  // Below VER_1 the tag itself is the width, so a file that starts with 100 is 100 cells wide. A
  // negative tag lands here too, and CheckHeader then refuses it as a width.
  if (h.tag < kVer1) {
    h.width = h.tag;
    h.height = *in.Read<std::int32_t>();
    h.linkCount = *in.Read<std::int32_t>();
    h.finalPointX = *in.Read<std::int32_t>();
    h.finalPointY = *in.Read<std::int32_t>();
    return h;
  }
  h.music = *in.Read<std::int32_t>();
  if (h.tag > kVer3) h.color = *in.Read<std::int32_t>();
  h.width = *in.Read<std::int16_t>();
  h.height = *in.Read<std::int16_t>();
  h.linkCount = *in.Read<std::int32_t>();
  h.finalPointX = *in.Read<std::int16_t>();
  h.finalPointY = *in.Read<std::int16_t>();
  return h;
}

// Where the parts of a file lie, as its header announces them.
struct Layout {
  // Also the offset of the first cell byte; the links start at headerSize + cells.
  std::size_t headerSize = 0;
  std::size_t cells = 0;
  std::size_t linkRecord = 0;
  std::size_t total = 0;
};

// Returning nullopt lets a function with any optional result log the fault and leave in one
// statement.
template <class... Why>
std::nullopt_t Reject(std::string_view source, const Why&... why) {
  engine::Log::Error("Level file '", source, "' rejected: ", why...);
  return std::nullopt;
}

// Checks the header against the limits and moves a finish that lies outside
// the grid onto its nearest cell: such files were written by earlier builds,
// and the cells are the player's work.
std::optional<Layout> CheckHeader(LevelHeader& h, const LevelLimits& limits, std::string_view source) {
  // Must come before the products below: it rules out negative sizes, which would become huge as
  // size_t.
  if (h.width < LevelLimits::kMinWidth || h.width > limits.maxWidth || h.height < LevelLimits::kMinHeight ||
      h.height > limits.maxHeight) {
    return Reject(source, "size ", h.width, " by ", h.height, " outside ", LevelLimits::kMinWidth, "..",
                  limits.maxWidth, " by ", LevelLimits::kMinHeight, "..", limits.maxHeight);
  }
  Layout layout;
  layout.headerSize = HeaderSize(h.tag);
  layout.cells = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
  // At most one link per anchor cell.
  if (h.linkCount < 0 || static_cast<std::size_t>(h.linkCount) > layout.cells) {
    return Reject(source, "link count ", h.linkCount, " for ", layout.cells, " cells");
  }
  layout.linkRecord = h.tag > kVer1 ? VrelAtlas::kLinkRecord32Size : VrelAtlas::kLinkRecord64Size;
  // A VER_4 grid of 32 by 8 without links gives 24 + 256 = 280 bytes.
  layout.total = layout.headerSize + layout.cells + static_cast<std::size_t>(h.linkCount) * layout.linkRecord;
  // In a grid 32 cells wide, a finish at x = 40 moves to 31 and one at -3 to 0.
  const int fx = std::clamp(h.finalPointX, 0, h.width - 1);
  const int fy = std::clamp(h.finalPointY, 0, h.height - 1);
  if (fx != h.finalPointX || fy != h.finalPointY) {
    engine::Log::Warning("Level file '", source, "': finish (", h.finalPointX, ", ", h.finalPointY, ") outside the ",
                         h.width, " by ", h.height, " grid, moved to (", fx, ", ", fy, ")");
    h.finalPointX = fx;
    h.finalPointY = fy;
  }
  return layout;
}

// The cells and links of content whose header passed CheckHeader.
std::optional<LevelFileData> ReadBody(std::span<const std::uint8_t> content, const LevelHeader& h,
                                      const Layout& layout, std::string_view source) {
  // Cannot wrap round, because both callers have made sure that the content holds the whole
  // header.
  const std::size_t left = content.size() - layout.headerSize;
  // Checked before the links, so that left - layout.cells in the next message cannot wrap round
  // either.
  if (left < layout.cells) return Reject(source, layout.cells, " cells announced, ", left, " bytes left");
  if (content.size() < layout.total) {
    return Reject(source, h.linkCount, " links announced, ", left - layout.cells, " bytes left for them");
  }
  if (content.size() > layout.total) {
    return Reject(source, "it holds ", content.size(), " bytes, more than the ", layout.total,
                  " its header announces");
  }
  LevelFileData data{h, VrelAtlas(h.width, h.height)};
  // The cell order changed with VER_3: from there on it is the one AtlasToByteArray writes, before
  // it the column order of the VER_0 branch in WriteInflated.
  if (h.tag >= kVer3) {
    data.atlas.AtlasFromByteArrayXY(content, layout.headerSize);
  } else {
    data.atlas.AtlasFromByteArrayYX(content, layout.headerSize);
  }
  if (h.linkCount > 0) {
    // Derived from the record size that went into layout.total, so the links are parsed in the
    // same form whose length was checked.
    const auto form = layout.linkRecord == VrelAtlas::kLinkRecord32Size ? VrelAtlas::LinkRecord::Bits32
                                                                        : VrelAtlas::LinkRecord::Bits64;
    data.atlas.LinkedPositionsfromByteArray(content, h.linkCount, layout.headerSize + layout.cells, form);
  }
  // No item could own such a link, and writing it back would carry it on.
  auto outside = data.atlas.DropLinksOutside();
  if (!outside.empty()) {
    const auto& [anchor, child] = outside.front();
    engine::Log::Warning("Level file '", source, "': ", outside.size(), " link(s) outside the ", h.width, " by ",
                         h.height, " grid dropped, the first (", anchor.x, ", ", anchor.y, ") -> (", child.x, ", ",
                         child.y, ")");
  }
  // The header still holds the announced linkCount even when links were dropped; WriteInflated
  // counts the grid's links instead.
  return data;
}

// Call it only for a Damaged or Truncated reader, since any state but Damaged gets the cut-off
// text.
const char* StreamFault(engine::GzipReader::State state) {
  return state == engine::GzipReader::State::Damaged ? "not a gzip stream, or a damaged one" : "the stream is cut off";
}

}  // namespace

std::size_t LevelFile::MaxInflatedSize(const LevelLimits& limits) {
  const std::size_t cells = static_cast<std::size_t>(limits.maxWidth) * static_cast<std::size_t>(limits.maxHeight);
  // At most one link per anchor cell, in the widest record form.
  return kLongestHeader + cells + cells * VrelAtlas::kLinkRecord64Size;
}

// A bound for callers that load the bytes; Read does not compare its input with it.
std::size_t LevelFile::MaxStoredSize(const LevelLimits& limits) { return 2 * MaxInflatedSize(limits) + 4096; }

std::optional<LevelFileData> LevelFile::Read(std::span<const std::uint8_t> stored, const LevelLimits& limits,
                                             std::string_view source) {
  using State = engine::GzipReader::State;
  engine::GzipReader in(stored);
  // The header first: it says how much more there is to inflate.
  std::array<std::uint8_t, kLongestHeader> head{};
  // The tag decides how much header follows: 20 more bytes for VER_4, 16 for the versions before
  // it. With fewer than 4 bytes there is no tag, and a headerSize of 4 makes the test on got
  // refuse the file.
  std::size_t got = in.Read(std::span(head).first(4));
  const std::size_t headerSize = got == 4 ? HeaderSize(*ByteReader(head).Read<std::int32_t>()) : 4;
  got += in.Read(std::span(head).subspan(got, headerSize - got));
  if (got < headerSize) {
    if (in.state() == State::Damaged) return Reject(source, StreamFault(in.state()));
    return Reject(source, "its header is cut off after ", got, " bytes");
  }
  LevelHeader header = ReadHeader(head);
  auto layout = CheckHeader(header, limits, source);
  if (!layout) return std::nullopt;
  // Nothing is allocated for a header that announces more than the stored
  // bytes could inflate to.
  if (layout->total > stored.size() * engine::Gzip::kMaxInflateRatio) {
    return Reject(source, "its header announces ", layout->total, " bytes, more than ", stored.size(),
                  " stored bytes can hold");
  }
  std::unique_ptr<std::uint8_t[]> content;
  try {
    content = std::make_unique_for_overwrite<std::uint8_t[]>(layout->total);
  } catch (const std::bad_alloc&) {
    return Reject(source, "its ", layout->total, " announced bytes cannot be held in memory");
  }
  // These bytes have already left the stream. Putting them in front keeps the offsets counted from
  // the start of the file, as ReadBody expects.
  std::memcpy(content.get(), head.data(), headerSize);
  // The rest in one go, straight into place, and not a byte more: a stream
  // that goes on past what its header announces is refused unread.
  got += in.Read(std::span(content.get() + headerSize, layout->total - headerSize));
  auto failed = [&in] { return in.state() == State::Damaged || in.state() == State::Truncated; };
  if (failed()) return Reject(source, StreamFault(in.state()));
  if (got == layout->total && !in.AtEnd()) {
    // The state is asked again after AtEnd, so that a fault which shows only then is reported as
    // such and not as surplus content.
    if (failed()) return Reject(source, StreamFault(in.state()));
    return Reject(source, "it holds more than the ", layout->total, " bytes its header announces");
  }
  // A stream that ended cleanly but early gets here with got below the total. Only the filled part
  // of the uninitialised buffer is passed on, and ReadBody names the cells or links that are
  // missing.
  return ReadBody(std::span(content.get(), got), header, *layout, source);
}

std::optional<LevelFileData> LevelFile::ReadInflated(std::span<const std::uint8_t> content, const LevelLimits& limits,
                                                     std::string_view source) {
  // Under 4 bytes there is no tag to read, and a size of 4 makes the next line refuse the content.
  const std::size_t headerSize = content.size() >= 4 ? HeaderSize(*ByteReader(content).Read<std::int32_t>()) : 4;
  if (content.size() < headerSize) return Reject(source, "its header is cut off after ", content.size(), " bytes");
  LevelHeader header = ReadHeader(content);
  auto layout = CheckHeader(header, limits, source);
  if (!layout) return std::nullopt;
  return ReadBody(content, header, *layout, source);
}

std::vector<std::uint8_t> LevelFile::WriteInflated(const LevelHeader& header, const VrelAtlas& atlas) {
  // Must equal the number of link records written below, because a reader works out the file's
  // exact length from it.
  const auto links = static_cast<std::int32_t>(atlas.LinkedAtlasPositionCount());
  const std::size_t cells = static_cast<std::size_t>(atlas.Width()) * static_cast<std::size_t>(atlas.Height());
  std::vector<std::uint8_t> out;
  out.reserve(kLongestHeader + cells + static_cast<std::size_t>(links) * VrelAtlas::kLinkRecord64Size);
  if (!header.music && !header.color) {
    // VER_0: the width is the tag; int32 fields, cells by column, wide links.
    for (std::int32_t v : {atlas.Width(), atlas.Height(), links, header.finalPointX, header.finalPointY}) {
      WriteLittleEndian(out, v);
    }
    // Column by column: with a height of 8, cell (1, 0) is byte 8 of the cells.
    for (int x = 0; x < atlas.Width(); ++x) {
      for (int y = 0; y < atlas.Height(); ++y) out.push_back(static_cast<std::uint8_t>(atlas.Item(x, y)));
    }
    for (const auto& [key, child] : atlas.LinkedPositions()) {
      // Key and child together must fill kLinkRecord64Size bytes, the record length CheckHeader
      // assumes for this version.
      WriteLittleEndian(out, key);
      WriteLittleEndian(out, static_cast<std::int32_t>(child->x));
      WriteLittleEndian(out, static_cast<std::int32_t>(child->y));
    }
    return out;
  }
  WriteLittleEndian(out, header.color ? kVer4 : kVer3);
  // VER_4 has a music field even when only a colour is set. The 0 written then reads back as music
  // 0, not as no music.
  WriteLittleEndian(out, header.music.value_or(0));
  if (header.color) WriteLittleEndian(out, *header.color);
  // Sizes and finish are int16 in these versions, so values above 32767 would not survive; the
  // default limits of 1000 by 150 fit.
  WriteLittleEndian(out, static_cast<std::int16_t>(atlas.Width()));
  WriteLittleEndian(out, static_cast<std::int16_t>(atlas.Height()));
  WriteLittleEndian(out, links);
  WriteLittleEndian(out, static_cast<std::int16_t>(header.finalPointX));
  WriteLittleEndian(out, static_cast<std::int16_t>(header.finalPointY));
  auto cellBytes = atlas.AtlasToByteArray();
  out.insert(out.end(), cellBytes.begin(), cellBytes.end());
  auto linkBytes = atlas.LinkedPositionsToByteArray();
  out.insert(out.end(), linkBytes.begin(), linkBytes.end());
  return out;
}

std::vector<std::uint8_t> LevelFile::Write(const LevelHeader& header, const VrelAtlas& atlas) {
  return engine::Gzip::Compress(WriteInflated(header, atlas), kCompressionLevel);
}

std::vector<std::uint8_t> LevelFile::WriteInflated(std::int32_t music, std::int32_t color, int finalPointX,
                                                   int finalPointY, const VrelAtlas& atlas) {
  LevelHeader header;
  header.music = music;
  // Set even when the colour is 0, so this overload gives a VER_4 file whatever its arguments.
  header.color = color;
  header.finalPointX = finalPointX;
  header.finalPointY = finalPointY;
  return WriteInflated(header, atlas);
}

std::vector<std::uint8_t> LevelFile::Write(std::int32_t music, std::int32_t color, int finalPointX, int finalPointY,
                                           const VrelAtlas& atlas) {
  return engine::Gzip::Compress(WriteInflated(music, color, finalPointX, finalPointY, atlas), kCompressionLevel);
}

}  // namespace game
