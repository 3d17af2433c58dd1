#pragma once

#include <cstdint>
#include <string>

#include <sys/socket.h>

namespace engine {

/// An IPv4 or IPv6 end point (address and port).
struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;

  /// From a numeric address ("127.0.0.1", "::1"); empty when it is not one.
  static SocketAddress FromNumeric(const std::string& address, std::uint16_t port);

  bool IsEmpty() const { return length == 0; }
  int family() const { return storage.ss_family; }
  std::uint16_t port() const;
  void SetPort(std::uint16_t port);
  const sockaddr* data() const { return reinterpret_cast<const sockaddr*>(&storage); }
  sockaddr* data() { return reinterpret_cast<sockaddr*>(&storage); }
  /// "127.0.0.1:123" or "[::1]:123".
  std::string ToString() const;
  /// The address alone, numeric.
  std::string Host() const;
};

}  // namespace engine
