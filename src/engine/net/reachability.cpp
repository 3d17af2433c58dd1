/*
 * Keeps a cached answer about the network and renews it in the background. Read and Tick compare
 * the stored frame time with that of the last check and call StartCheck, which runs one of two
 * blocking tests on the pool. Its continuation stores the outcome on the main thread, so these
 * fields need no lock: the workers get only copies of the probe settings.
 */
#include "engine/net/reachability.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/dns.h"
#include "engine/net/task_pool.h"
#include "engine/storage/player_prefs.h"

namespace engine {

Reachability::Reachability(TaskPool& pool) : pool_(pool) {}

NetworkReachability Reachability::internetReachability() { return Current().Read(); }

bool Reachability::isForcedOffline() { return PlayerPrefs::GetInt(kForceOfflineKey, 0) != 0; }

void Reachability::SetForceOffline(bool offline) {
  PlayerPrefs::SetInt(kForceOfflineKey, offline ? 1 : 0);
  PlayerPrefs::Save();
}

NetworkReachability Reachability::Read() {
  wanted_ = true;
  if (isForcedOffline()) return NetworkReachability::NotReachable;
  // A negative lastCheck_ means that no check has started yet. With an interval of 10, a check
  // begun at 25 makes the next one due at 35.
  if (lastCheck_ < 0 || now_ - lastCheck_ >= interval_) StartCheck();
  return reachable_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::Refresh() { StartCheck(); }

void Reachability::Tick(double realNow) {
  now_ = realNow;
  // Only checks while the game reads the value: a game that never asks
  // never probes.
  if (wanted_ && !isForcedOffline() && lastCheck_ >= 0 && now_ - lastCheck_ >= interval_) StartCheck();
}

void Reachability::SetProbe(std::string host, std::uint16_t port, double timeoutSeconds) {
  probeHost_ = std::move(host);
  probePort_ = port;
  probeTimeout_ = timeoutSeconds;
}

void Reachability::StartCheck() {
  if (checking_) return;
  checking_ = true;
  // Stamped at the start, so the interval runs from start to start, however long the check takes.
  lastCheck_ = now_;
  std::weak_ptr<bool> alive = alive_;
  pool_.Run([host = probeHost_, port = probePort_, timeout = probeTimeout_] {
    return host.empty() ? AnyInterfaceUp() : CanConnect(host, port, timeout);
  }, [this, alive](bool reachable) {
    if (!alive.lock()) return;
    checking_ = false;
    known_ = true;
    reachable_ = reachable;
  });
}

bool Reachability::AnyInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: do not claim offline
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) {
      continue;
    }
    int family = i->ifa_addr->sa_family;
    if (family == AF_INET) up = true;
    if (family == AF_INET6) {
      // A link-local address alone reaches no further than the cable.
      const auto* a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
      // The loop stops at the first hit, so this assignment cannot undo an earlier true.
      up = !IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr);
    }
  }
  freeifaddrs(list);
  return up;
}

bool Reachability::CanConnect(const std::string& host, std::uint16_t port, double timeoutSeconds) {
  DnsResult dns = Dns::Resolve(host, port);
  if (!dns.ok()) return false;
  const SocketAddress& peer = dns.addresses.front();
  int fd = ::socket(peer.family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool connected = ::connect(fd, peer.data(), peer.length) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    // The time-out covers only the connection, not the look-up above; 3 seconds become 3000 ms.
    if (::poll(&p, 1, static_cast<int>(timeoutSeconds * 1000)) == 1) {
      int error = 0;
      socklen_t length = sizeof(error);
      // A refused connection also wakes poll, so only SO_ERROR tells whether it opened.
      connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
  }
  ::close(fd);
  return connected;
}

}  // namespace engine
