/*
 * Passes volume and pause on to the running AudioSystem, which takes both in one call, so each
 * setter reads the other value back to keep it unchanged.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Current().listenerVolume(); }

void AudioListener::SetVolume(float volume) {
  AudioSystem& audio = AudioSystem::Current();
  audio.SetListener(volume, audio.listenerPaused());
}

bool AudioListener::pause() { return AudioSystem::Current().listenerPaused(); }

void AudioListener::SetPause(bool paused) {
  AudioSystem& audio = AudioSystem::Current();
  audio.SetListener(audio.listenerVolume(), paused);
}

}  // namespace engine
