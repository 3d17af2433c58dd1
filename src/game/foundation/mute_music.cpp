#include "game/foundation/mute_music.h"

#include "engine/audio/audio_listener.h"

namespace game {

bool MuteMusic::IsMuted() { return engine::AudioListener::volume() == 0; }

void MuteMusic::Mute(bool toggleOn) {
  const float volume = engine::AudioListener::volume();
  if ((volume == 0 && !toggleOn) || (volume > 0 && toggleOn)) engine::AudioListener::SetVolume(1 - volume);
}

}  // namespace game
