/*
 * Chooses a level's music loop and starts it when a run begins. OnEnable subscribes GameStarted,
 * which unsubscribes itself, so each enabling handles one run start at most.
 */
#include "game/run/set_background_music.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/audio_peer.h"
#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"

namespace game {

int SetBackgroundMusic::MusicIndex(int levelNumber, int music, int count) {
  // Without this check the modulo would divide by zero and the clamp would have its bounds
  // reversed.
  if (count <= 0) return -1;
  // With 3 loops, level 7 takes loop 1 and level 3 takes loop 0; for other levels a `music` of 9
  // is clamped to 2.
  const int chosen = levelNumber >= 1 ? levelNumber % count : music;
  return std::clamp(chosen, 0, count - 1);
}

void SetBackgroundMusic::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    starting_ = state->OnGameStarting().Add([this] { GameStarted(); });
  }
}

void SetBackgroundMusic::OnDisable() { starting_.Disconnect(); }

void SetBackgroundMusic::GameStarted() {
  starting_.Disconnect();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  SoundManager* sounds = SoundManager::Instance();
  LevelManager* level = LevelManager::Instance();
  if (!audio || !sounds || !level) return;
  const QOVLevelData& actual = level->ActualLevel();
  index = MusicIndex(actual.levelNumber, actual.music, static_cast<int>(audio->bgMusics.size()));
  if (index < 0) {
    engine::Log::Warning("Level music: the audio configuration has no music loops; the level plays silent");
    return;
  }
  bgClip = audio->bgMusics[static_cast<std::size_t>(index)].CloneToCustomClip();
  // Music already playing is faded over to the new loop; the analyser is given a source just when
  // a new one is started.
  if (sounds->GetAudiosource(SoundManager::BG_MUSIC)) {
    sounds->FadeLoopTo(bgClip, SoundManager::BG_MUSIC, 1);
    return;
  }
  engine::AudioSource* source = sounds->LoopUntilStopped(bgClip, SoundManager::BG_MUSIC);
  if (AudioPeer* peer = AudioPeer::Instance()) peer->SetAudioSource(source);
}

}  // namespace game
