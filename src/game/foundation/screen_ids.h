/*
 * Holds the screen ids as compile-time strings, panels first and popups after. Their spelling
 * follows no single pattern, some with spaces and some without, so an id cannot be worked out from
 * its constant's name; use the constant on both sides.
 */
#pragma once

namespace game {

/// The game's screen ids. Each is the asset path of the screen's template,
/// so the same name serves the opener and the template's registration.
struct ScreenIds {
  // Panels
  static constexpr const char* kMainMenuPanel = "Main Menu panel";
  // Neither a space nor a "Panel" ending here, unlike the id above.
  static constexpr const char* kOnlineAndMake = "OnlineAndMake";
  static constexpr const char* kLevelPackSelectorPanel = "LevelPackSelectorPanel";
  // Differs from the id above only by the missing "Pack"; the two are separate screens.
  static constexpr const char* kLevelSelectorPanel = "LevelSelectorPanel";
  static constexpr const char* kPausePanel = "Pause Panel";
  static constexpr const char* kResultsPanel = "Results Panel";
  static constexpr const char* kIngamePanel = "Ingame Panel";
  static constexpr const char* kIntroPanel = "Intro Panel";
  // Listed as a panel in its own right, beside the similarly named id below.
  static constexpr const char* kLaborContainer = "LaborContainer";
  static constexpr const char* kLaborPanel = "LaborPanel";
  static constexpr const char* kOnlineLevelsPanel = "OnlineLevels Panel";
  static constexpr const char* kOwnLevelsPanel = "OwnLevels Panel";
  static constexpr const char* kLevelDescriptionPanel = "LevelDescriptionPanel";
  static constexpr const char* kSharePanel = "Share Panel";
  static constexpr const char* kOptionsPanel = "Options Panel";
  // Popups
  static constexpr const char* kMessagePopup = "Message Popup";
  // Written without a space, unlike "Message Popup".
  static constexpr const char* kTutorialPopup = "TutorialPopup";
  /// The blob choice that the results screen asks for.
  static constexpr const char* kLevelSelectPopup = "LevelSelectPopup";
  static constexpr const char* kEnergyPopup = "Energy Popup";
  static constexpr const char* kShopPopup = "Shop Popup";
  static constexpr const char* kRewardPopup = "Reward Popup";
  // Contains "Reward Popup" whole, so compare ids in full, never by substring.
  static constexpr const char* kPremiumRewardPopup = "Premium Reward Popup";
  static constexpr const char* kCloudPopup = "Cloud Popup";
  static constexpr const char* kReviewPopup = "Review Popup";
  static constexpr const char* kInputNamePopup = "Input Name Popup";
  static constexpr const char* kOnlineStarsPopup = "Online Stars Popup";
  // Distinct from kSharePanel, which is opened as a panel.
  static constexpr const char* kSharePopup = "Share Popup";
  static constexpr const char* kRedeemCodePopup = "Redeem Code Popup";
  static constexpr const char* kBlockerPopup = "Blocker Popup";
};

}  // namespace game
