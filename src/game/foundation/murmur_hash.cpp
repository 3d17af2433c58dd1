/*
 * Computes a 128-bit hash of a byte range and turns it into bytes or text. The input is consumed
 * in 16-byte blocks, then the last 0 to 15 bytes, and a final mix ties both halves to the length.
 * Nothing is stored between calls.
 */
#include "game/foundation/murmur_hash.h"

#include <cstdio>

namespace game {

std::array<std::uint8_t, MurmurHash::READ_SIZE> MurmurHash::LongPair::Hash() const {
  std::array<std::uint8_t, READ_SIZE> out{};
  for (int i = 0; i < 8; ++i) {
    out[i] = static_cast<std::uint8_t>(val1 >> (8 * i));
    out[8 + i] = static_cast<std::uint8_t>(val2 >> (8 * i));
  }
  return out;
}

std::string MurmurHash::LongPair::ToString() const { return ULongToString(val1) + ULongToString(val2); }

std::string MurmurHash::ULongToString(std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so 21 characters hold it with the terminator.
  char text[21];
  std::snprintf(text, sizeof text, "%020llu", static_cast<unsigned long long>(value));
  return text;
}

std::uint64_t MurmurHash::Fmix64(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// The caller must leave 8 readable bytes from `offset`; nothing is checked here.
std::uint64_t MurmurHash::GetLongLittleEndian(std::span<const std::uint8_t> buf, std::size_t offset) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | buf[offset + i];
  return v;
}

bool MurmurHash::Murmurhash3_x64_128(std::span<const std::uint8_t> key, std::size_t offset, std::size_t lenght,
                                     std::uint64_t seed, LongPair& outPut) {
  // Comparing with the remaining size avoids `offset + lenght`, which could wrap around and pass.
  if (offset > key.size() || lenght > key.size() - offset) return false;
  std::span<const std::uint8_t> data = key.subspan(offset, lenght);

  std::uint64_t h1 = seed & 0xffffffffULL;
  std::uint64_t h2 = h1;
  const std::size_t blocks = lenght / 16;
  for (std::size_t i = 0; i < blocks; ++i) {
    std::uint64_t k1 = GetLongLittleEndian(data, i * 16);
    std::uint64_t k2 = GetLongLittleEndian(data, i * 16 + 8);
    k1 *= X64_128_C1;
    k1 = RotateLeft64(k1, 31);
    k1 *= X64_128_C2;
    h1 ^= k1;
    h1 = RotateLeft64(h1, 27);
    h1 += h2;
    h1 = h1 * 5 + 0x52dce729;
    k2 *= X64_128_C2;
    k2 = RotateLeft64(k2, 33);
    k2 *= X64_128_C1;
    h2 ^= k2;
    h2 = RotateLeft64(h2, 31);
    h2 += h1;
    h2 = h2 * 5 + 0x38495ab5;
  }

  const std::uint8_t* tail = data.data() + blocks * 16;
  const std::size_t rest = lenght & 15;
  std::uint64_t k1 = 0;
  std::uint64_t k2 = 0;
  // Bytes 8 and up of the tail go into k2: with 11 left, bytes 10, 9 and 8 are shifted by 16, 8
  // and 0.
  for (std::size_t i = rest; i > 8; --i) k2 |= static_cast<std::uint64_t>(tail[i - 1]) << (8 * (i - 9));
  if (rest > 8) {
    k2 *= X64_128_C2;
    k2 = RotateLeft64(k2, 33);
    k2 *= X64_128_C1;
    h2 ^= k2;
  }
  for (std::size_t i = rest < 8 ? rest : 8; i > 0; --i) k1 |= static_cast<std::uint64_t>(tail[i - 1]) << (8 * (i - 1));
  if (rest > 0) {
    k1 *= X64_128_C1;
    k1 = RotateLeft64(k1, 31);
    k1 *= X64_128_C2;
    h1 ^= k1;
  }

  // The length separates inputs whose tails differ only in trailing zero bytes, as these add
  // nothing to k1 or k2.
  h1 ^= lenght;
  h2 ^= lenght;
  h1 += h2;
  h2 += h1;
  h1 = Fmix64(h1);
  h2 = Fmix64(h2);
  h1 += h2;
  h2 += h1;
  outPut = {h1, h2};
  return true;
}

MurmurHash::LongPair MurmurHash::Murmurhash3_x64_128(std::span<const std::uint8_t> key, std::uint64_t seed) {
  LongPair out;
  // The result can be ignored because the whole of `key` is a range inside it, even when empty.
  Murmurhash3_x64_128(key, 0, key.size(), seed, out);
  return out;
}

}  // namespace game
