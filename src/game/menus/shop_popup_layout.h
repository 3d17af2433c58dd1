#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// The "Shop Popup" template: the window with its header of counters, a close
/// button and the five pages with their cards.
class ShopPopupLayout {
 public:
  /// Coins, DNA and tokens of the cards, for the tests.
  static constexpr int kFreeCoins = 100;
  static constexpr int kTokenPrice = 150;
  static constexpr int kTokenPackPrice = 400;
  static constexpr int kTokenPackSize = 3;
  static constexpr int kRefillPricePerLiquid = 60;
  static constexpr int kFillAllPrice = 250;
  static constexpr int kGatePrice = 500;

  static engine::GameObject* Build();
};

}  // namespace game
