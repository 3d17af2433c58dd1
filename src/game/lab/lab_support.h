#pragma once

#include <cstdint>
#include <string>

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace game {

class AudioConfigDatabase;
class CustomClip;
class PlayerData;
class Profile;

/// What every lab class asks of the scene around it, each answer safe when
/// that part is missing (a test scene, a screen shown on its own).
namespace LabSupport {

/// The message keys the menu scene reads to open its first panel.
inline constexpr const char* kGuiMessage = "GUI";
inline constexpr const char* kOpenPanel = "OpenPanel";

Profile* profile();
/// Null without a profile.
PlayerData* playerData();
bool TutorialOver();
/// Whether the device is online (the game clock's connectivity check).
bool Online();
/// Whether a level runs in this scene.
bool InLevelScene();
std::string Localized(const std::string& key);

/// Plays a sound of the audio configuration once.
void Play(CustomClip AudioConfigDatabase::*sound);
/// The same, only when the configuration has the blob's splash (the menus
/// ring these only where that sound exists).
void PlayWhenSplashExists(CustomClip AudioConfigDatabase::*sound);

void CloseAllPopups();
/// The popup "Message Popup" with the key's text.
void OpenMessage(const std::string& key, bool negative);
bool TopPopupIs(const std::string& id);
/// Whether a screen's button may be pressed; kept as its default, so it
/// stays off while its screen animates or a popup covers it.
void SetClickable(engine::ui::Button* button, bool clickable);
/// Time left (100 ns ticks) as "hh:mm:ss": the whole hours (not limited to
/// 24), the minutes and seconds within them; parts of a second are cut.
/// Nothing left reads "00:00:00".
std::string Countdown(std::int64_t ticks);
/// Reports a finished tutorial step while "TutorialPopup" is on top.
void ReportTutorialStep(int step, const std::string& label);

}  // namespace LabSupport

}  // namespace game
