#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

/// "OwnLevels Panel": the player's own level files as rows, and the way to a
/// new level. The list is built again at each opening, so a level saved in
/// the editor meanwhile shows.
class OwnLevelPanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kOwnLevelsPanel;

  static OwnLevelPanelController* Instance();
  /// Registers the "OwnLevels Panel" template.
  static void RegisterTemplate();

  engine::Handle<engine::ui::RectTransform> container;
  engine::Handle<engine::ui::ScrollRect> scroll;
  /// Own levels listed; the level manager reads it when it saves a level.
  int levelAmount = 0;
  std::string levelName;
  std::string levelID;

  /// The rows again, when the player has a nickname.
  void InitMyLevels();
  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;
  void OnBackButton();
  /// The description screen for a new level, by the player.
  void AddNewLevel();
  void SelectLevel(const std::string& name);
  void SetLevelName(const std::string& name) { levelName = name; }
  std::string GetFileName() const;

  /// Where the list opens for a stored row place `p` (the last row tapped
  /// about 500 units below the top), within the list's scroll range.
  static float ContentOffsetFor(float p, float scrollRange);
};

}  // namespace game
