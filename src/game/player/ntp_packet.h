#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace game {

/// The game clock's NTP exchange as pure functions: the client request and
/// the checks an answer from the peer must pass before its time is believed.
class NtpPacket {
 public:
  static constexpr std::size_t kSize = 48;
  using Bytes = std::array<std::uint8_t, kSize>;

  /// A version 3 client request (first byte 0x1B) whose transmit stamp
  /// (bytes 40..47) is `transmitStamp`; the server must echo it as the origin.
  static Bytes BuildRequest(std::uint64_t transmitStamp);
  /// The answer's transmit time in milliseconds since 1900-01-01 UTC, or
  /// nothing when the answer is not a server answer to `request`: shorter
  /// than 48 bytes, mode other than 4, stratum outside 1..15, an origin stamp
  /// (bytes 24..31) other than the request's transmit stamp, or a zero
  /// transmit stamp.
  static std::optional<std::uint64_t> ParseAnswer(std::span<const std::uint8_t> answer, const Bytes& request);
  /// Milliseconds of a transmit stamp: seconds * 1000 + (fraction * 1000) >> 32.
  static std::uint64_t StampToMilliseconds(std::uint64_t stamp);
  static std::uint64_t ReadStamp(std::span<const std::uint8_t> bytes, std::size_t at);
};

}  // namespace game
