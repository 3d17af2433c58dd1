#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/singleton_behaviour.h"
#include "game/foundation/value_table.h"

namespace game {

/// The running engine's analytics session: whether it started, the
/// once-only events that wait for it, and the publisher channel's counts.
/// It lives on a hidden object that survives scene loads and ends with the
/// engine, so nothing of it outlives the engine. Main thread.
class AnalyticsSession : public engine::SingletonBehaviour<AnalyticsSession, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::None}> {
 public:
  /// The session; none before anything asked for one.
  static AnalyticsSession* Find() { return FindInstance(); }
  /// The session, made on first use.
  static AnalyticsSession& Get();

  bool initialized = false;
  /// Once-only events asked for before the start, in order, one per name.
  std::vector<std::pair<std::string, std::optional<ValueTable>>> waitingOnce;
  /// Once-flags of this run, where there is no player store to keep them.
  std::set<std::string> loggedThisRun;
  /// The publisher channel's sends by (final) event name.
  std::map<std::string, int, std::less<>> sentCounts;
};

}  // namespace game
