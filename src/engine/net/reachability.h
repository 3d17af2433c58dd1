#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class TaskPool;

/// Whether the internet can be reached, as a phone reports it.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

/// The device's internet reachability: a value the game may read every
/// frame without waiting, refreshed on the task pool every `interval`
/// seconds of real time while someone reads it. Until the first check has
/// answered it reports ReachableViaLocalAreaNetwork: every online caller
/// copes with a failed request, while a wrong "offline" would block
/// features for no reason. The stored setting "ForceOffline" (int, 1: on)
/// makes it report NotReachable whatever the checks say.
///
/// The check: with no probe host set, whether any network interface other
/// than loopback is up with an address (sends nothing); with a probe host,
/// whether a TCP connection to host:port opens within `probeTimeout`.
class Reachability {
 public:
  static constexpr const char* kForceOfflineKey = "ForceOffline";

  /// The running engine's (the platform system's).
  static Reachability& Current();
  /// Shorthand for `Current().Read()`.
  static NetworkReachability internetReachability();

  explicit Reachability(TaskPool& pool);

  /// The latest value; never blocks. Starts a check when one is due.
  /// Main thread.
  NetworkReachability Read();
  /// Asks for a check now (ignored while one runs).
  void Refresh();
  /// Main thread, once per frame: starts a due check. `realNow`: seconds.
  void Tick(double realNow);

  static bool isForcedOffline();
  /// Stores the setting (and saves the settings file).
  static void SetForceOffline(bool offline);

  void SetProbe(std::string host, std::uint16_t port, double timeoutSeconds = 3);
  void SetInterval(double seconds) { interval_ = seconds; }
  /// Whether a check has answered yet.
  bool isKnown() const { return known_; }
  bool isChecking() const { return checking_; }

  /// The blocking checks (pool threads only).
  static bool AnyInterfaceUp();
  static bool CanConnect(const std::string& host, std::uint16_t port, double timeoutSeconds);

 private:
  void StartCheck();

  TaskPool& pool_;
  // Pool continuations hold it weakly: once this object is gone they do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::string probeHost_;
  std::uint16_t probePort_ = 0;
  double probeTimeout_ = 3;
  double interval_ = 10;
  double now_ = 0;
  double lastCheck_ = -1;
  bool wanted_ = false;
  bool checking_ = false;
  bool known_ = false;
  bool reachable_ = true;
};

}  // namespace engine
