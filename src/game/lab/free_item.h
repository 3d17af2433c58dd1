#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/player/time_manager.h"
#include "game/services/ad_manager.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// A free-reward button: a rewarded video for coins or revive tokens. Five
/// coin rewards and three token rewards may be taken in a window of 24
/// hours of the game clock that starts with the first one taken; when the
/// window has run out both allowances are full again. The allowances live in
/// the player data and are shared with the shop's free items. The screen
/// that holds the button calls SetTimer and SetCounter each frame.
class FreeItem : public engine::Behaviour {
 public:
  enum class RewardType { coin = 1, tokken = 2 };
  static constexpr int kCoinAllowance = 5;
  static constexpr int kTokenAllowance = 3;
  static constexpr TimeManager::Ticks kWindow = 24 * TimeManager::TicksPerHour;

  /// A round button for `type` under `parent` at `position`, its click bound
  /// to GetItem.
  static FreeItem* Build(engine::ui::RectTransform& parent, RewardType type, int rewardPiece,
                         TrelmAdPlacementType placement, engine::Vec2 position);

  /// With rewards of its kind left, asks for a rewarded video; a completed
  /// one counts the reward, grants it, saves with the cloud copy and opens
  /// "Reward Popup". Otherwise nothing.
  void GetItem();
  /// The countdown while a window runs and rewards were taken; otherwise
  /// refills the allowance (in memory) and hides the countdown.
  void SetTimer();
  /// "left/full" of the item's kind.
  void SetCounter();
  void SetCounter(int max, int current);
  /// Counts one reward taken: the first of a window opens it for 24 hours.
  static void AddItem1(TimeManager::Ticks& time, int& limit);
  static void AddItem(TimeManager::Ticks& time, int& limit);

  const std::string& Name() const { return name; }
  int RewardPiece() const { return rewardPiece; }
  RewardType GetRewardType() const { return rewardType; }
  engine::ui::Button* Button() const { return button.Get(); }

  std::string name;
  int rewardPiece = 0;
  RewardType rewardType = RewardType::coin;
  TrelmAdPlacementType placementType = TrelmAdPlacementType::MainMenuForCoin;
  engine::Handle<engine::ui::Button> button;
  engine::Handle<engine::ui::Text> timer, counter;
  engine::Handle<engine::GameObject> timerObject;

 private:
  static void CountReward(TimeManager::Ticks& time, int& limit, int full);
  int Full() const { return rewardType == RewardType::coin ? kCoinAllowance : kTokenAllowance; }
  void Rewarded(bool completed);
};

}  // namespace game
