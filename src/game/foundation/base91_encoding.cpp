/*
 * Encodes bytes as basE91 text by queuing bits, lowest first, and writing two characters for each
 * 13 or 14 bits taken.
 */
#include "game/foundation/base91_encoding.h"

namespace game {

static_assert(Base91Encoding::ENCODING_TABLE.size() == Base91Encoding::BASE);

const std::array<std::uint8_t, 256>& Base91Encoding::DECODING_TABLE() {
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    t.fill(255);
    for (std::size_t i = 0; i < ENCODING_TABLE.size(); ++i) t[static_cast<unsigned char>(ENCODING_TABLE[i])] = static_cast<std::uint8_t>(i);
    return t;
  }();
  return table;
}

std::string Base91Encoding::Encode(std::span<const std::uint8_t> data) {
  std::string out;
  out.reserve(static_cast<std::size_t>(static_cast<float>(data.size()) * AVERAGE_ENCODING_RATIO) + 2);
  std::uint32_t b = 0;
  int n = 0;
  for (std::uint8_t byte : data) {
    b |= static_cast<std::uint32_t>(byte) << n;
    n += 8;
    if (n > 13) {
      std::uint32_t v = b & 8191;
      // Two characters hold 91 * 91 = 8281 values, 89 more than 13 bits need. Low parts 0 to 88
      // can therefore take a 14th bit: the largest result is 88 + 8192 = 8280.
      if (v > 88) {
        b >>= 13;
        n -= 13;
      } else {
        v = b & 16383;
        b >>= 14;
        n -= 14;
      }
      out += ENCODING_TABLE[v % BASE];
      out += ENCODING_TABLE[v / BASE];
    }
  }
  if (n > 0) {
    out += ENCODING_TABLE[b % BASE];
    // The second character is left out only when the remaining bits fit in one.
    if (n > 7 || b > 90) out += ENCODING_TABLE[b / BASE];
  }
  return out;
}

}  // namespace game
