#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/routine.h"
#include "engine/net/http_client.h"

namespace game {

/// The stored settings (strings) that hold the outside services' base
/// addresses, "http://host[:port]" or "https://host[:port]". None is set in
/// a fresh data folder, so by default nothing leaves the device.
struct ServiceHosts {
  static constexpr const char* kPublisherBi = "PublisherBiHost";
  static constexpr const char* kPublisherRegion = "PublisherRegionHost";
  static constexpr const char* kLevelServer = "LevelServerHost";
  static constexpr const char* kConsentCheck = "ConsentCheckHost";
  static constexpr const char* kPrivacyPolicy = "PrivacyPolicyHost";
  static constexpr const char* kGiftServer = "GiftServerHost";
  static constexpr const char* kMoreGames = "MoreGamesHost";
};

/// One request of an outside service: where its base address is stored and
/// what the request adds to it.
struct ServiceEndpoint {
  const char* hostKey;
  const char* path;
  /// The service's own port, taken when the stored address names none; 0: the scheme's.
  int port = 0;
  /// TLS only: a plain address is accepted only for this machine (a test's stub).
  bool secure = false;
};

/// What came of one exchange. `sent`: the request went out, and `response`
/// holds its answer or its failure. Without an address (none set, or one
/// that is not an address) nothing went out and `response` says "no answer"
/// as a failed connection.
struct ServiceAnswer {
  bool sent = false;
  engine::HttpResponse response;
};

/// The outside services' requests, each to the address its stored setting
/// holds. With no address set the request is written as one line to the
/// service event log ({"sink": "http", ...}), so a test or a person sees what
/// would have gone out, and answered "no answer" on the next frame.
class ServiceHttp {
 public:
  static constexpr const char* kNoAnswer = "no answer";

  /// The endpoint's whole address; none when its setting is unset, or holds
  /// something else than a base address (logged).
  static std::optional<std::string> Url(const ServiceEndpoint& endpoint);

  /// Sends `request` (its url is made here) and ends, in a later frame, with
  /// the answer in `answer`. Await it inside a routine of the behaviour that
  /// asks; a routine stopped while it waits drops the request. `readable`,
  /// when set, is added to the unsent line as "request" (a form's Base64
  /// field is unreadable there).
  static engine::Routine Exchange(ServiceEndpoint endpoint, engine::HttpRequest request,
                                  std::shared_ptr<ServiceAnswer> answer, nlohmann::json readable = nullptr);
};

}  // namespace game
