#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "game/services/service_event_log.h"
#include "support/local_http_server.h"
#include "support/net_steps.h"
#include "../player/player_fixture.h"

namespace service_testing {

/// The lines of the service event log, all or of one sink.
inline std::vector<nlohmann::json> Events(const char* sink = nullptr) {
  std::vector<nlohmann::json> out;
  std::ifstream in(engine::Application::persistentDataPath() / game::ServiceEventLog::kFileName);
  for (std::string line; std::getline(in, line);) {
    auto event = nlohmann::json::parse(line);
    if (!sink || event["sink"] == sink) out.push_back(std::move(event));
  }
  return out;
}

/// The unsent requests to one host setting, as the log shows them.
inline std::vector<nlohmann::json> Unsent(const char* hostKey) {
  std::vector<nlohmann::json> out;
  for (auto& e : Events("http")) {
    if (e["host"] == hostKey) out.push_back(std::move(e));
  }
  return out;
}

/// What a loopback stub received: one entry per request.
struct SeenRequest {
  std::string method, path;
  std::multimap<std::string, std::string> headers;
  std::multimap<std::string, std::string> form;
  std::string body;
};

/// A loopback HTTP stub that records what it receives and answers each
/// path with the answer the test set (status, body, headers).
class Stub {
 public:
  struct Reply {
    Reply(int status_ = 200, std::string body_ = "", std::vector<std::pair<std::string, std::string>> headers_ = {})
        : status(status_), body(std::move(body_)), headers(std::move(headers_)) {}
    int status;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
  };

  Stub() {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      SeenRequest seen{req.method, req.path, {}, {}, req.body};
      for (const auto& [name, value] : req.headers) seen.headers.emplace(name, value);
      for (const auto& [name, value] : req.params) seen.form.emplace(name, value);
      seen_.push_back(std::move(seen));
      const Reply answer = answers_.count(req.path) ? answers_[req.path] : Reply{404};
      res.status = answer.status;
      for (const auto& [name, value] : answer.headers) res.set_header(name, value);
      res.set_content(answer.body, "application/json");
    };
    // One request per connection: a connection the client keeps would hold
    // the stub's stop until it times out.
    server_.server().set_keep_alive_max_count(1);
    server_.server().Get(".*", handle);
    server_.server().Post(".*", handle);
    server_.Start();
  }

  void Answer(const std::string& path, Reply answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::vector<SeenRequest> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::size_t SeenCount() {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }
  /// Points a host setting at this stub.
  void Serve(const char* hostKey) const {
    engine::PlayerPrefs::SetString(hostKey, "http://127.0.0.1:" + std::to_string(server_.port()));
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Reply> answers_;
  std::vector<SeenRequest> seen_;
  // Last, so that it stops before what its handlers use goes.
  testing_support::LocalHttpServer server_;
};

}  // namespace service_testing
