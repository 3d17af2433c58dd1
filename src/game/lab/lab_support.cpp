/*
 * Wraps the scene's singletons in small questions and actions that bear their absence. A missing
 * profile counts as a finished tutorial, missing localization gives back the key itself, and
 * without a sound or panel manager the action does nothing. No state is kept here; the singletons
 * are asked again at each call.
 */
#include "game/lab/lab_support.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/button.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/level/game_state_controller.h"
#include "game/player/profile.h"
#include "game/player/time_manager.h"
#include "game/services/trelm_util.h"

namespace game::LabSupport {

Profile* profile() { return Profile::Instance(); }

PlayerData* playerData() {
  Profile* p = Profile::Instance();
  return p ? &p->GetPlayerData() : nullptr;
}

bool TutorialOver() {
  Profile* p = Profile::Instance();
  return !p || p->tutorialState == TutorailStates::end;
}

bool Online() { return TimeManager::IsInternetReachable(); }

bool InLevelScene() { return GameStateController::Instance() != nullptr; }

std::string Localized(const std::string& key) {
  LocalizationManager* localization = LocalizationManager::Instance();
  return localization ? localization->GetString(key) : key;
}

void Play(CustomClip AudioConfigDatabase::*sound) {
  SoundManager* manager = SoundManager::Instance();
  AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  // The caller names a field of the configuration by member pointer; it is read only once both
  // singletons are known to exist.
  if (manager && config) manager->CreateOneShot(config->*sound);
}

void PlayWhenSplashExists(CustomClip AudioConfigDatabase::*sound) {
  AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  // The splash clip serves only as the test; what plays is the sound passed in.
  if (config && config->characterDeathSplashSound.audioClip()) Play(sound);
}

void CloseAllPopups() {
  if (VrelPanelManagerBase* manager = VrelPanelManagerBase::Instance()) manager->CloseAllPopup(false);
}

void OpenMessage(const std::string& key, bool negative) {
  if (VrelPanelManagerBase* manager = VrelPanelManagerBase::Instance()) manager->OpenMessagePopup(Localized(key), negative);
}

bool TopPopupIs(const std::string& id) {
  VrelPanelManagerBase* manager = VrelPanelManagerBase::Instance();
  return manager && manager->GetTopPopup() == id;
}

// A button without a GuiButton takes the state directly. With one, the wish is stored as its
// default first, so it outlasts a moment when the button has to stay off.
void SetClickable(engine::ui::Button* button, bool clickable) {
  if (!button) return;
  GuiButton* gui = button->gameObject().GetComponent<GuiButton>();
  if (!gui) {
    button->SetInteractable(clickable);
    return;
  }
  gui->defaultInteracteble = clickable;
  GuiPanel* screen = button->gameObject().GetComponentInParent<GuiPanel>();
  const bool screenOpen = screen && !screen->runningAnimation && screen->gameObject().activeInHierarchy();
  // A clickable button comes on now only if its screen is active and not animating, or if it is
  // lifted; otherwise just the stored default changes.
  button->SetInteractable(clickable && (screenOpen || gui->isLifted()));
}

std::string Countdown(std::int64_t ticks) {
  // Negative time counts as zero. 90061 seconds give 25 hours, 1501 % 60 = 1 minute and 1 second:
  // "25:01:01".
  const std::int64_t seconds = std::max<std::int64_t>(ticks, 0) / TimeManager::TicksPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

void ReportTutorialStep(int step, const std::string& label) {
  if (!TopPopupIs(ScreenIds::kTutorialPopup)) return;
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEATutorialAction(step, label);
}

}  // namespace game::LabSupport
