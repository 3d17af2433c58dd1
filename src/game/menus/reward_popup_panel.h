#pragma once

#include <array>

#include "engine/core/object.h"
#include "game/foundation/vrel_gui_popup.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class MenuBlobFigure;

enum class RewardType { coin = 1, tokken = 2, vial = 3, allVial = 4, recipe = 5, gate = 6, coin1 = 7 };

/// "Reward Popup": shows a reward just granted: coins, revive tokens, all
/// the vials, up to three recipes with their blobs, or a doubled reward.
/// Opened with {"type": a RewardType} and, for recipes, "ids": three recipe
/// indices (-1 leaves a slot empty); without "type" it shows what it showed
/// before.
class RewardPopupPanel : public VrelGuiPopup {
 public:
  static constexpr const char* kId = "Reward Popup";
  static constexpr int kLayer = 60;
  static constexpr float kBlobScale = 0.7f;

  static void RegisterTemplate();

  engine::Handle<engine::GameObject> reviveImage, coinImage, doubleImage, coin1, allVial, recipe;
  std::array<engine::Handle<MenuBlobFigure>, 3> blob;
  std::array<engine::Handle<engine::ui::RectTransform>, 3> characterPositioner;
  std::array<engine::Handle<engine::ui::Text>, 3> blobName;

  void OnOpened(const GuiMessages& messages) override;
  /// The close button: marks the return from a reward and closes.
  void ClosePopup();

 private:
  void Show(engine::GameObject* shown, std::initializer_list<engine::GameObject*> hidden);
  void ShowRecipes(const std::vector<int>& ids);
};

}  // namespace game
