#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

/// A loop that plays only while its object is on screen. Objects of one
/// `type` share their loop: the one that came into view last plays, the
/// others of its type pause until they come into view again.
class SoundActivatorIsVisible : public engine::Behaviour {
 public:
  /// The template of the sound (an object with an audio source); also the
  /// name of the group.
  std::string type;
  engine::Handle<engine::AudioSource> audioSource;

  /// Another object of a type came into view.
  void OnBecameVisibleActivated(const std::string& otherType, const engine::GameObject& other);

 protected:
  void Start() override;

 private:
  void Shown();
  void Hidden();

  engine::ScopedConnection visible_;
  engine::ScopedConnection invisible_;
};

}  // namespace game
