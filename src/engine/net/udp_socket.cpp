/*
 * Wraps one UDP descriptor and builds a single request and answer on it. Exchange moves the work
 * to the pool, where ExchangeNow resolves the host, connects a socket, sends once and waits in
 * Receive. Failures leave a text in lastError_ and come back as false or an empty optional, which
 * ExchangeNow turns into a UdpResult. A lost datagram is not sent again, so it ends as a time-out.
 */
#include "engine/net/udp_socket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <utility>

#include <poll.h>
#include <unistd.h>

#include "engine/net/dns.h"
#include "engine/net/task_pool.h"

namespace engine {

UdpSocket::UdpSocket(int family) {
  fd_ = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) Fail("socket");
}

UdpSocket::~UdpSocket() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lastError_(std::move(other.lastError_)), timedOut_(other.timedOut_) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    lastError_ = std::move(other.lastError_);
    timedOut_ = other.timedOut_;
  }
  return *this;
}

// Reads errno, so call it straight after the failed call. Returning false lets callers chain it
// with ||.
bool UdpSocket::Fail(const char* what) {
  lastError_ = std::string(what) + ": " + std::strerror(errno);
  return false;
}

bool UdpSocket::Bind(const SocketAddress& local) {
  return ::bind(fd_, local.data(), local.length) == 0 || Fail("bind");
}

// Sends nothing for UDP: it fixes the peer, so Send needs no address and datagrams from other
// senders are filtered out.
bool UdpSocket::Connect(const SocketAddress& peer) {
  return ::connect(fd_, peer.data(), peer.length) == 0 || Fail("connect");
}

SocketAddress UdpSocket::LocalAddress() const {
  SocketAddress address;
  // Goes in as the room available and comes back as the size of the actual address.
  address.length = sizeof(address.storage);
  if (::getsockname(fd_, address.data(), &address.length) != 0) return {};
  return address;
}

bool UdpSocket::Send(std::span<const std::uint8_t> bytes) {
  return ::send(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) || Fail("send");
}

bool UdpSocket::SendTo(const SocketAddress& to, std::span<const std::uint8_t> bytes) {
  return ::sendto(fd_, bytes.data(), bytes.size(), 0, to.data(), to.length) == static_cast<ssize_t>(bytes.size()) ||
         Fail("sendto");
}

std::optional<std::vector<std::uint8_t>> UdpSocket::Receive(double timeoutSeconds, std::size_t maxSize,
                                                            SocketAddress* from, std::stop_token stop) {
  using Clock = std::chrono::steady_clock;
  timedOut_ = false;
  // Fixed once on the steady clock, so neither retries nor changes to the system time move it.
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  for (;;) {
    if (stop.stop_requested()) {
      lastError_ = "stopped";
      return std::nullopt;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timedOut_ = true;
      std::ostringstream why;
      why << "no answer within " << timeoutSeconds << " s";
      lastError_ = why.str();
      return std::nullopt;
    }
    // Short slices, so that a shutdown does not wait for the whole time-out.
    pollfd p{fd_, POLLIN, 0};
    // With 250 ms left, the waits are at most 100, 100 and about 50 ms, with the stop token
    // checked before each.
    int ready = ::poll(&p, 1, static_cast<int>(left < 100 ? left : 100));
    if (ready < 0 && errno != EINTR) {
      Fail("poll");
      return std::nullopt;
    }
    // Zero means the slice ran out and a negative value an interrupted call; both go back to check
    // the token and the deadline.
    if (ready <= 0) continue;
    std::vector<std::uint8_t> buffer(maxSize);
    SocketAddress sender;
    sender.length = sizeof(sender.storage);
    ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, sender.data(), &sender.length);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      // ECONNREFUSED: the peer's host said that nothing listens on the port.
      Fail(errno == ECONNREFUSED ? "refused by the peer (recv)" : "recv");
      return std::nullopt;
    }
    // An empty datagram gives an empty vector, which differs from nullopt; one longer than maxSize
    // arrives cut to it.
    buffer.resize(static_cast<std::size_t>(n));
    if (from) *from = sender;
    return buffer;
  }
}

UdpResult UdpSocket::ExchangeNow(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> request,
                                 double timeoutSeconds, std::stop_token stop) {
  UdpResult result;
  DnsResult dns = Dns::Resolve(host, port);
  if (!dns.ok()) {
    result.error = dns.error;
    return result;
  }
  // The socket follows the address family, so an IPv6-first answer works too.
  const SocketAddress& peer = dns.addresses.front();
  UdpSocket socket(peer.family());
  if (!socket.IsOpen() || !socket.Connect(peer) || !socket.Send(request)) {
    result.error = socket.lastError();
    return result;
  }
  // UDP's length field has 16 bits, so 65536 bytes hold any ordinary answer whole.
  auto answer = socket.Receive(timeoutSeconds, 65536, nullptr, stop);
  if (!answer) {
    result.error = socket.lastError();
    result.timedOut = socket.timedOut();
    return result;
  }
  result.bytes = std::move(*answer);
  return result;
}

void UdpSocket::Exchange(TaskPool& pool, std::string host, std::uint16_t port, std::vector<std::uint8_t> request,
                         double timeoutSeconds, std::function<void(UdpResult)> done) {
  // The pool is captured by reference, which holds because its shutdown joins the workers before
  // it is destroyed.
  pool.Run([&pool, host = std::move(host), port, request = std::move(request), timeoutSeconds] {
    return ExchangeNow(host, port, request, timeoutSeconds, pool.stopToken());
  }, std::move(done));
}

}  // namespace engine
