#include "game/foundation/start_or_stop_audio_loop.h"

#include "game/foundation/sound_manager.h"

namespace game {

void StartOrStopAudioLoop::OnTriggerEnter2D(engine::Collider2D&) {
  SoundManager* sounds = SoundManager::Instance();
  engine::AudioClipRef clip = loopClip.audioClip();
  // Without a clip there is no id to start or stop.
  if (!sounds || !clip) return;
  if (loopFunction == LoopFunction::Start) {
    sounds->LoopUntilStopped(loopClip, clip->name());
  } else {
    sounds->StopLoopedSound(clip->name());
  }
}

}  // namespace game
