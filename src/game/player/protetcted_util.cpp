/*
 * Scrambles bytes by mirroring their order and changing each one on its own, so the two steps can
 * run in either order and one routine serves both directions.
 */
#include "game/player/protetcted_util.h"

#include <algorithm>

#include "engine/codec/base64.h"

namespace game {
namespace {

// 0x12 swaps to 0x21 and the mask gives 0x9A; the same steps turn 0x9A back into 0x12. The cast
// drops the bits shifted above the byte.
std::uint8_t Scramble(std::uint8_t b) {
  return static_cast<std::uint8_t>(((b << 4) | (b >> 4)) ^ ProtetctedUtil::kMask);
}

}  // namespace

void ProtetctedUtil::EncodeDecodeInplace(std::vector<std::uint8_t>& source) {
  std::reverse(source.begin(), source.end());
  for (auto& b : source) b = Scramble(b);
}

std::vector<std::uint8_t> ProtetctedUtil::EncodeDecode(std::span<const std::uint8_t> source) {
  std::vector<std::uint8_t> dest(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) dest[source.size() - 1 - i] = Scramble(source[i]);
  return dest;
}

// Already scrambled input comes out as Base64 of the plain bytes, which ProtectedNumber relies on.
std::string ProtetctedUtil::SecureEncode(std::span<const std::uint8_t> source) {
  return engine::Base64::Encode(EncodeDecode(source));
}

std::optional<std::vector<std::uint8_t>> ProtetctedUtil::SecureDecode(std::string_view value) {
  auto bytes = engine::Base64::Decode(value);
  if (!bytes) return std::nullopt;
  EncodeDecodeInplace(*bytes);
  return bytes;
}

std::vector<std::uint8_t> ProtetctedUtil::ScrambleKey(std::string_view key) {
  std::vector<std::uint8_t> bytes(key.begin(), key.end());
  EncodeDecodeInplace(bytes);
  return bytes;
}

}  // namespace game
