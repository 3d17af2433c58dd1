#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/online/level_server_protocol.h"
#include "level_server/level_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace level_server {

struct LevelServerOptions {
  std::string host = "127.0.0.1";
  int port = 1200;        ///< GET: the lists, a level, the code-status file; 0: any free port
  int uploadPort = 1201;  ///< POST: uploads; 0: any free port
  /// The code-status file's text: a JSON object of channel names and ints.
  std::string codeStatus = "{}";
  std::size_t topCount = 50;
  std::size_t dailyCount = 3;
};

/// The level server: the game's protocol on two ports, over a level store.
/// A request is answered from the store as it stands; uploads are checked
/// with the game's own rules (a level that does not read, a code that is not
/// its bytes', an oversized body are refused with an HTTP error), and a
/// player is known again by the token handed out in every answer.
/// Requests run on the HTTP servers' threads, one store call at a time.
class LevelServer {
 public:
  /// Unix seconds now (a test's clock in place of the system's).
  using Clock = std::function<std::int64_t()>;

  LevelServer(LevelStore& store, LevelServerOptions options, Clock clock = {});
  ~LevelServer();
  LevelServer(const LevelServer&) = delete;
  LevelServer& operator=(const LevelServer&) = delete;

  /// Binds both ports and starts answering; false, with `error` saying why,
  /// when a port cannot be bound.
  bool Start(std::string& error);
  /// Stops answering and waits for the servers' threads.
  void Stop();
  int port() const { return port_; }
  int uploadPort() const { return uploadPort_; }

  /// The top-list answer as the GET sends it.
  std::string TopListText();

 private:
  void OnTopList(httplib::Response& res);
  void OnLevel(const httplib::Request& req, httplib::Response& res);
  void OnUpload(const httplib::Request& req, httplib::Response& res);
  void OnLevelUpload(const game::LevelDescription& body, httplib::Response& res);
  void OnStatsUpload(const game::LevelStats& body, httplib::Response& res);
  /// The player's token: theirs when the store knows it, else a new one.
  std::string PlayerToken(const std::string& sent);

  LevelStore& store_;
  LevelServerOptions options_;
  Clock clock_;
  std::mutex storeMutex_;
  std::unique_ptr<httplib::Server> reads_;
  std::unique_ptr<httplib::Server> uploads_;
  std::thread readThread_;
  std::thread uploadThread_;
  int port_ = 0;
  int uploadPort_ = 0;
};

}  // namespace level_server
