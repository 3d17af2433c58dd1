/*
 * Sets the toggle from the listener's volume once, on waking; from then on changes flow from the
 * toggle to the volume.
 */
#include "game/foundation/mute_music.h"

#include "engine/audio/audio_listener.h"
#include "engine/ui/toggle.h"

namespace game {

void MuteMusic::Awake() {
  auto* toggle = GetComponent<engine::ui::Toggle>();
  if (!toggle) return;
  // Set silently and before the handler is added, so showing the state changes no volume.
  toggle->SetIsOnWithoutNotify(IsMuted());
  toggleChanged_ = toggle->onValueChanged().Add([this](bool on) { Mute(on); });
}

bool MuteMusic::IsMuted() { return engine::AudioListener::volume() == 0; }

void MuteMusic::Mute(bool toggleOn) {
  const float volume = engine::AudioListener::volume();
  if ((volume == 0 && !toggleOn) || (volume > 0 && toggleOn)) engine::AudioListener::SetVolume(1 - volume);
}

}  // namespace game
