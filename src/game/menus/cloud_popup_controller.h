#pragma once

#include "engine/core/object.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/services/cloud_save.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

/// "Cloud Popup": the device's and the cloud's stars, glasses and coins side
/// by side; the player keeps one, which reloads the menu with it and makes it
/// the new cloud save. Open values: "local" and "cloud" (each "stars,
/// glasses,coins") and "data" (the cloud snapshot). The back key cannot
/// dismiss it.
class CloudPopupController : public VrelGuiPopup {
 public:
  static constexpr const char* kId = "Cloud Popup";
  static constexpr int kLayer = 80;

  static void RegisterTemplate();

  engine::Handle<engine::ui::Text> localStars, localBlobs, localCoins;
  engine::Handle<engine::ui::Text> cloudStars, cloudBlobs, cloudCoins;
  CloudSaveData data;

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override { return true; }

  void UseCloud();
  void UseLocal();

 private:
  void Choose(bool useCloud);
};

}  // namespace game
