/*
 * Packs a stored level and its metadata into one length-prefixed blob, hashes it, and takes such
 * bytes apart again. Encode goes through MakeBlob, which calls ToLatin1, then through
 * GenerateHash, and appends the first 8 hash bytes. Decode reads the same order back and returns
 * the hash as stored, without computing it anew. Nothing is kept between calls, and a failure is
 * an empty optional.
 */
#include "game/level/level_byte_converter.h"

#include <limits>

#include "engine/core/log.h"
#include "game/level/byte_reader.h"

namespace game {

// A sequence or a malformed byte gives one output byte, so the result is never longer than the
// input.
std::vector<std::uint8_t> LevelByteConverter::ToLatin1(std::string_view utf8) {
  std::vector<std::uint8_t> out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. For C3 A9 that is 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    std::uint32_t code = lead & (0x7F >> (extra > 0 ? extra + 1 : 0));
    bool valid = extra >= 0 && i + extra < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Like the platform's ISO-8859-1 converter: whatever has no byte becomes "?".
    out.push_back(valid && code <= 0xFF ? static_cast<std::uint8_t>(code) : static_cast<std::uint8_t>('?'));
    // After a malformed sequence only one byte is skipped, so a valid character right behind a bad
    // lead byte is still read.
    i += valid ? 1 + extra : 1;
  }
  return out;
}

std::string LevelByteConverter::FromLatin1(std::span<const std::uint8_t> latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (std::uint8_t b : latin1) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      // The reverse of the joining in ToLatin1: 0xE9 becomes 0xC3 and 0xA9.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> LevelByteConverter::MakeBlob(std::string_view metadata,
                                                                     std::span<const std::uint8_t> levelBytes) {
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  auto meta = ToLatin1(metadata);
  // Tested before the sizes are narrowed to int32. The metadata is measured after conversion, as
  // that is the form stored.
  if (levelBytes.size() > kMax || meta.size() > kMax) return std::nullopt;
  std::vector<std::uint8_t> blob;
  blob.reserve(8 + levelBytes.size() + meta.size());
  WriteLittleEndian(blob, static_cast<std::int32_t>(levelBytes.size()));
  blob.insert(blob.end(), levelBytes.begin(), levelBytes.end());
  WriteLittleEndian(blob, static_cast<std::int32_t>(meta.size()));
  blob.insert(blob.end(), meta.begin(), meta.end());
  return blob;
}

std::optional<MurmurHash::LongPair> LevelByteConverter::GenerateHash(std::span<const std::uint8_t> bytes) {
  MurmurHash::LongPair out;
  if (!MurmurHash::Murmurhash3_x64_128(bytes, 0, bytes.size(), kSeed, out)) return std::nullopt;
  return out;
}

std::optional<LevelByteConverter::EncodeResult> LevelByteConverter::Encode(std::string_view metadata,
                                                                         std::span<const std::uint8_t> levelBytes) {
  auto blob = MakeBlob(metadata, levelBytes);
  auto hash = blob ? GenerateHash(*blob) : std::nullopt;
  if (!hash) {
    engine::Log::Error("Level code could not be made for '", metadata, "' (", levelBytes.size(), " level bytes)");
    return std::nullopt;
  }
  EncodeResult result;
  result.hashLongPair = *hash;
  // With 3 level bytes and 2 metadata bytes the blob is 4 + 3 + 4 + 2 = 13 bytes, and the data 21.
  result.data.assign(blob->begin(), blob->end());
  auto hashBytes = hash->Hash();
  result.data.append(hashBytes.begin(), hashBytes.begin() + 8);
  return result;
}

std::optional<LevelByteConverter::DecodeResult> LevelByteConverter::Decode(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  DecodeResult result;
  auto levelLength = in.Read<std::int32_t>();
  // A negative length must stop here, as the cast to size_t would turn it into a huge count.
  if (!levelLength || *levelLength < 0) return std::nullopt;
  auto level = in.ReadBytes(static_cast<std::size_t>(*levelLength));
  if (!level) return std::nullopt;
  auto metaLength = in.Read<std::int32_t>();
  if (!metaLength || *metaLength < 0) return std::nullopt;
  auto meta = in.ReadBytes(static_cast<std::size_t>(*metaLength));
  auto hash = in.Read<std::uint64_t>();
  if (!meta || !hash) return std::nullopt;
  result.leveData.assign(level->begin(), level->end());
  result.metaData = FromLatin1(*meta);
  result.hash = *hash;
  return result;
}

}  // namespace game
