#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

/// A cpp-httplib server on 127.0.0.1 and a free port, in a thread of the
/// test. Register handlers on `server()`, then `Start()`. Slow handlers call
/// `WaitForRelease()`, which returns when the test calls `Release()` (or the
/// server stops), so a test decides when a slow answer goes out.
class LocalHttpServer {
 public:
  LocalHttpServer() = default;
  ~LocalHttpServer() {
    Release();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Server& server() { return server_; }
  /// Returns once the server accepts: a `stop()` before that is ignored by
  /// cpp-httplib, and the destructor would then wait for ever on a thread
  /// that has just begun to accept.
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return;  // no port: the test's requests fail and say so
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  int port() const { return port_; }
  std::string Url(std::string_view path) const { return "http://127.0.0.1:" + std::to_string(port_) + std::string(path); }

  void Release() { released_ = true; }
  /// Blocks the handler's thread until released; false after `maxSeconds`.
  bool WaitForRelease(double maxSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!released_) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> released_{false};
};

}  // namespace testing_support
