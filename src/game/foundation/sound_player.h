#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/event_handlers.h"
#include "game/foundation/sound_types.h"

namespace game {

/// Plays a sound when its UI control is pressed: a press on the button of its
/// own object plays it while the button is interactable (with `listener`);
/// a toggle's press makes no sound here.
class SoundPlayer : public engine::Behaviour, public engine::ui::IPointerDownHandler {
 public:
  /// One-shot of the configured sound, unless it is `none`.
  void Play();
  /// One-shot of `types` while `selected`.
  void PlayEnum(SoundTypes types);
  /// A press on the player's button: the sound plays when it is interactable.
  void OnButtonPressed(bool interactable);
  /// The event system's press on this object (the button gets it too).
  void OnPointerDown(engine::ui::PointerEventData& e) override;

  SoundTypes soundTypes = SoundTypes::none;
  /// Whether the player finds its button and toggle on its object.
  bool listener = true;
  bool selected = true;

 private:
  void PlayOneShot(SoundTypes types);
};

}  // namespace game
