// The publisher bridge's named events: each builds a small table and hands
// it to its sinks (analytics, BI, TEA, the progression and attribution
// services). The transport is in trelm_util.cpp.

#include <array>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/logger.h"
#include "game/services/analytics_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/service_event_log.h"
#include "game/services/trelm_analytics.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

constexpr const char* kRewardedVideo = "激励视频";
constexpr const char* kScreenshot = "截图";

// Reads the player's role through the `role` callback of PluginManager::player(). The callback may
// be unset and may return nothing; in both cases a default-built PlayerRole stands in, so the coin
// events below can read a balance before a role is known.
PlayerRole Role() {
  const PlayerLink& player = PluginManager::player();
  return player.role ? player.role().value_or(PlayerRole{}) : PlayerRole{};
}

}  // namespace

std::string TrelmUtil::GetPlacementName(TrelmAdPlacementType placement) {
  // Indexed by the enum's numeric value, so the order here has to match TrelmAdPlacementType:
  // value 5 gives "BuyEnergy", value 13 "VideoSpin". A new placement needs its name at the
  // matching index and a larger array size.
  static constexpr std::array<const char*, 14> kNames = {
      "TryBlob",          "dailyReward",  "DoubleRewardForDailyReward", "DoubleRewardForOnlineReward",
      "elementAdder",     "BuyEnergy",    "RandomBlob",                 "ContinueFromCheckPoint",
      "NextLevel",        "ShopItemForCoin", "ShopItemForToken",        "MainMenuForCoin",
      "ContainerPanel",   "VideoSpin"};
  const int i = static_cast<int>(placement);
  // The sign is tested before the cast to size_t, since -1 would otherwise turn into a huge index.
  // Values below 0 or from 14 up get the fallback text.
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(i)] : "";
}

// One table serves two sinks, and the order matters. `parameters` is an lvalue, so TEALogEvent
// takes it by reference and adds "lev" to it; the AnalyticsManager event that follows therefore
// carries "lev" as well. Step 7 goes out as the design event "TrelmTutorial:Step_7:Complete" and
// to BI as "guide_end_7".
void TrelmUtil::TEATutorialAction(int step, const std::string& label) {
  engine::Log::Info("====>>TEATutorialAction:", label);
  ValueTable parameters{{"guide_id", step}, {"guide_name", label}};
  TEALogEvent("gt_guide", parameters);
  // Overwritten by each call, so it holds the step reported last, not the highest one.
  engine::PlayerPrefs::SetInt("trelm_tutorial", step);
  AnalyticsManager::LogEvent("trelm_tutorial", parameters);
  ProgressionAnalytics::DesignEvent("TrelmTutorial:Step_" + std::to_string(step) + ":Complete");
  SendDataToTrelmBI("login", "guide_end_" + std::to_string(step), {{"guide_num", step}});
}

void TrelmUtil::LogEventTutorialActionNextLevel(int levelNumber) {
  if (levelNumber > 10) return;
  // Maps levels to tutorial steps in three runs: 1 and 2 give 5 and 6, 3 to 5 give 10 to 12, and 6
  // to 10 give 18 to 22. Level 3 yields step 10 and the label "10_点击下一关按钮_第3关".
  const int step = levelNumber + (levelNumber < 3 ? 4 : levelNumber < 6 ? 7 : 12);
  TEATutorialAction(step, std::to_string(step) + "_点击下一关按钮_第" + std::to_string(levelNumber) + "关");
}

void TrelmUtil::LogEventViewAds(TrelmAdPlacementType placement, bool result, const std::string& reason) {
  const std::string name = GetPlacementName(placement);
  Logger::Log("====>>ViewAds For:", name, " - ", reason);
  // A failed view sends no TEA event but still reaches AnalyticsManager below, with `result`
  // false.
  if (result) TEAAdAction("gt_ad_show", name, reason);
  AnalyticsManager::LogEvent("viewVideoAds", {{"type", name}, {"result", result}, {"for", reason}});
}

void TrelmUtil::LogEventUseCoin(const std::string& use, int amount, bool result) {
  AnalyticsManager::LogEvent("useCoin", {{"type", use}, {"using", amount}, {"result", result}});
  // The balance is read here, when the event is sent, so it shows the gold as it stands after
  // whatever the caller has done so far.
  TEAUseCoins("金币", use, amount, Role().gold);
}

void TrelmUtil::LogEventUseReviveTokken(int amount, bool result) {
  AnalyticsManager::LogEvent("useReviveTokken", {{"using", 1}, {"result", result}});
  TEAUseCoins("复活代币", "复活", amount, Role().diamond);
}

void TrelmUtil::LogEventGetStars(const std::string& levelName, const std::string& levelNumber, int stars) {
  AnalyticsManager::LogEvent("getStars", {{"level", levelNumber}, {"levelName", levelName}, {"stars", stars}});
}

void TrelmUtil::LogEventNewOwnLevel(int amount) {
  Logger::Log("====>>NewOwnLevel:" + std::to_string(amount));
  AnalyticsManager::LogEvent("createNewOwnLevel", ValueTable{{"amount", amount}});
}

// A character unlock has three separate reports: this one for AnalyticsManager, TEACreateBlob for
// TEA and SendGAEvent_UnlockCharacter for ProgressionAnalytics. None calls another, so a caller
// that wants all three sinks has to call all three.
void TrelmUtil::LogEventUnlockCharacter(const std::string& blobName, bool onTrial) {
  AnalyticsManager::LogEvent("unlockCharacter", {{"name", blobName}, {"onTrial", onTrial}});
}

void TrelmUtil::TrelmBlobContainerAction(int actionId, const std::string& label) {
  engine::Log::Info("====>>TrelmBlobContainerAction:", actionId, ",", label);
  AnalyticsManager::LogEvent("trelm_blobContainerAction", {{"id", actionId}, {"name", label}});
}

void TrelmUtil::TrelmLevelEditorAction(const std::string& actionId, const std::string& label, bool validated) {
  engine::Log::Info("====>>TrelmLevelEditorAction:", actionId, ",", label);
  AnalyticsManager::LogEvent("trelm_levelEditorAction", {{"id", actionId}, {"name", label}, {"validated", validated}});
}

void TrelmUtil::TEAGetCoins(const std::string& currency, const std::string& method, int amount, int balance) {
  TEALogEvent("gt_get_coins", {{"coin_type", currency}, {"method", method}, {"coin_num", amount}, {"coin_left", balance}});
}

// Same keys as TEAGetCoins; the event name alone tells earning from spending, and the amount goes
// out with the sign the caller gave it.
void TrelmUtil::TEAUseCoins(const std::string& currency, const std::string& method, int amount, int balance) {
  TEALogEvent("gt_use_coins", {{"coin_type", currency}, {"method", method}, {"coin_num", amount}, {"coin_left", balance}});
}

void TrelmUtil::TEAAdAction(const std::string& eventName, const std::string& position, const std::string& reason) {
  // The text constant is wrapped in std::string so the table is given a string and not a bare
  // pointer.
  TEALogEvent(eventName, {{"ad_type", std::string(kRewardedVideo)}, {"ad_position", position}, {"ad_reason", reason},
                          {"ad_reasonid", 1}});
}

void TrelmUtil::TEAShareClick() {
  TEALogEvent("gt_share_click", {{"share_type", std::string(kScreenshot)}, {"share_media", std::string()}});
}

void TrelmUtil::TEAShareResult(bool result) {
  TEALogEvent("gt_share_result", {{"share_type", std::string(kScreenshot)}, {"share_media", std::string()},
                                  {"result", std::string(result ? "成功" : "失败")}});
}

void TrelmUtil::TEALevelStart(bool isOnline, const std::string& levelId) {
  TEALogEvent("gt_start_play", {{"ectype_type", std::string(isOnline ? "线上关卡" : "普通关卡")}, {"ectype_id", levelId}});
}

void TrelmUtil::TEACreateBlob(const std::string& blobName, bool trial) {
  TEALogEvent("gt_get_item", {{"item_type", std::string("角色")}, {"item_name", blobName},
                              {"method", std::string(trial ? "试用" : "正常解锁")}, {"item_num", 1}});
}

void TrelmUtil::TEAModuleConversion(int moduleId, const std::string& moduleName) {
  TEALogEvent("gt_module_conversion", {{"module_id", moduleId}, {"module_name", moduleName}});
}

void TrelmUtil::TEALogEvent(const std::string& name) { TEALogEvent(name, ValueTable{}); }

// Chosen for a named table. It writes "lev" into the caller's own table, which stays changed after
// the call. An empty table is left as it was: the temporary passed instead binds to the rvalue
// overload, so this does not call itself again.
void TrelmUtil::TEALogEvent(const std::string& name, ValueTable& parameters) {
  if (parameters.IsEmpty()) return TEALogEvent(name, ValueTable{});
  parameters.Set("lev", 1);
  TrelmAnalytics::TEALogEvent(name, parameters);
}

// Takes temporaries, such as the braced tables of the events above. "lev" goes into a local table,
// so even an event without parameters is sent with that one entry.
void TrelmUtil::TEALogEvent(const std::string& name, ValueTable&& parameters) {
  ValueTable table = std::move(parameters);
  table.Set("lev", 1);
  TrelmAnalytics::TEALogEvent(name, table);
}

// The start of a rewarded ad is recorded as a Request; SendGAEvent_RewardADComplete records
// RewardReceived under the same ad type.
void TrelmUtil::SendGAEvent_RewardADStart(const std::string& adSdk, const std::string& placement) {
  ProgressionAnalytics::AdEvent(ProgressionAnalytics::AdAction::Request, ProgressionAnalytics::AdType::RewardedVideo,
                                adSdk, placement);
}

void TrelmUtil::SendGAEvent_RewardADComplete(const std::string& adSdk, const std::string& placement) {
  ProgressionAnalytics::AdEvent(ProgressionAnalytics::AdAction::RewardReceived,
                                ProgressionAnalytics::AdType::RewardedVideo, adSdk, placement);
}

void TrelmUtil::SendGAEvent_InterstitialAD(const std::string& adSdk, const std::string& placement) {
  ProgressionAnalytics::AdEvent(ProgressionAnalytics::AdAction::Show, ProgressionAnalytics::AdType::Interstitial, adSdk,
                                placement);
}

void TrelmUtil::SendGAEvent_Resource(int flow, const std::string& currency, float amount, const std::string& itemType,
                                     const std::string& itemId) {
  // Written as a negated comparison so that NaN is dropped along with zero and negative amounts;
  // `amount <= 0` would let NaN through.
  if (!(amount > 0)) return;
  ServiceEventLog::Write("ga_resource", {{"flow", flow}, {"currency", currency}, {"amount", amount},
                                         {"itemType", itemType}, {"itemId", itemId}});
}

void TrelmUtil::SendGAEvent_Share(bool ownLevel) {
  ProgressionAnalytics::DesignEvent(std::string("Share:") + (ownLevel ? "DIY" : "Balance"));
}

void TrelmUtil::SendGAEvent_UnlockCharacter(const std::string& blobName, bool onTrial) {
  // A trial of "Bob" gives "UnlockCharacter:Bob:True". The name goes in unchanged, so a colon in
  // it would add a part to the path.
  ProgressionAnalytics::DesignEvent("UnlockCharacter:" + blobName + ":" + (onTrial ? "True" : "False"));
}

void TrelmUtil::SendAdjustNormalEvent(AdjustEventType type) { adjustAdapter_.SendNormalEvent(type); }

void TrelmUtil::ChangeAdjustSaveData(AdjustEventType type) { adjustAdapter_.ChangeSaveData(type); }

}  // namespace game
