#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/udp_socket.h"

namespace game {

/// The game clock. Every timer that must survive a restart reads `Now`: the
/// last network time (or the device time taken at start-up until one has
/// arrived) plus the real time elapsed since, so moving the device clock
/// while the app runs changes nothing. Times are ticks: 100 ns units since
/// 0001-01-01 00:00 in the device's local time; a stored 0 means never set.
///
/// The NTP exchange and the reachability test come from the engine's network
/// layer through the hooks below. Without an exchange hook, or while the
/// stored setting "ForceOffline" is on, the clock asks nothing and keeps the
/// device time (logged once). The first failed query is a warning naming its
/// cause; its retries log at debug level. All calls on the main thread.
class TimeManager {
 public:
  using Ticks = std::int64_t;
  static constexpr Ticks TicksPerMillisecond = 10'000;
  static constexpr Ticks TicksPerSecond = 10'000'000;
  static constexpr Ticks TicksPerMinute = 60 * TicksPerSecond;
  static constexpr Ticks TicksPerHour = 60 * TicksPerMinute;
  /// Ticks of 1900-01-01 00:00 (the NTP era) and of 1970-01-01 00:00.
  static constexpr Ticks Ticks1900 = 599'266'080'000'000'000;
  static constexpr Ticks TicksUnixEpoch = 621'355'968'000'000'000;
  static constexpr double kReceiveTimeoutSeconds = 3.0;
  static constexpr double kRetryDelaySeconds = 5.0;
  /// The stored settings naming the NTP server: a host name (string) and a
  /// port (int), and what stands in for them when they are missing.
  static constexpr const char* kServerHostKey = "NtpServerHost";
  static constexpr const char* kServerPortKey = "NtpServerPort";
  static constexpr const char* kDefaultServerHost = "pool.ntp.org";
  static constexpr std::uint16_t kDefaultServerPort = 123;

  /// Called on the main thread with the answer's bytes, or with why there is
  /// none (no address for the name, the peer refused, no answer in time).
  using AnswerCallback = std::function<void(engine::UdpResult result)>;
  /// Resolves `host`, sends `request` to it by UDP and waits up to
  /// `timeoutSeconds` for one answer, off the main thread.
  using UdpExchange = std::function<void(const std::string& host, std::uint16_t port,
                                         std::vector<std::uint8_t> request, double timeoutSeconds,
                                         AnswerCallback onAnswer)>;
  /// Local ticks of the device clock now.
  using DeviceClock = std::function<Ticks()>;

  /// Before the first scene, once the engine runs: takes the device time and
  /// starts the network time query. Calling it again starts over unsynced.
  static void Initialize();
  static Ticks Now();
  static bool IsServerTimeAvailable();
  /// Starts one NTP query; on failure another follows 5 s of real time later,
  /// without limit. After one success the clock is not queried again. An
  /// answer counts only when NtpPacket::ParseAnswer believes it.
  static void GetServerTime();

  /// The NTP server; by default kDefaultServerHost, port kDefaultServerPort.
  static void SetServer(std::string host, std::uint16_t port);
  /// Sets the server from the stored settings, each missing or empty one
  /// left at its default; a port outside 1..65535 is logged and the default
  /// port taken. Once the engine runs, before Initialize.
  static void UseStoredServer();
  static void SetUdpExchange(UdpExchange exchange);
  /// The platform's internet reachability; without it the device counts as
  /// offline (logged once).
  static void SetReachability(std::function<bool()> reachable);
  static bool IsInternetReachable();
  /// Replaces the device clock (tests); empty: the system clock.
  static void SetDeviceClock(DeviceClock clock);

  /// The device's local ticks of a universal time in ticks.
  static Ticks UtcToLocalTicks(Ticks utc);
  static Ticks DeviceNow();
};

}  // namespace game
