#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/murmur_hash.h"

namespace game {

/// The level code: a hash over a stored level file and its metadata (the
/// level's name, ";" and its online id). Its text form is the online id.
class LevelByteConverter {
 public:
  static constexpr std::uint64_t kSeed = 144;

  struct EncodeResult {
    /// The blob followed by the first 8 bytes of the hash, one ISO-8859-1
    /// character per byte (kept here as those raw bytes).
    std::string data;
    MurmurHash::LongPair hashLongPair;
  };
  struct DecodeResult {
    std::vector<std::uint8_t> leveData;
    /// Decoded from ISO-8859-1 into UTF-8.
    std::string metaData;
    std::uint64_t hash = 0;
  };

  /// Nothing when the blob cannot be made or hashed (a part too long for its
  /// int32 length), never a made-up code. `metadata` is UTF-8; characters
  /// outside ISO-8859-1 become "?".
  static std::optional<EncodeResult> Encode(std::string_view metadata, std::span<const std::uint8_t> levelBytes);
  /// Nothing for a negative or overlong length or missing bytes.
  static std::optional<DecodeResult> Decode(std::span<const std::uint8_t> bytes);
  /// MurmurHash3 x64 128 with the level code's seed.
  static std::optional<MurmurHash::LongPair> GenerateHash(std::span<const std::uint8_t> bytes);

  /// int32 length, level bytes, int32 length, metadata in ISO-8859-1.
  static std::optional<std::vector<std::uint8_t>> MakeBlob(std::string_view metadata,
                                                           std::span<const std::uint8_t> levelBytes);
  static std::vector<std::uint8_t> ToLatin1(std::string_view utf8);
  static std::string FromLatin1(std::span<const std::uint8_t> latin1);
};

}  // namespace game
