/*
 * Starts a level by leaving messages for the scenes that follow and then asking for the loading
 * scene. Each start first passes one gate, which checks the transition and then takes the payment,
 * so a refused start leaves no message behind. The messages must be posted before the scene change
 * is requested. What they contain decides how LevelManager opens the level: the presence of a
 * level number selects a built-in asset, and the editor flag selects the scene mode.
 */
#include "game/level/level_loader.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/foundation/messenger.h"
#include "game/foundation/scene_messages.h"
#include "game/foundation/scene_names.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/level/level_message.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/analytics_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

bool TransitionRunning() {
  TransitionEffectHandler* ink = TransitionEffectHandler::Instance();
  return ink && ink->CurrentlyTransitioning();
}

// A start asked for while the ink runs would be dropped by the transition:
// refuse it before anything is paid, saved or posted.
bool Accepted(const LevelLoader::Spend& spend) {
  if (TransitionRunning()) {
    engine::Log::Warning("A level start during a scene transition is refused");
    return false;
  }
  // An empty function means the start is free; otherwise it runs once, after the transition check,
  // so a refusal there costs nothing.
  if (spend && !spend()) {
    engine::Log::Info("A level start is refused: nothing to pay for it");
    return false;
  }
  return true;
}

void Post(ValueTable level) {
  Messenger* messenger = Messenger::Instance();
  if (!messenger) return;
  // The first message names the scene to load after the loading scene, the second describes the
  // level. Without a messenger neither is posted.
  messenger->SendMessageToNextScene({{LoadingSceneMessage::kLevelToLoad, std::string(SceneNames::kGame)}});
  messenger->SendDefaultMessage(LevelMessage::kId, std::move(level));
}

void StopMenuMusic() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->DestroyLoop(SoundManager::BG_MUSIC);
}

}  // namespace

// Looks at the transition only; a start can still be refused by its spend function.
bool LevelLoader::CanLoadLevel() { return !TransitionRunning(); }

bool LevelLoader::LoadLevel(const std::string& level, int levelNumber, int worldIndex, bool, const Spend& spend) {
  if (!Accepted(spend)) return false;
  if (Profile* profile = Profile::Instance()) profile->Save(false);
  ProtectedPlayerPrefs::SetInt(kLastPlayedWorldKey, worldIndex);
  Post({{LevelMessage::kActualLevel, level},
        {LevelMessage::kLevelNumber, levelNumber},
        {LevelMessage::kWorldIndex, worldIndex},
        {LevelMessage::kAuthor, levelNumber},
        {LevelMessage::kEditorMode, false}});
  const bool started = TransitionEffectHandler::LoadSceneWithTransition(SceneNames::kLoadingScene);
  StopMenuMusic();
  SendAnalysis(level, levelNumber, worldIndex);
  return started;
}

bool LevelLoader::LoadLevel(const std::string& level, const std::string& fromPanel, const std::string& author,
                            bool editorMode, const Spend& spend) {
  // No level number is posted here, so LevelManager sets it to -1 and reads the level from the
  // player's own files. The profile save, the stored world and the analytics belong to built-in
  // levels only.
  if (!Accepted(spend)) return false;
  Post({{LevelMessage::kActualLevel, level},
        {LevelMessage::kEditorMode, editorMode},
        {LevelMessage::kAuthor, author},
        {LevelMessage::kFromPanel, fromPanel}});
  return TransitionEffectHandler::LoadSceneWithTransition(SceneNames::kLoadingScene);
}

bool LevelLoader::LoadLevelWithEditor(const std::string& level, int levelNumber, int worldIndex, bool) {
  // Nothing is paid to edit, so only a running transition refuses this start.
  if (!Accepted(nullptr)) return false;
  Post({{LevelMessage::kActualLevel, level},
        {LevelMessage::kLevelNumber, levelNumber},
        {LevelMessage::kWorldIndex, worldIndex},
        {LevelMessage::kAuthor, levelNumber},
        {LevelMessage::kFromPanel, std::string(ScreenIds::kLevelSelectorPanel)},
        {LevelMessage::kEditorMode, true}});
  const bool started = TransitionEffectHandler::LoadSceneWithTransition(SceneNames::kLoadingScene);
  StopMenuMusic();
  return started;
}

void LevelLoader::SendAnalysis(const std::string& level, int levelNumber, int worldIndex) {
  AnalyticsManager::LogEvent("trelm_levelLoad", {{"level", levelNumber}, {"levelName", level}, {"world", worldIndex}});
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->levelStartTime = engine::Time::realtimeSinceStartup();
    bridge->SendDataToTrelmBI("gameplay", "level_enter",
                              {{"chapter_id", worldIndex},
                               {"chapter_name", "NormalLevel"},
                               {"level_id", levelNumber},
                               {"level_name", level}});
  }
  // Only this event counts worlds from 1: worldIndex 0 is sent as "World1", while the calls above
  // send 0.
  ProgressionAnalytics::ProgressionEvent(ProgressionAnalytics::Status::Start, "World" + std::to_string(worldIndex + 1),
                                         std::to_string(levelNumber), level);
}

}  // namespace game
