#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// What a reward card grants.
enum class OnlineRewardType { GreenFluid = 0, RedFluid = 1, PurpleFluid = 2, BlueFluid = 3, Coin = 4, DNA = 5, Token = 6 };

/// One reward card: a picture of what it grants and the amount. The daily
/// crate, the premium gift and the competition crates show their rewards
/// with it; each screen hands it the pictures in its own style.
class OnlineRewardItem : public engine::Behaviour {
 public:
  /// How one kind of reward is pictured: a sprite for `icon`, or, when
  /// `draw` is set, a small drawing made under `iconHolder` instead.
  struct OnlineRewardGraphicDatabase {
    OnlineRewardType type = OnlineRewardType::Coin;
    std::shared_ptr<engine::Sprite> spriteToUse;
    engine::Color tint = engine::Color(1, 1, 1, 1);
    std::function<void(engine::ui::RectTransform& holder)> draw;
  };

  OnlineRewardType initializedType = OnlineRewardType::Coin;
  int initializedAmount = -1;
  OnlineRewardType InitializedType() const { return initializedType; }
  int InitializedAmount() const { return initializedAmount; }

  std::vector<OnlineRewardGraphicDatabase> db;
  engine::Handle<engine::ui::Image> icon;
  engine::Handle<engine::ui::RectTransform> iconHolder;
  engine::Handle<engine::ui::Text> amountText;

  /// Keeps the reward and shows it.
  void InitalizeReward(OnlineRewardType type, int amount);
  /// The type's picture (the first record of its type; none without one)
  /// and "+amount".
  void RefreshGraphics();
  /// Adds the amount to the player's data without saving: a liquid only
  /// while it is below its capacity (capped there), coins, DNA or revive
  /// tokens; coins and tokens are also reported to the publisher.
  void GrantReward();
  /// The liquid id a fluid reward fills (1 to 5), 0 for the others.
  static int LiquidOf(OnlineRewardType type);
};

}  // namespace game
