#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class FreeItem;

/// "LaborContainer", the glass container: the player's glasses on a shelf
/// (the full carousel), the feeder under them, and the coins and revive
/// tokens, and the free video rewards. It opens and closes at once (its content only fades in); the back
/// key keeps the framework's handling.
class ContainerPanel : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kLaborContainer;
  static void RegisterTemplate();

  /// The framework's opening; reports the visit.
  void OnOpened(const GuiMessages& messages) override;
  void StartOpenedAnimation() override;
  void StartClosedAnimation() override;

  /// The back button: the previous panel, else the main menu.
  void Back();
  void OpenShopPopup(int type);
  void InverseActiveGlassState();
  void GoToLevelSelector() {}

  engine::Handle<engine::ui::Text> coins, tokens;
  /// Shown exactly while the selected glass's blob needs food.
  engine::Handle<engine::GameObject> feederButton;
  /// Shown in the feed button's place while nobody is hungry.
  engine::Handle<engine::GameObject> allFed;
  engine::Handle<engine::ui::Text> allFedText;
  /// The free-reward buttons (a video for coins, one for revive tokens).
  std::vector<engine::Handle<FreeItem>> freeItems;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowCounters();

  engine::ScopedConnection coinChanged_;
  std::string allFedKey_;
};

}  // namespace game
