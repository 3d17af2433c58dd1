/*
 * Looks up host names with getaddrinfo and returns copies of the IPv4 and IPv6 addresses, either
 * blocking or as a task on the pool.
 */
#include "engine/net/dns.h"

#include <cstring>

#include <netdb.h>

#include "engine/net/task_pool.h"

namespace engine {

DnsResult Dns::Resolve(const std::string& host, std::uint16_t port, int family) {
  DnsResult result;
  if (host.empty()) {
    result.error = "no host name";
    return result;
  }
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_DGRAM;  // one entry per address, not one per socket type
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    result.error = "could not resolve '" + host + "': " + gai_strerror(rc);
    return result;
  }
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    if ((ai->ai_family != AF_INET && ai->ai_family != AF_INET6) || ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
    SocketAddress address;
    // Copied because the list is freed below. The length test above keeps the copy within
    // `storage`.
    std::memcpy(&address.storage, ai->ai_addr, ai->ai_addrlen);
    address.length = static_cast<socklen_t>(ai->ai_addrlen);
    // The resolver was given no service name, so the port has to be filled in here.
    address.SetPort(port);
    result.addresses.push_back(address);
  }
  freeaddrinfo(list);
  if (result.addresses.empty()) result.error = "'" + host + "' has no address";
  return result;
}

void Dns::ResolveAsync(TaskPool& pool, std::string host, std::function<void(DnsResult)> done) {
  // The task owns its copy of the name, since the caller's string may be gone by the time a worker
  // runs it.
  pool.Run([host = std::move(host)] { return Resolve(host); }, std::move(done));
}

}  // namespace engine
