#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/lab/online_reward_item.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The daily reward crate of the main menu: once every 24 hours of the game
/// clock a rewarded video opens it and pays a random liquid or coins, which
/// a second video doubles. The next opening is the player data's
/// `nextOpening` (0 for a new player: open at once). Game time for its
/// motion; the countdown reads the game clock.
class DailyRewardContainer : public engine::Behaviour {
 public:
  static constexpr std::int64_t kDay = 864'000'000'000;

  /// A crate under `parent` at `position`, with its reward card (shown
  /// above it once opened), the double and close buttons and the countdown.
  static DailyRewardContainer* Build(engine::ui::RectTransform& parent, engine::Vec2 position);

  /// The crate's button. Open: only marks it closed. Offline: the
  /// no-network message. Otherwise a rewarded video; a completed one pays
  /// the drawn reward, shows it and locks the crate for 24 hours.
  void OpenContainer();
  /// Hides the double button and asks for a video; a completed one pays the
  /// shown reward once more and shows it doubled. Nothing without a reward.
  void DoubleReward();
  /// Takes the shown reward away and closes the crate.
  void CloseContainer();
  /// Locks the crate for 24 hours from now and saves the profile.
  void OpenCrate();
  /// Music and sound both on or off, applied at once.
  void SetSound(bool enabled);

  /// The reward an index of `rewards` stands for: 0 to 3 a liquid of that
  /// type (`vialMin` to `vialMax` - 1), 4 coins (`coinMin` to `coinMax` - 1);
  /// none for any other.
  struct Drawn {
    OnlineRewardType type;
    int amount;
  };
  std::optional<Drawn> RewardFor(int index) const;

  /// Only the length counts: each index is drawn with the same chance. Only
  /// the first five can pay.
  std::vector<OnlineRewardType> rewards = {OnlineRewardType::GreenFluid, OnlineRewardType::RedFluid,
                                           OnlineRewardType::PurpleFluid, OnlineRewardType::BlueFluid,
                                           OnlineRewardType::Coin};
  int coinMin = 20, coinMax = 61, vialMin = 3, vialMax = 9;

  /// Makes a reward card under the card's place (the crate's own card).
  std::function<OnlineRewardItem*(engine::ui::RectTransform& parent)> sampleItem;
  engine::Handle<engine::ui::RectTransform> itemParent;
  engine::Handle<OnlineRewardItem> item;
  bool containerOpen = false;
  bool containerAvailable = true;
  int previewSec = -1;
  /// What the crate's look follows: it wobbles and glows while it may be
  /// opened.
  bool openable = false;

  engine::Handle<engine::ui::Text> containerTimer;
  engine::Handle<engine::ui::Button> crateButton, doubleReward, closeButton;
  /// The card, the double and close buttons: shown while the crate is open.
  engine::Handle<engine::GameObject> rewardView;

 protected:
  void Update() override;

 private:
  void Rewarded(bool completed);
  void Doubled(bool completed);
  void ShowOpen(bool open);
  void Animate();

  engine::Handle<engine::ui::RectTransform> lid_, body_, glow_;
  engine::Handle<engine::GameObject> timerPill_;
  float clock_ = 0;
  float lidOpen_ = 0;
  float viewScale_ = 0;
};

}  // namespace game
