#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// basE91 text encoding of bytes (encoding only).
class Base91Encoding {
 public:
  static constexpr std::string_view ENCODING_TABLE =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,./:;<=>?@[]^_`{|}~\"";
  static constexpr int BASE = 91;
  static constexpr float AVERAGE_ENCODING_RATIO = 1.2297f;
  /// For every byte value its index in the table; 255 outside it.
  static const std::array<std::uint8_t, 256>& DECODING_TABLE();

  static std::string Encode(std::span<const std::uint8_t> data);
};

}  // namespace game
