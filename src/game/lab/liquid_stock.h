#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The five liquid stocks with their capacities and the capacity upgrade
/// for coins, as both lab machines show and sell them.
struct LiquidStock {
  /// The stock text of each liquid, "stock/capacity", in mixer order.
  engine::Handle<engine::ui::Text> texts[5];
  /// Optional fill of each liquid's tank, stock over capacity.
  engine::Handle<engine::ui::Image> levels[5];
  engine::Handle<engine::ui::Text> priceText, upgradeText, counterText;
  engine::Handle<engine::ui::Button> upgradeButton;
  /// The last capacity level, the capacity each upgrade adds to every
  /// liquid, and what each upgrade adds to the price.
  int upgradeLimit = 5;
  int increaseLiquid = 10;
  int increaseUpgradePrice = 200;

  /// Shows the stocks, the price and the level.
  void Show() const;
  /// One level more for `liquidUpgradePrice` coins (the shop opens when they
  /// are short); nothing at the last level. Saves without a cloud upload.
  /// With `coinEvent` the coin use is reported.
  bool Upgrade(bool coinEvent) const;

  /// Builds the upgrade button of `size` at `position` with its texts;
  /// the machine wires its press.
  void BuildUpgradeButton(engine::ui::RectTransform& parent, engine::Vec2 position, engine::Vec2 size);
  /// A number as the stock texts show it: whole numbers without a point.
  static std::string Format(float value);
};

}  // namespace game
