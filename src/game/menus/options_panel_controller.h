#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine::ui {
class ScrollRect;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class LocalizationManager;
class ToggleButton;

/// The settings: music, sound effects, language and cloud save, the daily
/// gift and a reset of the player's progress, in a scrolling list whose
/// slider follows the scroll. Every change takes effect at once and is
/// stored. Debug builds add the developer's handlers (currency grants, god
/// mode, unlocks, resets); release builds have none of them.
class OptionsPanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kOptionsPanel;
  /// The developer scene the debug panel can open.
  static constexpr const char* kUploadLevelScene = "UploadLevel";
#ifndef NDEBUG
  static constexpr bool kHasDeveloperHandlers = true;
#else
  static constexpr bool kHasDeveloperHandlers = false;
#endif

  /// Registers the "Options Panel" template.
  static void RegisterTemplate();

  void OnOpened(const GuiMessages& messages) override;
  void OnWillClosed(const std::string& screenId) override;

  // The toggles' handlers, subscribed while the panel is open (a toggle
  // holds one handler, so an opening replaces the last one's).
  void OnMusicToggle(bool state);
  void OnSoundToggle(bool state);
  void OnAutoSyncToggle(bool state);
  /// Not subscribed by the panel; for a layout with one sound switch.
  void OnMusicAndSoundToggle(bool state);
  void OnNotificationToggle(bool state);

  /// The next configured language, at once on every text of the panel, and
  /// stored.
  void ButtonLanugagePressed();
  /// Switches to the configured language at `index` and names it.
  void ChangeLanguage(int index);
  /// Asks whether to start over; a yes resets the whole profile (and its
  /// cloud copy) and starts the app again from its first scene.
  void ResetProfile();
  void ResetProfileConfirmed();
  void GetPremiumMembership();

#ifndef NDEBUG
  void OnGodmodeToggle(bool state);
  void AddCoin();
  void AddRevieTokken(int tokens);
  void AddDNA();
  void AddTenDNA();
  void ButtonAddPurpleStar();
  void BurnAllLiquid();
  void ResetDailyReward();
  void UnlockMyLevels();
  void UnLockAll();
  void CompleteAllLevel();
  void UnLockLevelItem();
  /// The player's whole state back to a new player's, without a restart;
  /// the cloud copy stays.
  void ButtonResetProgress();
  void LoadUploadLevel();
#endif

  // Set by the template.
  engine::Handle<ToggleButton> musicToggle, soundToggle, godmodeToggle, autoSyncToggle;
  engine::Handle<engine::ui::Text> languageText;
  engine::Handle<engine::ui::ScrollRect> buttonsScroll;
  engine::Handle<engine::ui::Slider> buttonsSlider;
  int currentLanguageIndex = 0;
  engine::Handle<LocalizationManager> localization;

 protected:
  void Awake() override;
  void Update() override;

 private:
  /// The toggles and the language as stored.
  void ShowSettings();
  void Subscribe(bool on);
  void SaveLocally();
  /// Every label of the panel in the current language.
  void Relocalize();

  // The question before a reset: its yes button, while it is asked.
  engine::ScopedConnection resetYes_;
  engine::ScopedConnection resetAsked_;
};

}  // namespace game
