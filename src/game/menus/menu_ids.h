#pragma once

#include "game/level/level_loader.h"

namespace game::menu_ids {

// Stored values.
inline constexpr const char* kLastPlayedWorld = LevelLoader::kLastPlayedWorldKey;
inline constexpr const char* kLastPlayedLevelName = "_LastPlayedLevelName";
inline constexpr const char* kMyLevelsUnlocked = "MyLevelsUnlocked";
inline constexpr const char* kNickName = "nickName";

// Text keys the hubs and selectors share.
inline constexpr const char* kFinishTutorial = "ID_FINIS_TUTORIAL";

}  // namespace game::menu_ids
