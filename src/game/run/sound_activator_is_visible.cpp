/*
 * Creates a sound source under the object at start, then plays and pauses it as the object's
 * renderer comes into view and leaves it. The renderer's visibility events drive Shown and Hidden.
 * Shown also tells the other activators in the scene, and those of the same type pause their own
 * loop. Without a live source, an object neither plays nor tells the others.
 */
#include "game/run/sound_activator_is_visible.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace game {

void SoundActivatorIsVisible::Start() {
  if (!type.empty() && engine::Resources::HasTemplate(type)) {
    if (engine::GameObject* made = engine::Resources::Instantiate(type, &transform())) {
      made->transform().SetLocalPosition(engine::Vec3(0));
      if (auto* source = made->GetComponentInChildren<engine::AudioSource>()) {
        source->SetLoop(true);
        source->Stop();
        audioSource = source;
      } else {
        // A template without an audio source cannot serve here, so the copy just made is removed
        // and the handle stays as it was.
        engine::Destroy(made);
      }
    }
  }
  // Visibility is the object's picture's, seen by any camera.
  if (auto* look = GetComponentInChildren<engine::Renderer>()) {
    visible_ = look->onBecameVisible().Add([this] { Shown(); });
    invisible_ = look->onBecameInvisible().Add([this] { Hidden(); });
  }
}

void SoundActivatorIsVisible::Shown() {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->Play();
  // The group hears it through the scene, not through a list kept for all time.
  for (SoundActivatorIsVisible* other : engine::FindObjectsOfType<SoundActivatorIsVisible>()) {
    if (other != this) other->OnBecameVisibleActivated(type, gameObject());
  }
}

void SoundActivatorIsVisible::Hidden() {
  if (engine::AudioSource* source = audioSource.Get()) source->Pause();
}

void SoundActivatorIsVisible::OnBecameVisibleActivated(const std::string& otherType, const engine::GameObject& other) {
  if (otherType != type || &other == &gameObject()) return;
  if (engine::AudioSource* source = audioSource.Get()) source->Pause();
}

}  // namespace game
