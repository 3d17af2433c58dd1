#pragma once

#include "engine/core/behaviour.h"
#include "game/foundation/sound_types.h"

namespace game {

/// Plays a sound when its UI control is pressed. The UI layer forwards the
/// press to the control and then calls OnButtonPressed with whether the
/// button is interactable (a toggle only gets the press forwarded).
class SoundPlayer : public engine::Behaviour {
 public:
  /// One-shot of the configured sound, unless it is `none`.
  void Play();
  /// One-shot of `types` while `selected`.
  void PlayEnum(SoundTypes types);
  /// A press on the player's button: the sound plays when it is interactable.
  void OnButtonPressed(bool interactable);

  SoundTypes soundTypes = SoundTypes::none;
  /// Whether the player finds its button and toggle on its object.
  bool listener = true;
  bool selected = true;

 private:
  void PlayOneShot(SoundTypes types);
};

}  // namespace game
