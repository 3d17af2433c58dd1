#pragma once

// The developer screens and their handlers exist only in debug builds: a
// release build has no way to reset progress or reload scenes from a menu.
#ifndef NDEBUG

#include <array>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The scenes in their build order, as the developer screens number them.
inline constexpr std::array<const char*, 5> kBuildScenes = {"splash", "mainMenu", "loadingScene", "Game",
                                                            "UploadLevel"};

/// Closes the main panel's animation, then opens the level panel's half way.
class MainScreenUIHandler : public engine::Behaviour {
 public:
  engine::Handle<engine::Animator> mainPanelAnim;
  engine::Handle<engine::Animator> levelPanel;

  void Play();

 private:
  engine::Routine SwitchPanels();
};

/// Shows the four stored slot values and loads scenes by their build number.
class MenuLevelSelector : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::ui::Text>> texts;

  void LoadLevel(int level);
  /// Empties the protected store and goes back to the first scene.
  void ResetAllProgress();

 protected:
  void Awake() override;
};

/// Reloads the scene that is shown.
class TestButton : public engine::Behaviour {
 public:
  void ResetLevel();
};

/// The player data's load and cloud save by hand.
class AndroidPluginDebugFunctions : public engine::Behaviour {
 public:
  /// The cloud store has no saved-game screen here; says so in the log.
  void GooglePlayLogin();
  void Load();
  void CloudSave();
};

/// A glass from its template under `container` for each owned blob.
class BlobSelect : public engine::Behaviour {
 public:
  std::string glassTemplate;
  engine::Handle<engine::ui::RectTransform> container;

 protected:
  void Awake() override;
};

/// "Developer Panel": the developer screens' buttons in one place.
class DeveloperPanel : public VrelGuiPanel {
 public:
  static constexpr const char* kId = "Developer Panel";
  static void RegisterTemplate();
};

}  // namespace game

#endif  // NDEBUG
