#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/value_table.h"
#include "game/services/ad_manager.h"
#include "game/services/trelm_adjust_adapter.h"

namespace game {

/// The publisher bridge, on the scene object named "PluginManager" with the
/// service hub. It keeps one business-intelligence (BI) record and posts it
/// to the publisher's collector for every BI action, sends a heartbeat
/// every 120 s of game time, asks the region service for the interstitial
/// frequency and reads the code-status switch. The requests go to the
/// addresses of `ServiceHosts` (unsent lines of the service event log
/// without them). The publisher's phone SDK stands in here: its channel is
/// "GooglePlay", and no hardware identifier is asked for or sent: the
/// install id stands in for every device identity, and the device's
/// addresses stay on the device. Main thread.
class TrelmUtil : public engine::Behaviour {
 public:
  static constexpr const char* kChannel = "GooglePlay";
  static constexpr const char* kSdkVersion = "1.2.4.0";
  /// The stored setting (string) that stands in for the SDK's country code.
  static constexpr const char* kCountryCodeKey = "PublisherCountryCode";
  static constexpr double kHeartbeatSeconds = 120.0;

  /// The bridge (the publisher's `GetInstance`): the recorded one, else the
  /// first active one in the loaded scenes, set up (`Init`) on first use;
  /// null when there is none.
  static TrelmUtil* Instance();

  /// One BI record: when online, or with no collector address (then it is
  /// an unsent line), posts the player's role, the time, the action, its
  /// name and `attributes` (an object, or null) plus "session_id". Offline
  /// with an address set, nothing is sent or kept.
  void SendDataToTrelmBI(const std::string& action, const std::string& actionName,
                         nlohmann::json attributes = nullptr);
  /// Submits the player's role to the SDK and restarts the heartbeat.
  void LaunchGame();
  /// Starts the region query, whose answer sets `isOpenFreq` (and the
  /// player's interstitial countdown) when it reports success.
  void SendRegionInfo();
  void LoginPublisherSdk();
  /// Whether the SDK offers a method.
  bool IsSupportFunction(const std::string& method) const;
  /// Whole seconds from 1970-01-01 00:00 UTC to a game clock time, 64-bit.
  static std::int64_t DateTimeToUnixTimeStamp(std::int64_t ticks);
  /// The analytics name of a rewarded-video placement; "" outside 0..13.
  static std::string GetPlacementName(TrelmAdPlacementType placement);

  // Publisher events; callers fire them and go on.
  void TEATutorialAction(int step, const std::string& label);
  void LogEventTutorialActionNextLevel(int levelNumber);
  void LogEventViewAds(TrelmAdPlacementType placement, bool result, const std::string& reason);
  void LogEventUseCoin(const std::string& use, int amount, bool result);
  void LogEventUseReviveTokken(int amount, bool result);
  void LogEventGetStars(const std::string& levelName, const std::string& levelNumber, int stars);
  /// An own level was saved for the first time; `amount`: the own levels with it.
  void LogEventNewOwnLevel(int amount);
  void LogEventUnlockCharacter(const std::string& blobName, bool onTrial);
  void TrelmBlobContainerAction(int actionId, const std::string& label);
  void TrelmLevelEditorAction(const std::string& actionId, const std::string& label, bool validated);
  void TEAGetCoins(const std::string& currency, const std::string& method, int amount, int balance);
  void TEAUseCoins(const std::string& currency, const std::string& method, int amount, int balance);
  void TEAAdAction(const std::string& eventName, const std::string& position, const std::string& reason);
  void TEAShareClick();
  void TEAShareResult(bool result);
  /// A run of a level begins: "gt_start_play" on the TEA stream.
  void TEALevelStart(bool isOnline, const std::string& levelId);
  void TEACreateBlob(const std::string& blobName, bool trial);
  void TEAModuleConversion(int moduleId, const std::string& moduleName);
  /// The publisher's TEA stream, which is not transmitted. A filled table
  /// gains "lev" = 1; so does an empty or missing one, in a copy.
  void TEALogEvent(const std::string& name);
  void TEALogEvent(const std::string& name, ValueTable& parameters);
  void TEALogEvent(const std::string& name, ValueTable&& parameters);
  void SendGAEvent_RewardADStart(const std::string& adSdk, const std::string& placement);
  void SendGAEvent_RewardADComplete(const std::string& adSdk, const std::string& placement);
  void SendGAEvent_InterstitialAD(const std::string& adSdk, const std::string& placement);
  /// A resource event: flow 1 source, 2 sink. Dropped unless amount > 0.
  void SendGAEvent_Resource(int flow, const std::string& currency, float amount, const std::string& itemType,
                            const std::string& itemId);
  void SendGAEvent_Share(bool ownLevel);
  void SendGAEvent_UnlockCharacter(const std::string& blobName, bool onTrial);
  void SendAdjustNormalEvent(AdjustEventType type);
  void ChangeAdjustSaveData(AdjustEventType type);
  /// The names the lab, the rewards and the run know these two by.
  void SendAttributionEvent(AdjustEventType type) { SendAdjustNormalEvent(type); }
  void AdvanceAttributionMilestone(AdjustEventType type) { ChangeAdjustSaveData(type); }

  TrelmAdjustAdapter& adjustAdapter() { return adjustAdapter_; }
  const std::string& sessionId() const { return sessionId_; }
  /// The role info last submitted to the SDK.
  const std::map<std::string, std::string>& roleInfo() const { return roleInfo_; }

  /// Won levels between interstitials (the region answer may change it).
  int isOpenFreq = 5;
  /// Real seconds since start-up when the current level began.
  double levelStartTime = 0;
  /// Whether the redeem-code button shows (the code-status switch).
  bool redeemCodeStatus = false;

 protected:
  void Update() override;

 private:
  void Init();
  void InitTrelmAnalysisData();
  void ExtendInfoSubmit(const std::map<std::string, std::string>& info);
  engine::Routine PostData(std::string action, std::string data, nlohmann::json readable);
  engine::Routine SendGameRegion();
  engine::Routine RequestRedeemCodeStatus();

  bool initialized_ = false;
  TrelmAdjustAdapter adjustAdapter_;
  nlohmann::ordered_json record_;
  std::map<std::string, std::string> roleInfo_;
  std::string sessionId_;
  double timeCounterForBI_ = 0;
};

}  // namespace game
