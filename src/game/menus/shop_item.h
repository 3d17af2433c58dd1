#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/player/time_manager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class ShopPopupPanel;

enum class PriceType { video = 0, coin = 1, tokken = 3, none = 4, dna = 5 };
enum class RewardType { coin = 1, tokken = 2, vial = 3, allVial = 4, recipe = 5, gate = 6, coin1 = 7 };

/// The name analytics get for a reward ("coin", "tokken", ...).
const char* RewardTypeName(RewardType type);

/// One card of the shop: what it costs, what it grants and its buy (or video)
/// button. Free video cards draw on the player's daily allowances: 5 coin
/// grants and 3 token grants per 24-hour window of the game clock, the window
/// opening at the first grant taken from a full allowance.
class ShopItem : public engine::Behaviour {
 public:
  static constexpr int kDailyFreeCoins = 5;
  static constexpr int kDailyFreeTokens = 3;
  static constexpr TimeManager::Ticks kWindow = 24 * TimeManager::TicksPerHour;
  /// The child that holds one drop per liquid, in the order black, green,
  /// blue, red, white.
  static constexpr const char* kDropContainer = "dinamic_drop_container";

  PriceType priceType = PriceType::coin;
  RewardType rewardType = RewardType::coin;
  /// Coins or DNA; for a vial card the price of each liquid listed.
  int price = 0;
  /// Coins or tokens granted.
  int piece = 0;
  /// The title's text key, and the reward's text as shown.
  std::string TitleText = "Title";
  std::string RewardText = "Reward";

  engine::Handle<engine::ui::Text> priceText, titleText, piecesText, limitCounter, timer;
  engine::Handle<engine::ui::Button> BuyButton;
  /// May be missing.
  engine::Handle<engine::ui::Button> VideoButton;

  /// The buy and video buttons.
  void OnBuy();
  /// The grant, once paid.
  void SoftBuy();
  /// A vial card shows the drops of the shop's liquids and their price.
  void UpdateItem();
  /// Writes "current/max".
  void SetCounter(int max, int current);
  /// The countdown of a used allowance, "HH:mm:ss"; once its window has
  /// ended the allowance is full again.
  void SetTimer(int& limit, TimeManager::Ticks end, int max);
  /// The coins or DNA this card asks for now.
  int Cost() const;
  bool IsVideoCard() const { return priceType == PriceType::video; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void RefreshVideoButton();
  void FinishGrant(int rewardPopupType);
  void OnVideoFinished(bool success, int placement);
  ShopPopupPanel* Shop() const;
  engine::Transform* DropContainer() const;

  engine::ScopedConnection refresh_;
};

}  // namespace game
