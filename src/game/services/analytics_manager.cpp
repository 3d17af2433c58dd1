/*
 * Turns the static logging calls into two outputs, a line in the service event log and a send
 * through `TrelmAnalytics`. Plain events go straight to `Send`, which drops them while the session
 * has not started. Once-only events pass through `SendOnce`, which either queues them in the
 * shared `AnalyticsSession` or checks their flag before handing them to `Send`.
 */
#include "game/services/analytics_manager.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/analytics_session.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/trelm_analytics.h"

namespace game {
namespace {

// A value without a text form costs only itself: the rest of the event still goes out.
TrelmAnalytics::Texts TextsOf(const ValueTable& parameters) {
  TrelmAnalytics::Texts texts;
  for (const auto& [key, value] : parameters.values()) {
    if (auto text = parameters.GetText(key)) {
      texts[key] = *text;
    } else {
      engine::Log::Warning("====>>Analytics: the value of ", key, " has no text form and is left out");
    }
  }
  return texts;
}

}  // namespace

void AnalyticsManager::Initialize() {
  AnalyticsSession& session = AnalyticsSession::Get();
  if (session.initialized) return;
  // Set before the queue is drained, because `SendOnce` tests it: while false, the waiting events
  // would only be queued again.
  session.initialized = true;
  ServiceEventLog::Write("analytics", {{"session", "start"}});
  // A once-only event asked for before the start goes out now, unless a
  // stored flag says it already went.
  auto waiting = std::exchange(session.waitingOnce, {});
  for (auto& [name, parameters] : waiting) SendOnce(name, std::move(parameters));
}

// Looks the session up with `Find`, so that asking never creates it.
bool AnalyticsManager::initialized() {
  AnalyticsSession* session = AnalyticsSession::Find();
  return session && session->initialized;
}

void AnalyticsManager::LogEvent(const std::string& name) { Send(name, std::nullopt); }

void AnalyticsManager::LogEvent(const std::string& name, const ValueTable& parameters) { Send(name, parameters); }

void AnalyticsManager::LogEvent(const std::string& name, const std::string& parameter, std::any value) {
  Send(name, ValueTable{{parameter, std::move(value)}});
}

void AnalyticsManager::LogEventOnce(const std::string& name) { SendOnce(name, std::nullopt); }

void AnalyticsManager::LogEventOnce(const std::string& name, const ValueTable& parameters) { SendOnce(name, parameters); }

void AnalyticsManager::LogEventOnce(const std::string& name, const std::string& parameter, std::any value) {
  SendOnce(name, ValueTable{{parameter, std::move(value)}});
}

// Asking has a side effect: the first call for a name returns false and marks it, the next returns
// true. In the store, the key's presence counts and not its value.
bool AnalyticsManager::DidILogThisEvent(const std::string& name) {
  const PlayerLink& player = PluginManager::player();
  if (player.hasProtectedKey && player.setProtectedBool) {
    if (player.hasProtectedKey(name)) return true;
    player.setProtectedBool(name, true);
    return false;
  }
  return !AnalyticsSession::Get().loggedThisRun.insert(name).second;
}

void AnalyticsManager::SendOnce(const std::string& name, std::optional<ValueTable> parameters) {
  AnalyticsSession& session = AnalyticsSession::Get();
  if (!session.initialized) {
    // Its flag waits too: stored now, the event would never go out.
    const bool waits = std::any_of(session.waitingOnce.begin(), session.waitingOnce.end(),
                                   [&](const auto& entry) { return entry.first == name; });
    // The first request for a name wins: a second one before the start is dropped along with its
    // parameters.
    if (!waits) session.waitingOnce.emplace_back(name, std::move(parameters));
    return;
  }
  if (DidILogThisEvent(name)) return;
  Send(name, parameters);
}

void AnalyticsManager::Send(const std::string& name, const std::optional<ValueTable>& parameters) {
  if (!initialized()) return;
  // No table and an empty table differ: an empty one still takes the path below and logs an empty
  // "parameters" entry.
  if (!parameters) {
    ServiceEventLog::Write("analytics", {{"event", name}});
    TrelmAnalytics::logEvent(name, false);
    return;
  }
  const TrelmAnalytics::Texts texts = TextsOf(*parameters);
  ServiceEventLog::Write("analytics", {{"event", name}, {"parameters", texts}});
  TrelmAnalytics::logEvent(name, texts, false);
}

}  // namespace game
