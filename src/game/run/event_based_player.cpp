/*
 * Turns trigger contacts into one-shot sounds and particle copies. Enter and exit both go to
 * Activate, which walks the sound entries and then the particle entries, asking Plays whether the
 * direction fits and Ready whether the entry may fire now. Each entry carries its own time mark,
 * so one entry's wait never holds back another. Times are counted from Awake, which must run
 * before the first contact.
 */
#include "game/run/event_based_player.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particle_system.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

bool Plays(EventBasedPlayer::WhenToPlay when, bool entering) {
  if (when == EventBasedPlayer::WhenToPlay::HozzaereskorEsKilepeskor) return true;
  return entering ? when == EventBasedPlayer::WhenToPlay::Hozzaereskor
                  : when == EventBasedPlayer::WhenToPlay::Kilepeskor;
}

float Between(bool randomize, engine::Vec2 range, float fixed) {
  return randomize ? engine::Random::Range(range.x, range.y) : fixed;
}

}  // namespace

void EventBasedPlayer::Awake() { loadedAt_ = engine::Time::time(); }

float EventBasedPlayer::Now() const { return engine::Time::time() - loadedAt_; }

void EventBasedPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().CompareTag(CharacterMover::kPlayerTag)) Activate(other, true);
}

void EventBasedPlayer::OnTriggerExit2D(engine::Collider2D& other) { Activate(other, false); }

// Despite being const, this writes the entry's mark when it returns true, so call it last, once
// all other conditions hold. Without a CharacterHandler the running-blob limit is not applied.
bool EventBasedPlayer::Ready(engine::Collider2D& other, bool onlyRunningBlob, float& lastTimeActivated) const {
  if (onlyRunningBlob) {
    if (const CharacterHandler* handler = CharacterHandler::Instance();
        handler && other.gameObject().GetComponent<CharacterMover>() != handler->ActualCharacter()) {
      return false;
    }
  }
  const float now = Now();
  // A refused contact leaves the mark alone. With a wait of 0.25, contacts at 1.00, 1.10 and 1.30
  // play at 1.00 and 1.30. An entry for both directions has a single mark, so leaving within the
  // wait after entering stays silent.
  if (now - lastTimeActivated < minDifferenceBetweenActivations) return false;
  lastTimeActivated = now;
  return true;
}

void EventBasedPlayer::Activate(engine::Collider2D& other, bool entering) {
  for (SoundEntry& entry : soundEntries) {
    if (Plays(entry.mikorJatszodjonLe, entering) && Ready(other, entry.csakAzElsoKarakternel, entry.lastTimeActivated)) {
      PlaySound(entry);
    }
  }
  for (ParticleEntry& entry : particleEntries) {
    if (Plays(entry.mikorJatszodjonLe, entering) && Ready(other, entry.csakAzElsoKarakternel, entry.lastTimeActivated)) {
      PlayParticles(entry);
    }
  }
}

void EventBasedPlayer::PlaySound(const SoundEntry& entry) {
  SoundManager* sounds = SoundManager::Instance();
  if (!sounds) return;
  const float volume = Between(entry.randomizeVolume, entry.randomizeVolumeBetween, entry.volume);
  const float pitch = Between(entry.randomizePitch, entry.randomizePitchBetween, entry.pitch);
  engine::AudioClipRef clip = entry.audioClip;
  if (!entry.multipleAudioClips.empty()) {
    clip = entry.multipleAudioClips[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(entry.multipleAudioClips.size())))];
  }
  // Without the config the sound is still created, just with no mixer group.
  const AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  sounds->CreateOneShot(clip, volume, pitch, config ? config->GetAudioMixerGroup(entry.audioMixerGroupType) : nullptr,
                        true);
}

void EventBasedPlayer::PlayParticles(const ParticleEntry& entry) const {
  if (entry.particleObject.empty() || !engine::Resources::HasTemplate(entry.particleObject)) return;
  // The position goes through the zone's transform, so the burst follows the zone's placement,
  // turn and scale.
  const engine::Vec3 at = transform().TransformPoint(entry.localPosition);
  engine::GameObject* copy = engine::Resources::Instantiate(entry.particleObject, at, transform().rotation());
  if (!copy) return;
  float longest = 0;
  bool loops = false;
  for (engine::ParticleSystem* ps : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    longest = std::max(longest, ps->duration);
    loops = loops || ps->loop;
    ps->Play();
  }
  // The copy lives as long as its longest system: durations of 1 and 2.5 remove it after 2.5
  // seconds. One looping system is enough to keep it, since no duration then marks its end.
  if (!loops) engine::Destroy(copy, longest);
}

}  // namespace game
