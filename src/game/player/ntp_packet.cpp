/*
 * Builds an NTP client request and turns the peer's answer into milliseconds since 1900, or into a
 * reason for refusing it. The transmit stamp that BuildRequest writes is the one ParseAnswer looks
 * for in the answer's origin field, so the caller must keep the request bytes until the answer is
 * in. No state is kept between calls, and sending and receiving are left to the caller.
 */
#include "game/player/ntp_packet.h"

#include <ctime>

namespace game {
namespace {

// 70 years with 17 leap days: 25,567 days * 86,400 s.
constexpr std::int64_t kSeconds1900To1970 = 2'208'988'800;

std::optional<std::uint64_t> Refuse(std::string* refusal, std::string why) {
  if (refusal) *refusal = std::move(why);
  return std::nullopt;
}

}  // namespace

// Big-endian, as NTP sends it. There is no bounds check: `at` + 8 must not pass the end of
// `bytes`.
std::uint64_t NtpPacket::ReadStamp(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | bytes[at + i];
  return v;
}

NtpPacket::Bytes NtpPacket::BuildRequest(std::uint64_t transmitStamp) {
  Bytes request{};
  request[0] = 0x1B;  // leap 0, version 3, mode 3 (client)
  for (std::size_t i = 0; i < 8; ++i) request[40 + i] = static_cast<std::uint8_t>(transmitStamp >> (56 - 8 * i));
  return request;
}

std::uint64_t NtpPacket::StampToMilliseconds(std::uint64_t stamp) {
  const std::uint64_t seconds = stamp >> 32;
  // The fraction counts 1/2^32 s: 0x80000000 * 1000 >> 32 gives 500 ms. The product stays within
  // 64 bits.
  const std::uint64_t fraction = stamp & 0xFFFFFFFFu;
  return seconds * 1000 + ((fraction * 1000) >> 32);
}

std::string NtpPacket::FormatUtc(std::uint64_t milliseconds) {
  // Signed before the subtraction, so a time before 1970 becomes negative instead of wrapping.
  const auto unix = static_cast<std::time_t>(static_cast<std::int64_t>(milliseconds / 1000) - kSeconds1900To1970);
  std::tm utc{};
  gmtime_r(&unix, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

std::optional<std::uint64_t> NtpPacket::ParseAnswer(std::span<const std::uint8_t> answer, const Bytes& request,
                                                    std::string* refusal) {
  // Comes first because the checks below index as far as byte 47.
  if (answer.size() < kSize) {
    return Refuse(refusal, "an answer of " + std::to_string(answer.size()) + " bytes, shorter than 48");
  }
  if ((answer[0] & 0x07) != 4) {
    return Refuse(refusal, "mode " + std::to_string(answer[0] & 0x07) + ", not a server's answer");
  }
  if ((answer[0] >> 6) == 3) return Refuse(refusal, "leap indicator 3: the server's clock is not synchronised");
  if (answer[1] < 1 || answer[1] > 15) {
    return Refuse(refusal, "stratum " + std::to_string(answer[1]) + ": the server has no time to give");
  }
  if (ReadStamp(answer, 24) != ReadStamp(request, 40)) {
    return Refuse(refusal, "its origin stamp does not echo our request");
  }
  const std::uint64_t transmit = ReadStamp(answer, 40);
  if (transmit == 0) return Refuse(refusal, "a zero transmit stamp");
  const std::uint64_t ms = StampToMilliseconds(transmit);
  if (ms < kEarliestMilliseconds) {
    return Refuse(refusal, "transmit time " + FormatUtc(ms) + ", before " + FormatUtc(kEarliestMilliseconds));
  }
  return ms;
}

}  // namespace game
