#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/lab/online_reward_item.h"
#include "game/player/time_manager.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

struct PremiumReward {
  OnlineRewardType item = OnlineRewardType::Coin;
  int amount = 0;
};

struct PremiumRewardPack {
  std::vector<PremiumReward> rewards;
  int weight = 1;
};

/// "Premium Reward Popup", the daily gift: a pack of reward cards, granted
/// once a day of the game clock. The gift is granted when the popup opens
/// and its day has come, and the next day's is set at once with it, so
/// neither a second opening nor a restart grants it twice; until then the
/// popup shows the cards and how long the next gift is away.
class PremiumPopupController : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kPremiumRewardPopup;
  static constexpr int kLayer = 45;
  static constexpr TimeManager::Ticks kDay = 24 * TimeManager::TicksPerHour;

  /// Registers the "Premium Reward Popup" template.
  static void RegisterTemplate();

  /// The packs to give; the first is the one given.
  std::vector<PremiumRewardPack> rewardPool;
  /// Makes one card under the cards' parent (the layout's template card).
  std::function<OnlineRewardItem*(engine::ui::RectTransform& parent)> sampleItem;
  engine::Handle<engine::ui::RectTransform> rewardsParent;
  engine::Handle<engine::ui::Text> statusText;
  /// The label of the button under the cards: a cheer after a gift, an OK
  /// while waiting.
  engine::Handle<engine::ui::Text> collectText;
  /// Every card made so far, in order, and their objects.
  std::vector<engine::Handle<OnlineRewardItem>> instantiatedRewards;
  std::vector<engine::Handle<engine::GameObject>> rewards;

  /// Builds and grants the day's cards when the day has come; otherwise only
  /// shows when it will. Each grant gives the cards it built, once.
  void Open();
  /// The close button: saves (with the cloud copy after a grant) and closes.
  void Close();
  /// The pack to give, or null when the pool is empty.
  const PremiumRewardPack* GetRandomRewards() const;
  /// Whether the day's gift may be given now.
  bool IsGiftDue() const;

  void OnOpened(const GuiMessages& messages) override;
  /// The back key closes it as its buttons do.
  bool OnBackButtonPressed() override {
    Close();
    return true;
  }

 protected:
  void Update() override;

 private:
  void ShowStatus();

  bool grantedNow_ = false;
};

}  // namespace game
