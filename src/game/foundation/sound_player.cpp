/*
 * Turns a press on a button into a one-shot. A press counts while the button is interactable and
 * `selected` is set; `Play` goes without both checks but skips `none`. Both routes end in one
 * lookup of the record, and a missing manager, configuration or record means silence.
 */
#include "game/foundation/sound_player.h"

#include "engine/ui/button.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"

namespace game {

void SoundPlayer::Play() {
  if (soundTypes != SoundTypes::none) PlayOneShot(soundTypes);
}

void SoundPlayer::PlayEnum(SoundTypes types) {
  if (selected) PlayOneShot(types);
}

void SoundPlayer::PlayOneShot(SoundTypes types) {
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  if (!sounds || !config) return;
  if (const CustomClip* record = config->GetSound(types)) sounds->CreateOneShot(*record);
}

void SoundPlayer::OnButtonPressed(bool interactable) {
  if (interactable) PlayEnum(soundTypes);
}

void SoundPlayer::OnPointerDown(engine::ui::PointerEventData&) {
  if (!listener) return;
  if (auto* button = GetComponent<engine::ui::Button>()) OnButtonPressed(button->interactable());
}

}  // namespace game
