#pragma once

namespace game::menu_ids {

// Screens: each id is also the screen's template path.
inline constexpr const char* kMainMenuPanel = "Main Menu panel";
inline constexpr const char* kOnlineAndMake = "OnlineAndMake";
inline constexpr const char* kLevelPackSelectorPanel = "LevelPackSelectorPanel";
inline constexpr const char* kLevelSelectorPanel = "LevelSelectorPanel";
inline constexpr const char* kLaborContainer = "LaborContainer";
inline constexpr const char* kOnlineLevelsPanel = "OnlineLevels Panel";
inline constexpr const char* kOwnLevelsPanel = "OwnLevels Panel";
inline constexpr const char* kOptionsPanel = "Options Panel";
inline constexpr const char* kInputNamePopup = "Input Name Popup";
inline constexpr const char* kShopPopup = "Shop Popup";
inline constexpr const char* kCloudPopup = "Cloud Popup";
inline constexpr const char* kRewardPopup = "Reward Popup";
inline constexpr const char* kEnergyPopup = "Energy Popup";
inline constexpr const char* kTutorialPopup = "TutorialPopup";
inline constexpr const char* kDeveloperPanel = "Developer Panel";

// Open values.
inline constexpr const char* kShopType = "type";
inline constexpr const char* kShopInfo = "info";
/// The shop's gate page.
inline constexpr int kShopGatePage = 9;

// Stored values.
inline constexpr const char* kLastPlayedWorld = "lastPlayedWorld";
inline constexpr const char* kLastPlayedLevelName = "_LastPlayedLevelName";
inline constexpr const char* kMyLevelsUnlocked = "MyLevelsUnlocked";
inline constexpr const char* kNickName = "nickName";

// Text keys the hubs and selectors share.
inline constexpr const char* kFinishTutorial = "ID_FINIS_TUTORIAL";

}  // namespace game::menu_ids
