#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace game {

/// The game clock's NTP exchange as pure functions: the client request and
/// the checks an answer from the peer must pass before its time is believed.
class NtpPacket {
 public:
  static constexpr std::size_t kSize = 48;
  using Bytes = std::array<std::uint8_t, kSize>;

  /// The earliest time an answer may give, in milliseconds since 1900-01-01
  /// UTC: 2025-01-01 00:00 UTC, before this build. The latest is the end of
  /// the first NTP era, 2036-02-07 06:28:16 UTC, the most 32-bit seconds can
  /// say: they cannot tell a later time from one in 1900, so none is read as
  /// one. Before 2036 this floor must move on, with the seconds read in the
  /// era that follows it.
  static constexpr std::uint64_t kEarliestMilliseconds = 3'944'678'400ull * 1000;

  /// A version 3 client request (first byte 0x1B) whose transmit stamp
  /// (bytes 40..47) is `transmitStamp`; the server must echo it as the origin.
  static Bytes BuildRequest(std::uint64_t transmitStamp);
  /// The answer's transmit time in milliseconds since 1900-01-01 UTC, or
  /// nothing, with the reason in `refusal`, when the answer is not a
  /// synchronised server's answer to `request` with a believable time:
  /// shorter than 48 bytes, mode other than 4, leap indicator 3 (the
  /// server's clock is not synchronised), stratum outside 1..15, an origin
  /// stamp (bytes 24..31) other than the request's transmit stamp, a zero
  /// transmit stamp, or a time before kEarliestMilliseconds.
  static std::optional<std::uint64_t> ParseAnswer(std::span<const std::uint8_t> answer, const Bytes& request,
                                                  std::string* refusal = nullptr);
  /// Milliseconds of a transmit stamp: seconds * 1000 + (fraction * 1000) >> 32.
  static std::uint64_t StampToMilliseconds(std::uint64_t stamp);
  static std::uint64_t ReadStamp(std::span<const std::uint8_t> bytes, std::size_t at);
  /// "YYYY-MM-DD hh:mm:ss UTC" of milliseconds since 1900-01-01 UTC.
  static std::string FormatUtc(std::uint64_t milliseconds);
};

}  // namespace game
