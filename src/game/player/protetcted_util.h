#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The fixed, self-inverse byte scramble of the protected store: reverse the
/// bytes, swap the two halves of every byte, XOR with a mask whose halves are
/// equal. Applying it twice gives the bytes back. Stored players depend on the
/// mask: never change it.
class ProtetctedUtil {
 public:
  static constexpr std::uint8_t kMask = 0xBB;

  static void EncodeDecodeInplace(std::vector<std::uint8_t>& source);
  static std::vector<std::uint8_t> EncodeDecode(std::span<const std::uint8_t> source);
  /// Base64 of the scrambled bytes.
  static std::string SecureEncode(std::span<const std::uint8_t> source);
  /// The scrambled Base64-decoded bytes; nothing for text that is not Base64.
  static std::optional<std::vector<std::uint8_t>> SecureDecode(std::string_view value);
  /// The scrambled UTF-8 bytes of a key.
  static std::vector<std::uint8_t> ScrambleKey(std::string_view key);
};

}  // namespace game
