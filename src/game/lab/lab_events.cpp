/*
 * Passes lab happenings on to the analytics manager, the progression design events, the
 * publisher's bridge, the service event log and the ad manager. The bridge and the ad manager are
 * looked up at each call and skipped when null. The functions keep no state, except that the
 * tutorial milestone leaves a flag in the player preferences.
 */
#include "game/lab/lab_events.h"

#include "engine/storage/player_prefs.h"
#include "game/foundation/logger.h"
#include "game/services/analytics_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/service_event_log.h"
#include "game/services/trelm_util.h"

namespace game::LabEvents {
namespace {

// The design event is one string, so the bool goes in as a word there, while the analytics table
// takes the bool itself.
const char* Flag(bool value) { return value ? "True" : "False"; }

// The publisher's own stream keeps nothing; the record is still handed over.
void Tea(const std::string& name, ValueTable parameters) {
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEALogEvent(name, std::move(parameters));
}

}  // namespace

void UnlockCharacter(const std::string& recipeName, bool onTrial) {
  AnalyticsManager::LogEvent("unlockCharacter", ValueTable{{"name", recipeName}, {"onTrial", onTrial}});
  // For recipe "Red" on trial this gives "UnlockCharacter:Red:True"; the colons part the levels of
  // the event.
  ProgressionAnalytics::DesignEvent("UnlockCharacter:" + recipeName + ":" + Flag(onTrial));
  Tea("gt_blob_unlock", {{"blob_name", recipeName}, {"unlock_type", std::string(onTrial ? "试用" : "解锁")}});
}

void UseCoin(const std::string& type, int amount, bool result) {
  AnalyticsManager::LogEvent("useCoin", ValueTable{{"type", type}, {"using", amount}, {"result", result}});
  Tea("gt_coin_use", {{"type", type}, {"amount", amount}});
}

void ViewAds(TrelmAdPlacementType placement, bool result, const std::string& forWhat) {
  AnalyticsManager::LogEvent("viewVideoAds",
                             ValueTable{{"type", GetPlacementName(placement)}, {"result", result}, {"for", forWhat}});
  // Analytics has both outcomes by now; the publisher hears of a video only when it succeeded.
  if (result) Tea("gt_ad_show", {{"ad_position", GetPlacementName(placement)}});
}

void BlobContainerAction(int index, const std::string& name) {
  Logger::Log("====>>TrelmBlobContainerAction:" + std::to_string(index) + "," + name);
  AnalyticsManager::LogEvent("trelm_blobContainerAction", ValueTable{{"id", index}, {"name", name}});
}

void ModuleVisit(int moduleId, const std::string& name) {
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEAModuleConversion(moduleId, name);
}

void TrialBlobAttribution() { ServiceEventLog::Write("attribution", {{"event", "TryBlob"}}); }

void TutorialMilestone() {
  constexpr const char* kCounted = "attributionMilestoneTutorial";
  // The first call reads 0, stores 1 and writes the record; a later one reads 1 and leaves here.
  if (engine::PlayerPrefs::GetInt(kCounted, 0) != 0) return;
  engine::PlayerPrefs::SetInt(kCounted, 1);
  ServiceEventLog::Write("attribution_milestone", {{"milestone", "Tutorial"}});
}

void ShowVideo(TrelmAdPlacementType placement, std::function<void(bool rewarded)> onClosed) {
  // Without an ad manager `onClosed` is dropped uncalled, so a caller must not wait for it as its
  // only way on.
  if (AdManager* ads = PluginManager::ads()) ads->ShowVideoAd(placement, eAdNetwork::Mediation, std::move(onClosed));
}

}  // namespace game::LabEvents
