/*
 * Turns a stored base address and an endpoint into a URL, and runs one HTTP exchange as a routine.
 * Without a usable address the request is written to the service event log instead, and the caller
 * gets a connection error. Both ways fill the same shared answer, whose sent flag tells them
 * apart.
 */
#include "game/services/service_http.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/services/service_event_log.h"

namespace game {
namespace {

// Checks characters only, not whether the name exists. A slash, a space or an "@" fails, so a
// stored address with a path or user name is refused. The shortest IPv6 literal accepted is
// "[::]", four characters.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '[') {  // an IPv6 literal
    if (host.size() < 4 || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    return true;
  }
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  }
  return true;
}

// An exact comparison: other spellings, such as "LOCALHOST", count as another machine.
bool IsThisMachine(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

// Cancels the request when the routine that waits for it is dropped, so no
// answer arrives for an owner that has gone.
struct RequestGuard {
  engine::HttpRequestHandle handle;
  // Also runs when the routine ends normally, after the answer has come.
  ~RequestGuard() { handle.Cancel(); }
};

// A name that occurs twice keeps its last value, as a JSON object holds one value for each key.
nlohmann::json Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, value] : pairs) out[name] = value;
  return out;
}

void WriteUnsent(const ServiceEndpoint& endpoint, const engine::HttpRequest& request, nlohmann::json readable) {
  nlohmann::json line = {{"host", endpoint.hostKey},
                         {"method", request.method == engine::HttpMethod::Post ? "POST" : "GET"},
                         {"path", endpoint.path}};
  if (!request.headers.empty()) line["headers"] = Pairs(request.headers);
  if (!request.form.empty()) {
    nlohmann::json form = nlohmann::json::object();
    for (const auto& field : request.form) form[field.name] = field.value;
    line["form"] = std::move(form);
  } else if (!request.body.empty()) {
    // The body is logged only when there is no form.
    line["body"] = request.body;
  }
  if (!readable.is_null()) line["request"] = std::move(readable);
  ServiceEventLog::Write("http", std::move(line));
}

}  // namespace

std::optional<std::string> ServiceHttp::Url(const ServiceEndpoint& endpoint) {
  const std::string base = engine::PlayerPrefs::GetString(endpoint.hostKey, "");
  if (base.empty()) return std::nullopt;
  std::string_view rest = base;
  const bool tls = rest.starts_with("https://");
  if (!tls && !rest.starts_with("http://")) {
    engine::Log::Warning("====>>Service address ", endpoint.hostKey, " is not an http(s) address: ", base);
    return std::nullopt;
  }
  rest.remove_prefix(tls ? 8 : 7);
  // Only one trailing slash is dropped; a second one stays and fails the host check.
  if (rest.ends_with('/')) rest.remove_suffix(1);
  std::string_view host = rest;
  int port = endpoint.port;
  // Tells a port's colon from those inside an IPv6 literal. In "[::1]:8080" no bracket follows the
  // last colon, so the port is 8080; in "[::1]" one does, so the endpoint's port stays.
  if (const auto colon = rest.rfind(':'); colon != std::string_view::npos && rest.substr(colon).find(']') == std::string_view::npos) {
    host = rest.substr(0, colon);
    const std::string_view digits = rest.substr(colon + 1);
    int parsed = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // The digits must be used up entirely: "80a" stops early, an empty port does not parse and
    // 70000 is out of range.
    if (ec != std::errc() || end != digits.data() + digits.size() || parsed < 1 || parsed > 65535) {
      engine::Log::Warning("====>>Service address ", endpoint.hostKey, " has a bad port: ", base);
      return std::nullopt;
    }
    port = parsed;
  }
  if (!IsHostName(host)) {
    engine::Log::Warning("====>>Service address ", endpoint.hostKey, " is not a base address: ", base);
    return std::nullopt;
  }
  // What must travel encrypted goes in plain text only to this machine.
  if (endpoint.secure && !tls && !IsThisMachine(host)) {
    engine::Log::Warning("====>>Service address ", endpoint.hostKey, " must be https: ", base);
    return std::nullopt;
  }
  std::string url = (tls ? "https://" : "http://") + std::string(host);
  // Port 0 means that neither the address nor the endpoint names one, so the scheme's default
  // applies.
  if (port != 0) url += ":" + std::to_string(port);
  return url + endpoint.path;
}

// The arguments are held by value, since the routine goes on after the caller's expression has
// ended. The readable form is used only when the request is not sent.
engine::Routine ServiceHttp::Exchange(ServiceEndpoint endpoint, engine::HttpRequest request,
                                      std::shared_ptr<ServiceAnswer> answer, nlohmann::json readable) {
  std::optional<std::string> url = Url(endpoint);
  if (!url) {
    WriteUnsent(endpoint, request, std::move(readable));
    answer->sent = false;
    answer->response = {};
    answer->response.result = engine::HttpResult::ConnectionError;
    answer->response.error = kNoAnswer;
    // Waits a frame so that the unsent case does not finish within the starting call either.
    co_await engine::NextFrame{};
    co_return;
  }
  request.url = std::move(*url);
  auto done = std::make_shared<bool>(false);
  // The callback captures the shared pointers, not the routine's frame. The flag is raised after
  // the response is stored, so the wait below cannot end on a half-filled answer.
  RequestGuard guard{engine::HttpClient::Current().Send(std::move(request), [answer, done](engine::HttpResponse& r) {
    answer->sent = true;
    answer->response = std::move(r);
    *done = true;
  })};
  co_await engine::Until{[done] { return *done; }};
}

}  // namespace game
