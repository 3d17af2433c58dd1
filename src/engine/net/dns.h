#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/net/socket_address.h"

namespace engine {

class TaskPool;

/// The answer of a name look-up: its addresses in the resolver's order, or
/// why there are none.
struct DnsResult {
  std::vector<SocketAddress> addresses;
  std::string error;
  bool ok() const { return !addresses.empty(); }
};

/// Host-name look-up through the system resolver.
class Dns {
 public:
  /// Blocks until the resolver answers: call it on a pool thread, never on
  /// the main thread. `family` is AF_UNSPEC, AF_INET or AF_INET6; every
  /// address carries `port`.
  static DnsResult Resolve(const std::string& host, std::uint16_t port = 0, int family = AF_UNSPEC);
  /// Resolves on the pool; `done` runs on the main thread at a later frame
  /// start (never when the pool shuts down first).
  static void ResolveAsync(TaskPool& pool, std::string host, std::function<void(DnsResult)> done);
};

}  // namespace engine
