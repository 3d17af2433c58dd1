/*
 * Builds business-intelligence records and posts them to the publisher's collector, and queries
 * two further services for game settings. `Instance`, `SendDataToTrelmBI` and `SendRegionInfo` run
 * `Init` when it has not run yet; it fills the fixed fields of `record_` and requests the code
 * status. Each later record overwrites the changing fields of that one object, and a snapshot of
 * it goes to `PostData`. Requests run as routines, so callers go on before an answer arrives, and
 * the answers change settings such as `isOpenFreq` later.
 */
#include "game/services/trelm_util.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <random>

#include "engine/codec/base64.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/logger.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/service_http.h"

namespace game {
namespace {

constexpr ServiceEndpoint kBiCollector{ServiceHosts::kPublisherBi, "/alonedudailog"};
constexpr ServiceEndpoint kRegionService{ServiceHosts::kPublisherRegion, "/game_msg", 0, true};
constexpr ServiceEndpoint kCodeStatus{ServiceHosts::kLevelServer, "/codestatus.txt", 1200};
constexpr double kRequestTimeoutSeconds = 5;
// The collector's answer is not read; a bound keeps a stuck post from living for ever.
constexpr double kBiTimeoutSeconds = 30;

// One tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// The tick count at 1970-01-01 00:00, counted from the start of year 1. Subtracting it and
// dividing by the ticks per second gives Unix seconds.
constexpr std::int64_t kTicksUnixEpoch = 621'355'968'000'000'000;
constexpr const char* kAppVersion = "1.0";
constexpr const char* kDeviceModel = "Desktop";
constexpr const char* kBiServerIp = "http://10.0.0.1:3201";

// "yyyy-MM-dd HH:mm:ss" of a game clock time (local ticks).
std::string LocalDateTime(std::int64_t ticks) {
  const std::time_t seconds = static_cast<std::time_t>((ticks - kTicksUnixEpoch) / kTicksPerSecond);
  std::tm parts{};
  gmtime_r(&seconds, &parts);  // the ticks are local already
  char text[32];
  // `tm_year` counts from 1900 and `tm_mon` from 0, hence the additions.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

std::string NewSessionId() {
  std::random_device device;
  // Two 32-bit draws make 64 bits; the shift drops one, so the id also fits a signed 64-bit
  // integer.
  const std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32 | device()) >> 1;
  return std::to_string(id);
}

std::string Describe(const engine::HttpResponse& response) {
  return response.error + "|" + std::to_string(response.statusCode);
}

// The answer's body; none, logged under `name`, without an answer or for a failed one.
std::optional<std::string> BodyOf(const ServiceAnswer& answer, const char* name) {
  // A request that was not sent is an ordinary log line; one that was sent and failed is an error.
  if (!answer.sent) {
    Logger::Log("====>>", name, ": ", ServiceHttp::kNoAnswer);
    return std::nullopt;
  }
  if (!answer.response.ok()) {
    Logger::LogError("====>>", name, " Error:", Describe(answer.response));
    return std::nullopt;
  }
  std::string body = answer.response.text();
  Logger::Log("====>>", name, ":", body);
  return body;
}

// Null for a missing key and for anything but an object, which includes the discarded value a
// failed non-throwing parse gives. The pointer refers into `object`, so it must not outlive it.
const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

TrelmUtil* TrelmUtil::Instance() {
  TrelmUtil* bridge = engine::FindSingleton<TrelmUtil>(engine::SingletonSearch::Active);
  if (bridge && !bridge->initialized_) bridge->Init();
  return bridge;
}

void TrelmUtil::Init() {
  // Set before the rest, so that a call coming back to the bridge during set-up does not start
  // `Init` again.
  initialized_ = true;
  adjustAdapter_.Init();
  engine::Log::Info("====>>SDK getSdkChannel:", kChannel, ",", kChannel);
  // The SDK's device identity is never asked for: the install id stands in.
  engine::Log::Info("====>>IMEI is deviceUniqueIdentifier");
  InitTrelmAnalysisData();
  StartRoutine(RequestRedeemCodeStatus());
}

void TrelmUtil::InitTrelmAnalysisData() {
  engine::Log::Info("====>>InitTrelmAnalysisData");
  sessionId_ = NewSessionId();
  const std::string installId = engine::DeviceInfo::deviceUniqueIdentifier();
  // An ordered object keeps its keys in the order they are first assigned, so the lines below fix
  // the field order of the posted text. Later overwrites keep a field's place.
  record_ = nlohmann::ordered_json::object();
  record_["dt"] = LocalDateTime(PluginManager::player().Now());
  record_["action"] = "action";
  record_["game"] = "Zandorix4";
  record_["ver"] = kAppVersion;
  record_["server"] = "CN";
  record_["serverip"] = kBiServerIp;
  record_["deviceid"] = installId;
  record_["uid"] = installId;
  record_["channel"] = kChannel;
  record_["roleid"] = installId;
  record_["role_info"] = nullptr;
  record_["ua"] = kDeviceModel;
  // Empty until `SendDataToTrelmBI` fills it, like "role_info" and "action_result"; "dt" and
  // "action" are replaced there too.
  record_["action_name"] = "";
  record_["action_result"] = nullptr;
  record_["fchannel"] = kChannel;
  record_["user_ip"] = "";
  record_["platform"] = "Android";
  record_["sdkver"] = kSdkVersion;
}

void TrelmUtil::Update() {
  timeCounterForBI_ += engine::Time::deltaTime();
  if (timeCounterForBI_ < kHeartbeatSeconds) return;
  // Starts again from zero, dropping any overshoot: a frame that takes the counter from 119.99 to
  // 120.01 sends one heartbeat, and the next is due a full 120 s later.
  timeCounterForBI_ = 0;
  SendDataToTrelmBI("login", "game_active",
                    {{"play_time", static_cast<float>(engine::Time::realtimeSinceStartup())}});
}

void TrelmUtil::SendDataToTrelmBI(const std::string& action, const std::string& actionName,
                                  nlohmann::json attributes) {
  if (!initialized_) Init();
  const PlayerLink& player = PluginManager::player();
  // Leaves before `record_` is touched. Without a collector address the call goes on even offline,
  // so that the record can still be logged as unsent.
  if (!player.IsOnline() && ServiceHttp::Url(kBiCollector)) return;

  // The player link's callbacks may be unset, so each is tested before the call. Without a role
  // the record carries an empty name and zeros.
  const std::optional<PlayerRole> role = player.role ? player.role() : std::nullopt;
  int guide = engine::PlayerPrefs::GetInt("trelm_tutorial", -1);
  // -1 marks a setting that was never stored and is sent as it is; 28 also passes unchanged, while
  // 29 and above become 0.
  if (guide > 28) guide = 0;
  record_["dt"] = LocalDateTime(player.Now());
  record_["role_info"] = {{"player_name", role ? role->name : ""},
                          {"level", role ? role->level : 0},
                          {"vip", 0},
                          {"exp", 0},
                          {"gold", role ? role->gold : 0},
                          {"diamond", role ? role->diamond : 0},
                          {"level_progress", 0},
                          {"guide_status", guide}};
  record_["action"] = action;
  record_["action_name"] = actionName;
  // Guards the insertion below: indexing an array or a number with a text key throws. Anything but
  // an object is replaced, and its content is lost.
  if (!attributes.is_object()) attributes = nlohmann::json::object();
  // Overwrites a "session_id" the caller may have put in.
  attributes["session_id"] = sessionId_;
  record_["action_result"] = std::move(attributes);

  const std::string json = record_.dump();
  nlohmann::ordered_json logged = record_;
  // Only the logged copy is masked; `json` was dumped before and keeps the real install id for the
  // post.
  for (const char* id : {"deviceid", "uid", "roleid"}) logged[id] = "(install id)";
  engine::Log::Info("====>>SendDataToTrelmBI:", role ? "True" : "False", " | ", logged.dump());
  const std::string data = engine::Base64::Encode(
      std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
  StartRoutine(PostData(action, data, record_));
}

// The parameters are taken by value because the routine can outlive the caller's arguments, and
// `record_` may be rewritten while the post is under way.
engine::Routine TrelmUtil::PostData(std::string action, std::string data, nlohmann::json readable) {
  engine::HttpRequest request;
  request.method = engine::HttpMethod::Post;
  request.form = {{"action", std::move(action)}, {"data", std::move(data)}};
  request.timeoutSeconds = kBiTimeoutSeconds;
  // Shared with the exchange, which fills it in; it is read only after the wait ends.
  auto answer = std::make_shared<ServiceAnswer>();
  co_await ServiceHttp::Exchange(kBiCollector, std::move(request), answer, std::move(readable));
  if (!answer->sent) co_return;
  if (answer->response.ok()) {
    engine::Log::Info("Form upload complete!");
  } else {
    // Logged and dropped: there is no second try, so a failed record is lost.
    engine::Log::Error(Describe(answer->response));
  }
}

void TrelmUtil::LaunchGame() {
  const PlayerLink& player = PluginManager::player();
  // Without a stored first launch, the current time stands for the role's creation time below.
  const std::optional<std::int64_t> firstLaunch =
      player.protectedLong ? player.protectedLong("date_of_first_launch") : std::nullopt;
  const std::optional<PlayerRole> role = player.role ? player.role() : std::nullopt;
  roleInfo_ = {{"roleId", engine::DeviceInfo::deviceUniqueIdentifier()},
               {"roleName", role ? role->name : ""},
               {"roleLevel", "0"},
               {"roleCTimeroleCTime", std::to_string(DateTimeToUnixTimeStamp(firstLaunch.value_or(player.Now())))},
               {"serverId", "0"},
               {"serverName", "无"},
               {"type", "enterServer"}};
  ExtendInfoSubmit(roleInfo_);
  // The next heartbeat comes 120 s after the launch, whatever had been counted before.
  timeCounterForBI_ = 0;
}

void TrelmUtil::ExtendInfoSubmit(const std::map<std::string, std::string>& info) {
  if (!IsSupportFunction("extendInfoSubmit")) return;
  engine::Log::Info("====>>Submit RoleInfo");
  ServiceEventLog::Write("publisher_sdk", {{"call", "extendInfoSubmit"}, {"info", info}});
}

bool TrelmUtil::IsSupportFunction(const std::string& method) const {
  // The one method offered; a new SDK call that is gated like `ExtendInfoSubmit` has to be added
  // here, or it returns without doing anything.
  const bool supported = method == "extendInfoSubmit";
  engine::Log::Info("====>>IsSupportFunction:", method, " - ", supported ? "True" : "False");
  return supported;
}

std::int64_t TrelmUtil::DateTimeToUnixTimeStamp(std::int64_t ticks) {
  const PlayerLink& player = PluginManager::player();
  if (player.unixSeconds) return player.unixSeconds(ticks);
  // Used when the player link has no converter. For example, 621355968600000000 ticks give
  // 600000000 / 10000000 = 60 seconds.
  return (ticks - kTicksUnixEpoch) / kTicksPerSecond;
}

void TrelmUtil::SendRegionInfo() {
  if (!initialized_) Init();
  StartRoutine(SendGameRegion());
}

engine::Routine TrelmUtil::SendGameRegion() {
  const std::string country = engine::PlayerPrefs::GetString(kCountryCodeKey, "");
  Logger::Log("Region Lang =", country);
  const std::string playerId = engine::DeviceInfo::deviceUniqueIdentifier();
  engine::HttpRequest request;
  request.method = engine::HttpMethod::Post;
  request.form = {{"serverCode", country}, {"player_id", playerId}};
  request.headers = {{"player_id", playerId}};
  request.timeoutSeconds = kRequestTimeoutSeconds;
  Logger::Log("====>>RequestCouponResult URL:", ServiceHttp::Url(kRegionService).value_or("(no address)"));
  auto answer = std::make_shared<ServiceAnswer>();
  co_await ServiceHttp::Exchange(kRegionService, std::move(request), answer);
  const std::optional<std::string> body = BodyOf(*answer, "Request Region");
  // No usable answer keeps the current frequency, unlike the refused or malformed answers below,
  // which set it back to 5.
  if (!body) co_return;
  // With exceptions off, malformed text gives a discarded value; `Member` then returns null for
  // both keys and the default applies.
  const auto result = nlohmann::json::parse(*body, nullptr, false);
  const nlohmann::json* querySuccess = Member(result, "querySuccess");
  const nlohmann::json* advStatus = Member(result, "advStatus");
  // The type is tested before `get`, which would throw on a value that is not a boolean.
  if (!querySuccess || !querySuccess->is_boolean() || !querySuccess->get<bool>()) {
    isOpenFreq = 5;
    co_return;
  }
  // A frequency below one would show an interstitial after every level.
  if (!advStatus || !advStatus->is_number_integer() || advStatus->get<std::int64_t>() < 1 ||
      advStatus->get<std::int64_t>() > 1000) {
    Logger::LogError("====>>Request Region: advStatus is not a frequency: ", *body);
    isOpenFreq = 5;
    co_return;
  }
  // The range check above makes the narrowing to `int` lossless. With "querySuccess" true, an
  // "advStatus" of 3 sets 3, while 0 or 3.0 ends in the default.
  isOpenFreq = advStatus->get<int>();
  // Only an accepted answer reaches the player's countdown; the fallbacks to 5 change `isOpenFreq`
  // alone.
  if (const PlayerLink& player = PluginManager::player(); player.setInterstitialLimit) {
    player.setInterstitialLimit(isOpenFreq);
  }
}

engine::Routine TrelmUtil::RequestRedeemCodeStatus() {
  engine::HttpRequest request;
  request.timeoutSeconds = kRequestTimeoutSeconds;
  auto answer = std::make_shared<ServiceAnswer>();
  co_await ServiceHttp::Exchange(kCodeStatus, std::move(request), answer);
  const std::optional<std::string> body = BodyOf(*answer, "RequestRedeemCodeStatus");
  // The switch keeps its value, false at first, when no body arrives.
  if (!body) co_return;
  const auto switches = nlohmann::json::parse(*body, nullptr, false);
  const nlohmann::json* status = Member(switches, kChannel);
  // On only for the integer 1 under this channel's key: {"GooglePlay": 1} shows the button, while
  // 0, "1", true or a missing key hides it.
  redeemCodeStatus = status && status->is_number_integer() && status->get<std::int64_t>() == 1;
}

void TrelmUtil::LoginPublisherSdk() { engine::Log::Info("====>>LoginPublisherSdk"); }

}  // namespace game
