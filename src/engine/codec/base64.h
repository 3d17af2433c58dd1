#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Base64 with the standard alphabet and '=' padding, no line breaks.
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  /// Nothing for text that is not valid padded Base64.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
