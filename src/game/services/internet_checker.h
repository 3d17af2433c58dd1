#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace game {

/// The cross-promotion panel's reachability test: whether a well-known
/// host name resolves. The look-up runs on the task pool and answers on a
/// later frame, so the main thread never waits for the resolver. The host
/// is the stored setting `kProbeHostKey` (default `kDefaultProbeHost`).
class InternetChecker : public engine::Behaviour {
 public:
  static constexpr const char* kProbeHostKey = "MoreGamesProbeHost";
  static constexpr const char* kDefaultProbeHost = "www.example.com";

  /// `connectionResult` hears the answer exactly once, on a later frame:
  /// false at once when the device is offline. A test asked while one
  /// runs replaces its callback.
  void IsConnected(std::function<void(bool)> connectionResult);

 private:
  engine::Routine AnswerOffline(int asked);
  void Answer(bool connected);

  std::function<void(bool)> connectionResult_;
  int asked_ = 0;
};

}  // namespace game
