#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/player/recipe.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class UICharacterController;

/// What the energy popup asks of the level selector, whose panel component
/// implements it: the selector's own way of starting a level after a refill.
class ILevelSelectorRoute {
 public:
  virtual ~ILevelSelectorRoute() = default;
  /// The effect of the energy point spent.
  virtual void EnergyUseVisuals() = 0;
  /// Marks that a level is loading, so the selector takes no other start.
  virtual void SetLevelStartedLoading() = 0;
  /// Moves the selector's blob to the level button; `arrived` runs once it
  /// is there (at once when there is no blob to move).
  virtual void MoveBlobTo(engine::GameObject* levelButton, std::function<void()> arrived) = 0;
};

/// "Energy Popup": the selected blob has no energy left. It shows the blob
/// asleep and offers a refill for coins, one for a rewarded video, or the
/// way to the lab. A refill bought on the level selector also starts the
/// level the player wanted.
class EnergyPopupController : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kEnergyPopup;
  static constexpr int kLayer = 40;
  // Open keys.
  static constexpr const char* glassIndexMsg = "glassIndex";
  static constexpr const char* levelIndexMsg = "levelIndex";
  static constexpr const char* levelNameMsg = "levelName";
  static constexpr const char* levelButtonMsg = "levelButton";
  static constexpr const char* isRestartMsg = "isRestart";
  static constexpr const char* callBackFctMsg = "callBackFunction";
  /// The protected text of the world's last started level: the world's
  /// number followed by this.
  static constexpr const char* kLastPlayedLevelNameSuffix = "_LastPlayedLevelName";

  static void RegisterTemplate();

  /// Takes the values present (an absent key keeps the last opening's),
  /// shows the blob asleep, the message and the coin price.
  void OnOpened(const GuiMessages& messages) override;
  /// Runs the close callback handed in, after the base behaviour.
  void OnWillClosed(const std::string& screenId) override;
  bool OnBackButtonPressed() override;

  /// Coins times the recipe's energy: `energyPrice` x energy / 5 (the text
  /// shows it as it is, the charge cuts it to whole coins).
  float CoinPrice() const;
  void BuyEnergyWithCoin();
  void BuyEnergyWithVideo();
  void OpenLab();
  /// Starts the wanted level with one energy point of the selected blob.
  void LoadLevel();

  int glassIndex = -1;
  int levelIndex = 0;
  std::string levelName;
  engine::Handle<engine::GameObject> levelButton;
  bool isRestart = false;
  std::function<void()> callBack;
  Recipe currentChar;
  bool inTutorial = false;

  engine::Handle<engine::ui::RectTransform> BlobHolder;
  engine::Handle<engine::ui::Text> coinPrice, messageText;
  engine::Handle<engine::ui::Button> coinButton, videoButton, labButton;
  engine::Handle<engine::GameObject> screen;
  engine::Handle<UICharacterController> selectedBlobController;

 protected:
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void GrantEnergy();
  void Rewarded(bool completed);
  void ShowBlob();
  void UpdateVideoButton();
  bool OnLevelSelector() const;
};

}  // namespace game
