#include "game/level/level_file.h"

#include "engine/codec/gzip.h"
#include "engine/core/log.h"
#include "game/level/byte_reader.h"

namespace game {
namespace {

constexpr std::int32_t kVer1 = static_cast<std::int32_t>(LevelDataVersion::VER_1);
constexpr std::int32_t kVer3 = static_cast<std::int32_t>(LevelDataVersion::VER_3);
constexpr std::int32_t kVer4 = static_cast<std::int32_t>(LevelDataVersion::VER_4);
constexpr std::size_t kLongestHeader = 4 + 20;
// Saving happens on the main thread: the best level costs ten times the
// time on a large level for a tenth fewer bytes.
constexpr int kCompressionLevel = 6;

std::optional<LevelHeader> ReadHeader(ByteReader& in) {
  LevelHeader h;
  auto tag = in.Read<std::int32_t>();
  if (!tag) return std::nullopt;
  h.tag = *tag;
  if (h.tag < kVer1) {
    auto height = in.Read<std::int32_t>();
    auto links = in.Read<std::int32_t>();
    auto fx = in.Read<std::int32_t>();
    auto fy = in.Read<std::int32_t>();
    if (!fy) return std::nullopt;
    h.width = h.tag;
    h.height = *height;
    h.linkCount = *links;
    h.finalPointX = *fx;
    h.finalPointY = *fy;
    return h;
  }
  auto music = in.Read<std::int32_t>();
  if (!music) return std::nullopt;
  h.music = *music;
  if (h.tag > kVer3) {
    auto color = in.Read<std::int32_t>();
    if (!color) return std::nullopt;
    h.color = *color;
  }
  auto width = in.Read<std::int16_t>();
  auto height = in.Read<std::int16_t>();
  auto links = in.Read<std::int32_t>();
  auto fx = in.Read<std::int16_t>();
  auto fy = in.Read<std::int16_t>();
  if (!fy) return std::nullopt;
  h.width = *width;
  h.height = *height;
  h.linkCount = *links;
  h.finalPointX = *fx;
  h.finalPointY = *fy;
  return h;
}

}  // namespace

std::size_t LevelFile::MaxInflatedSize(const LevelLimits& limits) {
  const std::size_t cells = static_cast<std::size_t>(limits.maxWidth) * static_cast<std::size_t>(limits.maxHeight);
  // At most one link per anchor cell, in the widest record form.
  return kLongestHeader + cells + cells * VrelAtlas::kLinkRecord64Size;
}

std::optional<LevelFileData> LevelFile::Read(std::span<const std::uint8_t> stored, const LevelLimits& limits,
                                             std::string_view source) {
  auto content = engine::Gzip::Decompress(stored, MaxInflatedSize(limits));
  if (!content) {
    engine::Log::Error("Level file '", source, "' rejected: not a gzip stream, truncated, or inflates past ",
                       MaxInflatedSize(limits), " bytes");
    return std::nullopt;
  }
  return ReadInflated(*content, limits, source);
}

std::optional<LevelFileData> LevelFile::ReadInflated(std::span<const std::uint8_t> content, const LevelLimits& limits,
                                                     std::string_view source) {
  auto reject = [&](const auto&... why) -> std::optional<LevelFileData> {
    engine::Log::Error("Level file '", source, "' rejected: ", why...);
    return std::nullopt;
  };
  ByteReader in(content);
  auto header = ReadHeader(in);
  if (!header) return reject("its header is cut off after ", content.size(), " bytes");
  const LevelHeader& h = *header;
  if (h.width < LevelLimits::kMinWidth || h.width > limits.maxWidth || h.height < LevelLimits::kMinHeight ||
      h.height > limits.maxHeight) {
    return reject("size ", h.width, " by ", h.height, " outside ", LevelLimits::kMinWidth, "..", limits.maxWidth,
                  " by ", LevelLimits::kMinHeight, "..", limits.maxHeight);
  }
  if (h.finalPointX < 0 || h.finalPointX >= h.width || h.finalPointY < 0 || h.finalPointY >= h.height) {
    return reject("finish (", h.finalPointX, ", ", h.finalPointY, ") outside the ", h.width, " by ", h.height,
                  " grid");
  }
  const std::size_t cells = static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
  if (in.Left() < cells) return reject(cells, " cells announced, ", in.Left(), " bytes left");
  if (h.linkCount < 0 || static_cast<std::size_t>(h.linkCount) > cells) {
    return reject("link count ", h.linkCount, " for ", cells, " cells");
  }

  LevelFileData data{h, VrelAtlas(h.width, h.height)};
  if (h.tag >= kVer3) {
    data.atlas.AtlasFromByteArrayXY(content, in.Position());
  } else {
    data.atlas.AtlasFromByteArrayYX(content, in.Position());
  }
  const std::size_t linksAt = in.Position() + cells;
  if (h.linkCount > 0) {
    const auto form = h.tag > kVer1 ? VrelAtlas::LinkRecord::Bits32 : VrelAtlas::LinkRecord::Bits64;
    if (!data.atlas.LinkedPositionsfromByteArray(content, h.linkCount, linksAt, form)) {
      return reject(h.linkCount, " links announced, ", content.size() - linksAt, " bytes left for them");
    }
  }
  return data;
}

std::vector<std::uint8_t> LevelFile::WriteInflated(std::int32_t music, std::int32_t color, int finalPointX,
                                                   int finalPointY, const VrelAtlas& atlas) {
  std::vector<std::uint8_t> out;
  out.reserve(kLongestHeader + static_cast<std::size_t>(atlas.Width()) * atlas.Height() +
              atlas.LinkedAtlasPositionCount() * VrelAtlas::kLinkRecord32Size);
  WriteLittleEndian(out, kVer4);
  WriteLittleEndian(out, music);
  WriteLittleEndian(out, color);
  WriteLittleEndian(out, static_cast<std::int16_t>(atlas.Width()));
  WriteLittleEndian(out, static_cast<std::int16_t>(atlas.Height()));
  WriteLittleEndian(out, static_cast<std::int32_t>(atlas.LinkedAtlasPositionCount()));
  WriteLittleEndian(out, static_cast<std::int16_t>(finalPointX));
  WriteLittleEndian(out, static_cast<std::int16_t>(finalPointY));
  auto cells = atlas.AtlasToByteArray();
  out.insert(out.end(), cells.begin(), cells.end());
  auto links = atlas.LinkedPositionsToByteArray();
  out.insert(out.end(), links.begin(), links.end());
  return out;
}

std::vector<std::uint8_t> LevelFile::Write(std::int32_t music, std::int32_t color, int finalPointX, int finalPointY,
                                           const VrelAtlas& atlas) {
  return engine::Gzip::Compress(WriteInflated(music, color, finalPointX, finalPointY, atlas), kCompressionLevel);
}

}  // namespace game
