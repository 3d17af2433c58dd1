#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/test_engine.h"

namespace testing_support {

/// Steps frames until `done()` holds, letting real time pass for sockets and
/// pool threads; false when `maxRealSeconds` of real time went by first.
/// Returns the frames stepped through `frames` when given.
template <class Done>
bool StepUntil(TestEngine& t, Done done, double maxRealSeconds = 10, int* frames = nullptr) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxRealSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    t.Step();
    if (frames) ++*frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

/// A port on 127.0.0.1 that nothing listens on (bound, then released), for
/// TCP or, with SOCK_DGRAM, for UDP.
inline std::uint16_t ClosedLoopbackPort(int type = SOCK_STREAM) {
  int fd = ::socket(AF_INET, type, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  socklen_t length = sizeof(a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace testing_support
