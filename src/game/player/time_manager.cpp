/*
 * Keeps game time as a base tick count plus the real time passed since that base was taken.
 * Initialize takes the device time as the first base and sends a query through the configured
 * exchange; an accepted answer switches Now to the network base. A failed answer sets a retry
 * time, which a system polls at frame start. Everything shares one ClockState, so the server,
 * exchange and device clock should be set before Initialize if its first base and query are to use
 * them.
 */
#include "game/player/time_manager.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/reachability.h"
#include "engine/storage/player_prefs.h"
#include "game/player/ntp_packet.h"

namespace game {
namespace {

struct ClockState {
  std::string host = TimeManager::kDefaultServerHost;
  std::uint16_t port = TimeManager::kDefaultServerPort;
  TimeManager::UdpExchange exchange;
  std::function<bool()> reachable;
  TimeManager::DeviceClock deviceClock;

  // Each base time belongs with the real time, in seconds, at which it was taken; updating one
  // without the other would shift the clock.
  TimeManager::Ticks systemTime = 0;
  double systemOffset = 0;
  TimeManager::Ticks serverTime = 0;
  double serverOffset = 0;
  bool isServerTimeSynced = false;

  std::uint64_t generation = 0;  // answers of an earlier Initialize are dropped
  bool queryRunning = false;
  std::optional<double> retryAt;  // real time of the next attempt
  bool loggedNoExchange = false;
  bool loggedOffline = false;
  bool warnedNoNetworkTime = false;  // later failures log at debug level
  bool loggedNoReachability = false;
};

ClockState& State() {
  static ClockState state;
  return state;
}

// Starts the retries once their pause has passed; the pause never blocks.
class ClockRetrySystem final : public engine::EngineSystem {
 public:
  void OnFrameStart() override {
    auto& s = State();
    if (s.retryAt && engine::Time::realtimeSinceStartup() >= *s.retryAt) {
      // Cleared before the call because GetServerTime may set a new retry time at once, which a
      // later reset would erase.
      s.retryAt.reset();
      TimeManager::GetServerTime();
    }
  }
};

// Callers clear queryRunning first; were it still set, the scheduled retry would return at once
// and no further one would follow.
void Failed(const std::string& why) {
  auto& s = State();
  s.isServerTimeSynced = false;
  s.retryAt = engine::Time::realtimeSinceStartup() + TimeManager::kRetryDelaySeconds;
  // Offline, a failure every 5 s is the normal state: say it once.
  if (!s.warnedNoNetworkTime) {
    engine::Log::Warning("Game clock: no network time (", why, "); keeping the device time, trying again every 5 s");
    s.warnedNoNetworkTime = true;
  } else {
    engine::Log::Debug("Game clock: still no network time (", why, ")");
  }
}

// Straight from the system's source, with no generator kept between
// requests: an answer must not be guessable, and one draw every few
// seconds costs nothing.
std::uint64_t RandomStamp() {
  std::random_device device;
  // Two draws fill the upper and lower 32 bits, and zero is drawn again, so the stamp is never
  // zero.
  std::uint64_t stamp = 0;
  while (stamp == 0) stamp = (static_cast<std::uint64_t>(device()) << 32) | device();
  return stamp;
}

}  // namespace

void TimeManager::Initialize() {
  auto& s = State();
  // Makes an answer still under way count as outdated, so queryRunning can be cleared below and a
  // new query started without waiting for it.
  ++s.generation;
  s.isServerTimeSynced = false;
  s.queryRunning = false;
  s.retryAt.reset();
  s.loggedNoExchange = false;
  s.loggedOffline = false;
  s.warnedNoNetworkTime = false;
  s.systemTime = DeviceNow();
  s.systemOffset = engine::Time::realtimeSinceStartup();
  auto& engine = engine::Engine::Instance();
  // Added only once, so calling Initialize again does not double the retries.
  if (!engine.GetSystem<ClockRetrySystem>()) engine.AddSystem(std::make_unique<ClockRetrySystem>());
  GetServerTime();
}

TimeManager::Ticks TimeManager::Now() {
  auto& s = State();
  const double realNow = engine::Time::realtimeSinceStartup();
  const Ticks base = s.isServerTimeSynced ? s.serverTime : s.systemTime;
  const double elapsed = realNow - (s.isServerTimeSynced ? s.serverOffset : s.systemOffset);
  // Rounds to whole milliseconds: 2.0004 s passed adds 2000 ms. The result can jump forwards or
  // backwards when the network base takes over.
  return base + static_cast<Ticks>(std::llround(elapsed * 1000.0)) * TicksPerMillisecond;
}

bool TimeManager::IsServerTimeAvailable() { return State().isServerTimeSynced; }

void TimeManager::GetServerTime() {
  auto& s = State();
  if (s.isServerTimeSynced || s.queryRunning) return;
  if (engine::Reachability::isForcedOffline()) {
    if (!s.loggedOffline) {
      engine::Log::Info("Game clock: offline by the setting \"", engine::Reachability::kForceOfflineKey,
                        "\"; keeping the device time and asking no server");
    }
    s.loggedOffline = true;
    // Only the setting is looked at again, so that lifting it is noticed.
    s.retryAt = engine::Time::realtimeSinceStartup() + kRetryDelaySeconds;
    return;
  }
  s.loggedOffline = false;
  // This branch schedules no retry, so an exchange set later is used only when GetServerTime or
  // Initialize is called again.
  if (!s.exchange) {
    if (!s.loggedNoExchange) engine::Log::Info("Game clock: no network exchange; keeping the device time");
    s.loggedNoExchange = true;
    return;
  }
  const auto request = NtpPacket::BuildRequest(RandomStamp());
  // Set before the call, since an exchange that answers immediately clears it inside the callback;
  // setting it afterwards would block later queries.
  s.queryRunning = true;
  const std::uint64_t generation = s.generation;
  s.exchange(s.host, s.port, std::vector<std::uint8_t>(request.begin(), request.end()), kReceiveTimeoutSeconds,
             [generation, request](engine::UdpResult result) {
               auto& st = State();
               // Returns before touching queryRunning, which by now may belong to a newer query.
               if (generation != st.generation) return;
               st.queryRunning = false;
               if (!result.ok()) return Failed(result.error);
               std::string refusal;
               auto ms = NtpPacket::ParseAnswer(result.bytes, request, &refusal);
               if (!ms) return Failed("answer refused: " + refusal);
               // The real time is read as the answer is handled, and Now counts on from here. No
               // retry is set on success, so this base stays until the next Initialize.
               st.serverOffset = engine::Time::realtimeSinceStartup();
               st.serverTime = UtcToLocalTicks(Ticks1900 + static_cast<Ticks>(*ms) * TicksPerMillisecond);
               st.isServerTimeSynced = true;
               engine::Log::Info("Game clock: network time in use");
             });
}

// Takes effect with the next query; one already running keeps its old host and port, and a synced
// clock asks again only after Initialize.
void TimeManager::SetServer(std::string host, std::uint16_t port) {
  State().host = std::move(host);
  State().port = port;
}

void TimeManager::UseStoredServer() {
  std::string host = engine::PlayerPrefs::GetString(kServerHostKey, kDefaultServerHost);
  if (host.empty()) host = kDefaultServerHost;
  int port = engine::PlayerPrefs::GetInt(kServerPortKey, kDefaultServerPort);
  // Checked while still an int, because the 16-bit cast would wrap silently: 65537 would become
  // port 1.
  if (port < 1 || port > 65535) {
    engine::Log::Warning("Game clock: stored ", kServerPortKey, " ", port, " is no port; using ", kDefaultServerPort);
    port = kDefaultServerPort;
  }
  SetServer(std::move(host), static_cast<std::uint16_t>(port));
}

void TimeManager::SetUdpExchange(UdpExchange exchange) { State().exchange = std::move(exchange); }

void TimeManager::SetReachability(std::function<bool()> reachable) { State().reachable = std::move(reachable); }

bool TimeManager::IsInternetReachable() {
  auto& s = State();
  if (s.reachable) return s.reachable();
  if (!s.loggedNoReachability) engine::Log::Info("No reachability test set; the device counts as offline");
  s.loggedNoReachability = true;
  return false;
}

void TimeManager::SetDeviceClock(DeviceClock clock) { State().deviceClock = std::move(clock); }

TimeManager::Ticks TimeManager::UtcToLocalTicks(Ticks utc) {
  // Whole seconds serve only to look up the offset; the fraction survives because the offset is
  // added to the full utc value. The offset is the one valid at that moment, so daylight saving is
  // included.
  const std::time_t seconds = static_cast<std::time_t>((utc - TicksUnixEpoch) / TicksPerSecond);
  std::tm local{};
  localtime_r(&seconds, &local);
  return utc + static_cast<Ticks>(local.tm_gmtoff) * TicksPerSecond;
}

TimeManager::Ticks TimeManager::DeviceNow() {
  // Returned without conversion, so a clock set here must already give local ticks, as the system
  // path below does.
  if (State().deviceClock) return State().deviceClock();
  using namespace std::chrono;
  // Counts in units of 100 nanoseconds, ten million to the second, to match the tick unit.
  const auto since = duration_cast<duration<Ticks, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
  return UtcToLocalTicks(TicksUnixEpoch + since.count());
}

}  // namespace game
