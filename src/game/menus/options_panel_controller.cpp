/*
 * Ties the settings panel's controls to the player's data and to the sound, language and cloud
 * services. An opening first gives the toggles their handlers and then shows the stored values;
 * the subscribed handlers write into the PlayerData held by the Profile and then call SaveLocally.
 * The language is kept apart from that data, as a list index in PlayerPrefs. A full reset passes
 * through a question popup and ends by loading the splash scene, while the developer's narrower
 * reset stays on the panel.
 */
#include "game/menus/options_panel_controller.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/logger.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/scene_names.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/toggle_button.h"
#include "game/menus/localized_label.h"
#include "game/menus/options_panel_layout.h"
#include "game/menus/profile_reset.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/services/cloud_save.h"
#include "game/services/plugin_manager.h"

namespace game {

void OptionsPanelController::RegisterTemplate() {
  engine::Resources::RegisterTemplate(kId, OptionsPanelLayout::Build);
}

void OptionsPanelController::Awake() {
  // Fetched once and kept as a handle. Each method that uses it tests it first, so without a
  // manager the language row does nothing and the other settings still work.
  localization = LocalizationManager::Instance();
  if (Profile* profile = Profile::Instance()) profile->SetSound();
}

void OptionsPanelController::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  // 1 is the top of the list, so an opening starts there wherever the last one was left.
  if (buttonsScroll) buttonsScroll->SetVerticalNormalizedPosition(1);
  Subscribe(true);
  ShowSettings();
}

// Also called by ButtonResetProgress to show the values after a reset, so it has to stay
// repeatable and must not take on one-time set-up.
void OptionsPanelController::ShowSettings() {
  if (Profile* profile = Profile::Instance()) {
    const PlayerData& data = profile->GetPlayerData();
    // The number is the index into the toggle's states, 0 for off and 1 for on, in the order the
    // layout lists them. The null test covers godmodeToggle, which has no row in a release build.
    auto show = [](ToggleButton* toggle, bool on) {
      if (toggle) toggle->Initialize(on ? 1 : 0);
    };
    show(musicToggle.Get(), data.musicEnabled);
    show(soundToggle.Get(), data.soundEnabled);
    show(godmodeToggle.Get(), data.godMode);
    show(autoSyncToggle.Get(), data.autoSyncEnabled);
  }
  // An index the list no longer has falls back to the device's language.
  if (localization) {
    currentLanguageIndex = Profile::StoredLanguageIndex(*localization);
    ChangeLanguage(currentLanguageIndex);
    // The labels took their texts as the panel was shown, before this.
    Relocalize();
  }
  if (autoSyncToggle) autoSyncToggle->SetInteractable(true);
}

void OptionsPanelController::OnWillClosed(const std::string& screenId) {
  VrelGuiPanel::OnWillClosed(screenId);
  Subscribe(false);
}

// The handlers capture a handle instead of the bare pointer, so a toggle that fires after the
// panel is gone calls nothing. Any state other than 0 counts as on.
void OptionsPanelController::Subscribe(bool on) {
  engine::Handle<OptionsPanelController> self(this);
  auto bind = [&](ToggleButton* toggle, void (OptionsPanelController::*handler)(bool)) {
    if (!toggle) return;
    // A toggle keeps one handler: this replaces the last, never adds to it.
    if (on) {
      toggle->onToggle = [self, handler](std::int32_t state) {
        if (self) (self.Get()->*handler)(state != 0);
      };
    } else {
      // An empty handler is put in rather than none, so onToggle stays callable while the panel is
      // closed.
      toggle->onToggle = [](std::int32_t) {};
    }
  };
  bind(musicToggle.Get(), &OptionsPanelController::OnMusicToggle);
  bind(soundToggle.Get(), &OptionsPanelController::OnSoundToggle);
  bind(autoSyncToggle.Get(), &OptionsPanelController::OnAutoSyncToggle);
#ifndef NDEBUG
  bind(godmodeToggle.Get(), &OptionsPanelController::OnGodmodeToggle);
#endif
}

// The link runs one way, from the scroll to the slider. Writing without notifying keeps this
// per-frame update from raising the slider's change event.
void OptionsPanelController::Update() {
  if (buttonsScroll && buttonsSlider) buttonsSlider->SetValueWithoutNotify(buttonsScroll->verticalNormalizedPosition());
}

void OptionsPanelController::SaveLocally() {
  if (Profile* profile = Profile::Instance()) profile->Save(false);
}

void OptionsPanelController::OnMusicToggle(bool state) {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  // The flag has to be written before SetSound, which takes no argument and so can only learn the
  // new state from the profile.
  profile->GetPlayerData().musicEnabled = state;
  profile->SetSound();
  SaveLocally();
}

void OptionsPanelController::OnSoundToggle(bool state) {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  profile->GetPlayerData().soundEnabled = state;
  profile->SetSound();
  SaveLocally();
}

// Where cloud saving is absent or unsupported, the request is overruled: the switch goes back to
// off, false is stored even if state was true, and a message tells the player why.
void OptionsPanelController::OnAutoSyncToggle(bool state) {
  Profile* profile = Profile::Instance();
  GuiPanelManager* manager = GuiPanelManager::Instance();
  if (!profile) return;
  // The message never stacks on one already shown.
  if (manager && manager->GetTopPopup() == MessagePopupController::kId) manager->ClosePopup(MessagePopupController::kId);
  CloudSave* cloud = PluginManager::cloudSave();
  PlayerData& data = profile->GetPlayerData();
  if (cloud && cloud->IsCloudSaveSupported()) {
    data.autoSyncEnabled = state;
  } else {
    if (autoSyncToggle) autoSyncToggle->Initialize(0);
    data.autoSyncEnabled = false;
    if (manager) manager->OpenMessagePopup(LocalizedLabel::Text("ID_CLOUD_NOT_AVAILABLE"), true);
  }
  // Stored now, so that the choice outlives the app; the next upload and the
  // next reconcile are the ones that read it.
  SaveLocally();
}

// Mutes through the listener's volume, so music falls silent too, yet only soundEnabled changes in
// the data and musicEnabled keeps its value.
void OptionsPanelController::OnMusicAndSoundToggle(bool state) {
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().soundEnabled = state;
  engine::AudioListener::SetVolume(state ? 1.0f : 0.0f);
}

void OptionsPanelController::OnNotificationToggle(bool state) {
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().wantNotification = state;
}

// An index outside the list changes nothing, neither the language nor its label. This does not
// store the choice or refresh the panel's other texts; callers that stay on the panel follow it
// with Relocalize.
void OptionsPanelController::ChangeLanguage(int index) {
  if (!localization) return;
  const auto& languages = localization->Languages();
  if (index < 0 || index >= static_cast<int>(languages.size())) return;
  currentLanguageIndex = index;
  const Language& language = languages[static_cast<std::size_t>(index)];
  localization->SetLanguage(language.Id());
  // Each language by its own name, so either Chinese can be told apart.
  if (languageText) languageText->SetText(language.Name());
}

void OptionsPanelController::ButtonLanugagePressed() {
  if (!localization || localization->Languages().empty()) return;
  // Wraps round at the end of the list: with three languages, index 2 gives 3 % 3 = 0. The test
  // for an empty list above also keeps this from dividing by zero.
  const int next = (currentLanguageIndex + 1) % static_cast<int>(localization->Languages().size());
  ChangeLanguage(next);
  // The position in the list is stored, not the language's own id, so reordering the configured
  // languages changes what a stored number points to.
  engine::PlayerPrefs::SetInt(Profile::kLanguageIdKey, next);
  engine::PlayerPrefs::Save();
  Relocalize();
}

void OptionsPanelController::Relocalize() { LocalizedLabel::RefreshAll(gameObject()); }

void OptionsPanelController::ResetProfile() {
  GuiPanelManager* manager = GuiPanelManager::Instance();
  if (!manager) return;
  // The popup is opened first and then looked up by id to reach its yes button, so it has to be
  // loaded by the time this call returns. If the button is not found, no reset is attached to the
  // question.
  manager->OpenMessagePopup(LocalizedLabel::Text("ID_OPTIONS_RESET_QUESTION"), true, {MessageButtonType::Yes, MessageButtonType::No});
  GuiPopupData* data = manager->GetLoadedPopupWithId(MessagePopupController::kId);
  auto* question = data ? dynamic_cast<MessagePopupController*>(data->panel.Get()) : nullptr;
  engine::ui::Button* yes = question ? question->Button(MessageButtonType::Yes) : nullptr;
  if (!yes) return;
  // Only this question's yes resets; whichever answer, it is forgotten.
  engine::Handle<OptionsPanelController> self(this);
  resetYes_ = yes->onClick().Add([self] {
    if (self) self->ResetProfileConfirmed();
  });
  // Closing must drop the yes connection. The message popup is found by a shared id, so a
  // connection left behind could let the yes of a later, unrelated question reset the profile.
  resetAsked_ = question->onWillClosed().Add([self](const std::string&) {
    if (!self) return;
    self->resetYes_.Disconnect();
    self->resetAsked_.Disconnect();
  });
}

// The local reset comes first because it can fail: in that case a message is shown and the cloud
// copy, the language and the current scene are left as they are.
void OptionsPanelController::ResetProfileConfirmed() {
  // Dropped before any work, so a second click on the same yes cannot start another reset.
  resetYes_.Disconnect();
  Profile* profile = Profile::Instance();
  if (!profile) return;
  if (!ProfileReset::Run(*profile, ProfileReset::Scope::Everything)) {
    if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
      manager->OpenMessagePopup(LocalizedLabel::Text("ID_OPTIONS_RESET_FAILED"), true);
    }
    return;
  }
  if (CloudSave* cloud = PluginManager::cloudSave()) cloud->Reset(ProfileCloudData::saveId);
  profile->SetSound();
  // A new player starts in the device's language.
  if (localization && !localization->Languages().empty()) {
    // No Relocalize is needed here, since the panel's texts are not kept in use: the splash scene
    // is loaded just below.
    ChangeLanguage(Profile::StoredLanguageIndex(*localization));
  }
  if (SoundManager* sounds = SoundManager::Instance()) engine::Destroy(&sounds->gameObject());
  engine::SceneManager::LoadScene(SceneNames::kSplash);
}

void OptionsPanelController::GetPremiumMembership() {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPopup(ScreenIds::kPremiumRewardPopup);
}

#ifndef NDEBUG
namespace {
// The daily crate's next opening after the developer's reset.
constexpr TimeManager::Ticks kDailyRewardSoon = 30 * TimeManager::TicksPerSecond;
}  // namespace

void OptionsPanelController::OnGodmodeToggle(bool state) {
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().godMode = state;
  SaveLocally();
}

void OptionsPanelController::AddCoin() {
  if (Profile* profile = Profile::Instance()) profile->AddCoin(1000);
  SaveLocally();
}

void OptionsPanelController::AddRevieTokken(int tokens) {
  if (Profile* profile = Profile::Instance()) profile->AddRevieTokken(tokens);
  SaveLocally();
}

void OptionsPanelController::AddDNA() {
  if (Profile* profile = Profile::Instance()) profile->AddDNA(10);
  SaveLocally();
}

// Adds 100, ten times what AddDNA gives.
void OptionsPanelController::AddTenDNA() {
  if (Profile* profile = Profile::Instance()) profile->AddDNA(100);
  SaveLocally();
}

void OptionsPanelController::ButtonAddPurpleStar() {
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().dailyPurplestar += 3;
  SaveLocally();
  engine::PlayerPrefs::Save();
  Logger::Log("Purple save");
}

void OptionsPanelController::BurnAllLiquid() {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  // Empties all five ids, including 3, which OnlineRewardItem::LiquidOf never returns.
  for (int liquid = 1; liquid <= 5; ++liquid) profile->SetLiquid(liquid, 0);
  SaveLocally();
}

// Sets the next opening to 30 seconds from now, which leaves time to watch the crate go from
// waiting to ready.
void OptionsPanelController::ResetDailyReward() {
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().nextOpening = TimeManager::Now() + kDailyRewardSoon;
  SaveLocally();
}

void OptionsPanelController::UnlockMyLevels() {
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().myLevelsDebug = true;
  SaveLocally();
}

// The switch is a static member of ConfigDatabase, not a field of the player's data, so it applies
// whichever profile is loaded.
void OptionsPanelController::UnLockAll() {
  ConfigDatabase::unLockAll = true;
  SaveLocally();
}

// Sets unLockAll as well, so this button is enough by itself. No handler here turns either switch
// off again.
void OptionsPanelController::CompleteAllLevel() {
  ConfigDatabase::unLockAll = true;
  ConfigDatabase::completeAll = true;
  SaveLocally();
}

void OptionsPanelController::UnLockLevelItem() {
  ConfigDatabase::unlockLevelItem = true;
  SaveLocally();
}

// Unlike ResetProfileConfirmed, this asks nothing, resets a narrower scope and loads no scene. The
// sound and the panel's controls would therefore keep showing the old state if they were not
// refreshed at the end.
void OptionsPanelController::ButtonResetProgress() {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  if (!ProfileReset::Run(*profile, ProfileReset::Scope::PlayerState)) {
    if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
      manager->OpenMessagePopup(LocalizedLabel::Text("ID_OPTIONS_RESET_FAILED"), true);
    }
    return;
  }
  profile->SetSound();
  ShowSettings();
}

// The layout makes the same test before it adds the button; repeating it here means that a call
// from elsewhere logs a warning and stays on the current scene.
void OptionsPanelController::LoadUploadLevel() {
  if (!engine::SceneManager::IsRegistered(kUploadLevelScene)) {
    engine::Log::Warning("Options: there is no \"", kUploadLevelScene, "\" scene in this build");
    return;
  }
  engine::SceneManager::LoadScene(kUploadLevelScene);
}
#endif

}  // namespace game
