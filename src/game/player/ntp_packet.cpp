#include "game/player/ntp_packet.h"

namespace game {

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
  const std::uint64_t fraction = stamp & 0xFFFFFFFFu;
  return seconds * 1000 + ((fraction * 1000) >> 32);
}

std::optional<std::uint64_t> NtpPacket::ParseAnswer(std::span<const std::uint8_t> answer, const Bytes& request) {
  if (answer.size() < kSize) return std::nullopt;
  if ((answer[0] & 0x07) != 4) return std::nullopt;
  if (answer[1] < 1 || answer[1] > 15) return std::nullopt;
  if (ReadStamp(answer, 24) != ReadStamp(request, 40)) return std::nullopt;
  const std::uint64_t transmit = ReadStamp(answer, 40);
  if (transmit == 0) return std::nullopt;
  return StampToMilliseconds(transmit);
}

}  // namespace game
