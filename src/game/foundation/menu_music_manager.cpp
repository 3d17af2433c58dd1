/*
 * Loops the configured menu music as background music and passes its source to the AudioPeer, if
 * there is one. Without a sound manager or a configuration it does nothing.
 */
#include "game/foundation/menu_music_manager.h"

#include "game/foundation/audio_config_database.h"
#include "game/foundation/audio_peer.h"
#include "game/foundation/sound_manager.h"

namespace game {

void MenuMusicManager::Start() {
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  if (!sounds || !config) return;
  engine::AudioSource* music = sounds->LoopUntilStopped(config->GetMenuMusic(), SoundManager::BG_MUSIC);
  if (AudioPeer* peer = AudioPeer::Instance()) peer->SetAudioSource(music);
}

}  // namespace game
