/*
 * Plays one-shot sounds and named loops on a pool of audio sources. Sources in use sit in holder_,
 * idle ones in inactiveHolder_, and identifiedObjects_ maps each loop's id to its source.
 * GetHolder moves a source into use and ResetHolder takes it back; Update returns finished
 * one-shots, while loops stay until they are stopped by id, replaced or faded to zero.
 */
#include "game/foundation/sound_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/custom_clip.h"

namespace game {

void SoundManager::RegisterTemplate() {
  engine::Resources::RegisterTemplate("SoundManager", [] {
    engine::GameObject* object = engine::GameObject::Create("SoundManager");
    object->AddComponent<SoundManager>();
    return object;
  });
}

void SoundManager::Update() {
  // By index: the source that moves into a returned one's place waits for
  // the next frame.
  for (std::size_t i = 0; i < holder_.size(); ++i) {
    engine::AudioSource* source = holder_[i].Get();
    // A loop that is not playing at the moment keeps its source, since its id still refers to it.
    if (source && !source->isPlaying() && !IsLoop(source)) ResetHolder(source);
  }
}

// A pooled source keeps the clip, volume, pitch, reverb and mixer settings of its last sound, so
// callers must set all of them before playing.
engine::AudioSource* SoundManager::GetHolder(const std::string& id) {
  engine::AudioSource* source = nullptr;
  // Handles whose source has been destroyed come out as null and are thrown away until a live one
  // turns up or the pool is empty.
  while (!source && !inactiveHolder_.empty()) {
    source = inactiveHolder_.back().Get();
    inactiveHolder_.pop_back();
  }
  if (!source) {
    engine::GameObject* object = engine::GameObject::Create(id, &gameObject().transform());
    source = object->AddComponent<engine::AudioSource>();
  }
  source->gameObject().SetName(id);
  holder_.emplace_back(source);
  return source;
}

void SoundManager::ResetHolder(engine::AudioSource* source) {
  if (!source) return;
  // A source back in the pool may be handed to another sound at once, so no
  // id may still reach it.
  std::erase_if(identifiedObjects_, [source](const auto& entry) { return entry.second == source; });
  source->Stop();
  source->SetLoop(false);
  // Handles to destroyed sources are swept out in the same pass.
  std::erase_if(holder_, [source](const auto& held) { return held == source || !held; });
  // Returning a source twice must not list it twice, or two sounds would later share it.
  const bool pooled = std::any_of(inactiveHolder_.begin(), inactiveHolder_.end(),
                                  [source](const auto& idle) { return idle == source; });
  if (!pooled) inactiveHolder_.emplace_back(source);
}

// Goes by whether an id refers to the source, not by the source's own loop flag.
bool SoundManager::IsLoop(const engine::AudioSource* source) const {
  return std::any_of(identifiedObjects_.begin(), identifiedObjects_.end(),
                     [source](const auto& entry) { return entry.second.Get() == source; });
}

std::shared_ptr<engine::AudioMixerGroup> SoundManager::GroupOf(const CustomClip& customClip) const {
  const AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  // Without a configuration the group is null, and the sound is set up with no mixer group.
  return config ? config->GetAudioMixerGroup(customClip.audioMixerGroupType) : nullptr;
}

void SoundManager::CreateOneShot(const CustomClip& customClip) {
  engine::AudioClipRef clip = customClip.audioClip();
  if (!clip) return;
  CreateOneShot(std::move(clip), customClip.PickVolume(), customClip.PickPitch(), GroupOf(customClip),
                customClip.NoReverb);
}

void SoundManager::CreateOneShot(engine::AudioClipRef clip, float volume, float pitch,
                                 std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup, bool noReverb) {
  // Checked before a source is taken, so a missing clip uses up nothing from the pool.
  if (!clip) return;
  engine::AudioSource* source = GetHolder(kOneShotName);
  source->SetBypassReverbZones(noReverb);
  source->SetVolume(volume);
  source->SetPitch(pitch);
  source->SetClip(std::move(clip));
  source->SetOutputAudioMixerGroup(std::move(audioMixerGroup));
  if (!source->isPlaying()) source->Play();
}

engine::AudioSource* SoundManager::LoopUntilStopped(const CustomClip& customClip, const std::string& id) {
  const float volume = customClip.PickVolume();
  const float pitch = customClip.PickPitch();
  return LoopUntilStopped(customClip.audioClip(), volume, pitch, GroupOf(customClip), id, customClip.NoReverb);
}

engine::AudioSource* SoundManager::LoopUntilStopped(engine::AudioClipRef clip, float volume, float pitch,
                                                    std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup,
                                                    const std::string& id, bool noReverb) {
  // A second start under a playing id reuses its source: a fresh source
  // would loop on with no id left to stop it.
  engine::AudioSource* source = GetAudiosource(id);
  if (!source) {
    // An id whose source was destroyed still has an entry, and emplace would leave that dead entry
    // in place.
    identifiedObjects_.erase(id);
    source = GetHolder(id);
    identifiedObjects_.emplace(id, source);
  }
  source->SetVolume(volume);
  source->SetPitch(pitch);
  source->SetClip(std::move(clip));
  source->SetBypassReverbZones(noReverb);
  source->SetOutputAudioMixerGroup(std::move(audioMixerGroup));
  source->SetLoop(true);
  if (!source->isPlaying()) source->Play();
  return source;
}

void SoundManager::StopLoopedSound(std::string_view id) {
  auto it = identifiedObjects_.find(id);
  if (it == identifiedObjects_.end()) return;
  engine::AudioSource* source = it->second.Get();
  // The entry goes even when its source is already destroyed; ResetHolder then ignores the null.
  identifiedObjects_.erase(it);
  ResetHolder(source);
}

engine::AudioSource* SoundManager::GetAudiosource(std::string_view loopID) const {
  auto it = identifiedObjects_.find(loopID);
  // Null means either an unknown id or a loop whose source has been destroyed.
  return it == identifiedObjects_.end() ? nullptr : it->second.Get();
}

void SoundManager::FadeLoopTo(const CustomClip& fadeToClip, const std::string& loopID, float /*fadeUnderSeconds*/) {
  engine::AudioSource* previous = GetAudiosource(loopID);
  // Only replaces a running loop; an unknown id starts nothing.
  if (!previous) return;
  ResetHolder(previous);
  // The pool hands out the source returned last, so the new loop plays on
  // the old loop's object: the spectrum analyser's reference stays good.
  engine::AudioSource* next = LoopUntilStopped(fadeToClip, loopID);
  assert(next == previous);
  // Full volume replaces the one picked from the clip.
  next->SetVolume(1);
}

engine::Routine SoundManager::FadeToVolume(engine::Handle<engine::AudioSource> aSorce, float tarVolume,
                                           float fadeUnderSeconds) {
  // The manager can be destroyed while the routine waits, and the handle shows that where a plain
  // this pointer would not.
  engine::Handle<SoundManager> self = this;
  if (!aSorce) co_return;
  const float startVolume = aSorce->volume();
  float timer = 0;
  while (timer <= fadeUnderSeconds) {
    timer += engine::Time::deltaTime();
    // Going from 1 to 0 over 2 s, the volume is 0.75 after 0.5 s; a duration of zero reaches the
    // target in the first pass.
    const float t = fadeUnderSeconds > 0 ? std::min(1.0f, timer / fadeUnderSeconds) : 1.0f;
    aSorce->SetVolume(startVolume + (tarVolume - startVolume) * t);
    co_await engine::NextFrame{};
    // Both are checked after every wait, before either is used again.
    if (!aSorce || !self) co_return;
  }
  aSorce->SetVolume(tarVolume);
  // A source faded to silence goes back to the pool and loses its id; with any other target it
  // plays on.
  if (tarVolume == 0) self->ResetHolder(aSorce.Get());
}

}  // namespace game
