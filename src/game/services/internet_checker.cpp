/*
 * Answers a connection test by resolving a host name, or on the next frame when the device reports
 * no network. Each test takes a number, and both paths compare it before they answer.
 */
#include "game/services/internet_checker.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/net/dns.h"
#include "engine/net/reachability.h"
#include "engine/net/task_pool.h"
#include "engine/storage/player_prefs.h"

namespace game {

void InternetChecker::IsConnected(std::function<void(bool)> connectionResult) {
  connectionResult_ = std::move(connectionResult);
  // If test 2 starts while test 1 runs, asked_ is 2 and the result of test 1 is dropped.
  const int asked = ++asked_;
  engine::Handle<InternetChecker> self = this;
  if (engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable) {
    StartRoutine(AnswerOffline(asked));
    return;
  }
  const std::string host = engine::PlayerPrefs::GetString(kProbeHostKey, kDefaultProbeHost);
  engine::Dns::ResolveAsync(engine::TaskPool::Current(), host, [self, asked, host](const engine::DnsResult& result) {
    if (!self || self->asked_ != asked) return;
    if (!result.ok()) engine::Log::Info("More Games LOG: ", host, " does not resolve: ", result.error);
    self->Answer(result.ok());
  });
}

engine::Routine InternetChecker::AnswerOffline(int asked) {
  // On a later frame, as a look-up would answer.
  co_await engine::NextFrame{};
  if (asked_ == asked) Answer(false);
}

void InternetChecker::Answer(bool connected) {
  // Emptied before the call, so the callback may start a new test without losing its new callback.
  if (auto callback = std::exchange(connectionResult_, nullptr)) callback(connected);
}

}  // namespace game
