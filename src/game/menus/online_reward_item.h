#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

/// What a reward card grants.
enum class OnlineRewardType { GreenFluid = 0, RedFluid = 1, PurpleFluid = 2, BlueFluid = 3, Coin = 4, DNA = 5, Token = 6 };

/// One reward card: a picture of what it grants and the amount.
class OnlineRewardItem : public engine::Behaviour {
 public:
  OnlineRewardType initializedType = OnlineRewardType::Coin;
  int initializedAmount = 0;

  engine::Handle<engine::ui::Image> icon;
  engine::Handle<engine::ui::Text> amountText;

  /// Keeps the reward and shows it.
  void InitalizeReward(OnlineRewardType type, int amount);
  /// The type's picture and "+amount".
  void RefreshGraphics();
  /// Adds the amount to the player's data without saving: a liquid only
  /// while it is below its capacity, coins, DNA or revive tokens.
  void GrantReward();
  /// The liquid id a fluid reward fills (1 to 5), 0 for the others.
  static int LiquidOf(OnlineRewardType type);
};

}  // namespace game
