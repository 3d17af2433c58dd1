#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace game {

/// MurmurHash3, x64 128-bit variant, as published by its author.
class MurmurHash {
 public:
  static constexpr std::uint64_t X64_128_C1 = 0x87c37b91114253d5ULL;
  static constexpr std::uint64_t X64_128_C2 = 0x4cf5ad432745937fULL;
  /// Length of the byte form of a hash.
  static constexpr std::size_t READ_SIZE = 16;

  /// The two halves of a 128-bit hash.
  struct LongPair {
    std::uint64_t val1 = 0;
    std::uint64_t val2 = 0;

    /// val1 then val2, each as 8 little-endian bytes.
    std::array<std::uint8_t, READ_SIZE> Hash() const;
    /// val1 then val2, each in decimal padded with zeros to 20 digits.
    std::string ToString() const;
    friend bool operator==(const LongPair&, const LongPair&) = default;
  };

  /// Hashes the `lenght` bytes of `key` from `offset`. Only the low 32 bits
  /// of `seed` count. False, leaving `outPut` alone, when the range does not
  /// lie inside `key`.
  static bool Murmurhash3_x64_128(std::span<const std::uint8_t> key, std::size_t offset, std::size_t lenght,
                                  std::uint64_t seed, LongPair& outPut);
  /// The whole of `key`.
  static LongPair Murmurhash3_x64_128(std::span<const std::uint8_t> key, std::uint64_t seed);

  static std::array<std::uint8_t, READ_SIZE> GetHash(const LongPair& outPut) { return outPut.Hash(); }
  /// `value` in decimal, left-padded with zeros to 20 characters.
  static std::string ULongToString(std::uint64_t value);

  static std::uint64_t Fmix64(std::uint64_t k);
  static std::uint64_t RotateLeft64(std::uint64_t value, int shift) {
    return (value << shift) | (value >> (64 - shift));
  }
  /// 8 bytes from `offset`, the first byte lowest.
  static std::uint64_t GetLongLittleEndian(std::span<const std::uint8_t> buf, std::size_t offset);
};

}  // namespace game
