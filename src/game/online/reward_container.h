#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/lab/online_reward_item.h"
#include "game/player/time_manager.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

struct OnlineReward {
  OnlineRewardType item = OnlineRewardType::Coin;
  int amount = 0;
};

struct OnlineRewardPack {
  std::vector<OnlineReward> rewards;
  /// Not read: only the first pack is given.
  int weight = 1;
};

/// The crate at the end of one stage of the online competition. It opens
/// once its stage is full and its cooldown has passed; opening shows and
/// grants its pack, and a watched video can grant that same pack once more.
/// Each opening grants only its own rewards: the views of an earlier
/// opening are taken away first, and one opening doubles at most once.
class RewardContainer : public engine::Behaviour {
 public:
  enum class ContainerStates { Idle = 0, Openable = 1, Opened = 2, Closed = 3 };
  /// The stored last opening, after the crate's id.
  static constexpr const char* kLastOpenedKey = "rewardContainer_lastTime_opened";
  static constexpr const char* kBaseState = "onlineRewardContainer_base";
  static constexpr const char* kOpenableState = "onlineRewardContainer_openable";
  static constexpr const char* kOpenedState = "onlineRewardContainer_opened";
  static constexpr const char* kOpenState = "onlineRewardContainer_open";
  static constexpr const char* kCloseState = "onlineRewardContainer_close";

  int id = -1;
  int coolDownInDays = 1;
  ContainerStates currentState = ContainerStates::Idle;
  std::vector<OnlineRewardPack> rewardPool;
  /// Makes one reward card under the parent (the template's sample).
  std::function<OnlineRewardItem*(engine::ui::RectTransform& parent)> sampleItem;
  /// Where the views of an opening go, and the rest of the open crate's
  /// window: shown from the opening to the closing.
  engine::Handle<engine::ui::RectTransform> rewardsParent;
  engine::Handle<engine::GameObject> openedWindow;
  std::vector<engine::Handle<OnlineRewardItem>> instantiatedRewards;
  engine::Handle<engine::ui::Button> doubleReward;
  engine::Handle<engine::GameObject> progressbarShiluette;
  /// The crate's lid and glow, posed by the animation state.
  engine::Handle<engine::ui::RectTransform> lid;
  engine::Handle<engine::ui::Image> glow;

  void Initialize(int uniqueID);
  void SetAvailableForOpen();
  void SetAlreadyOpened();
  bool EnoughTimeElapsedAfterLastOpen() const;
  void Open();
  void Close();
  void DoubleRewards();
  void ShowBlackContainer();
  void HideBlackContainer();
  /// Stores the opening time and saves the profile.
  void SetOpenedTime(TimeManager::Ticks when);
  const OnlineRewardPack* GetRandomRewards() const;
  void InstantiateRewards();
  void GrantRewards();
  /// The name of the animation state last played.
  const std::string& currentAnimation() const { return currentAnimation_; }

 protected:
  void Update() override;

 private:
  void Play(const char* state);
  void OnVideo(bool watched);

  std::string currentAnimation_;
  bool doubled_ = false;
  float pulse_ = 0;
};

}  // namespace game
