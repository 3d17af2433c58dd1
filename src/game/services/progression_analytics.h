#pragma once

#include <string>

namespace game {

/// The progression analytics SDK's stand-in: design events (colon-separated
/// names), level progression events and ad events, written to the service
/// event log.
class ProgressionAnalytics {
 public:
  enum class Status { Start, Complete, Fail };
  enum class AdAction { Request, RewardReceived, Show };
  enum class AdType { RewardedVideo, Interstitial };

  static void Initialize();
  static void DesignEvent(const std::string& name);
  static void ProgressionEvent(Status status, const std::string& progression1, const std::string& progression2,
                               const std::string& progression3, int score = 0);
  static void AdEvent(AdAction action, AdType type, const std::string& adSdk, const std::string& placement);
};

}  // namespace game
