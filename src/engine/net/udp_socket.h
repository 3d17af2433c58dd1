#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/net/socket_address.h"

namespace engine {

class TaskPool;

/// What one UDP request-and-answer gave: the answer's bytes, or why there
/// is none (look-up failure, socket error, time-out).
struct UdpResult {
  std::vector<std::uint8_t> bytes;
  std::string error;
  bool timedOut = false;
  bool ok() const { return error.empty(); }
};

/// A UDP socket. Every call may block (receive up to its time-out): use it
/// on a pool thread. Closed when destroyed; movable, not copyable.
class UdpSocket {
 public:
  /// A socket for AF_INET or AF_INET6; check `IsOpen`.
  explicit UdpSocket(int family);
  ~UdpSocket();
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  /// Binds to a local end point (port 0: any free port).
  bool Bind(const SocketAddress& local);
  /// Fixes the peer: `Send` goes there and only its datagrams are received.
  bool Connect(const SocketAddress& peer);
  /// The bound end point (after Bind, Connect or a first send).
  SocketAddress LocalAddress() const;
  /// Sends one datagram to the connected peer, or to `to`.
  bool Send(std::span<const std::uint8_t> bytes);
  bool SendTo(const SocketAddress& to, std::span<const std::uint8_t> bytes);
  /// Waits up to `timeoutSeconds` for one datagram of at most `maxSize`
  /// bytes (longer ones are cut). Nothing on a time-out (`timedOut` set),
  /// an error or a stop request. `from` receives the sender.
  std::optional<std::vector<std::uint8_t>> Receive(double timeoutSeconds, std::size_t maxSize = 65536,
                                                   SocketAddress* from = nullptr, std::stop_token stop = {});
  /// Why the last call failed.
  const std::string& lastError() const { return lastError_; }
  bool timedOut() const { return timedOut_; }

  /// Resolves `host`, sends `request` to its first address on `port` and
  /// waits up to `timeoutSeconds` for the answer, all on the pool; `done`
  /// runs on the main thread at a later frame start (never when the pool
  /// shuts down first).
  static void Exchange(TaskPool& pool, std::string host, std::uint16_t port, std::vector<std::uint8_t> request,
                       double timeoutSeconds, std::function<void(UdpResult)> done);
  /// The blocking exchange itself (pool threads only).
  static UdpResult ExchangeNow(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> request,
                               double timeoutSeconds, std::stop_token stop = {});

 private:
  bool Fail(const char* what);
  int fd_ = -1;
  std::string lastError_;
  bool timedOut_ = false;
};

}  // namespace engine
