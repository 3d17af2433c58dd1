/*
 * Offers coins or tokens for a rewarded video, with a limited number of claims per time window.
 * GetItem checks the allowance and asks for the video; Rewarded then counts the claim, pays it,
 * saves and opens the reward popup. The allowance and the window's end live in the player data,
 * separately for coins and tokens, and SetTimer restores the full allowance once the window has
 * passed. The countdown moves only when SetTimer is called, so it needs regular calls.
 */
#include "game/lab/free_item.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_ids.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_events.h"
#include "game/lab/lab_support.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/services/trelm_util.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::Text;

// Builds the button and its component together. Any type other than coin gets the token look,
// while the amount and the ad placement are taken over as given.
FreeItem* FreeItem::Build(RectTransform& parent, RewardType type, int rewardPiece, TrelmAdPlacementType placement,
                          Vec2 position) {
  const bool coins = type == RewardType::coin;
  engine::ui::Button* button = LabArt::Button(parent, coins ? "FreeCoins" : "FreeTokens",
                                              coins ? Color::FromHex(0xF5B93A) : Color::FromHex(0xF07A8A), position,
                                              Vec2(230, 150));
  RectTransform& face = LabArt::Face(*button);
  auto* item = button->gameObject().AddComponent<FreeItem>();
  item->name = coins ? "FreeCoins" : "FreeTokens";
  item->rewardType = type;
  item->rewardPiece = rewardPiece;
  item->placementType = placement;
  item->button = button;
  LabArt::VideoIcon(face, Vec2(-70, 30), 64);
  if (coins) {
    LabArt::CoinIcon(face, Vec2(10, 30), 70);
  } else {
    LabArt::TokenIcon(face, Vec2(10, 30), 66);
  }
  Text* amount = LabArt::Label(face, "Amount", "", 40, LabArt::kInk, Vec2(74, 30), Vec2(80, 50));
  amount->SetText("+" + std::to_string(rewardPiece));
  LabArt::Bold(amount);
  item->counter = LabArt::Bold(LabArt::Label(face, "Counter", "", 32, LabArt::kInk, Vec2(0, -38), Vec2(200, 44)));
  // The countdown hangs under the button while the allowance is used up.
  RectTransform* clock = LabArt::Node(face, "Timer", Vec2(0, -100), Vec2(190, 46));
  engine::ui::DefaultControls::CreatePanel(*clock, Vec2(190, 46), LabArt::kCream)->raycastTarget = false;
  item->timer = LabArt::Bold(LabArt::Label(*clock, "Text", "", 30, LabArt::kInk, Vec2(0), Vec2(180, 40)));
  item->timerObject = &clock->gameObject();
  // The click callback may outlive the item, so it holds a handle and tests it before use.
  engine::Handle<FreeItem> self = item;
  engine::Forever(button->onClick().Add([self] {
    if (self) self->GetItem();
  }));
  return item;
}

void FreeItem::GetItem() {
  PlayerData* data = LabSupport::playerData();
  if (!data) return;
  // The two types draw on separate allowances, and a type that is neither counts as used up, so no
  // video is requested for it.
  const bool left = rewardType == RewardType::coin     ? data->limitDailyFreeCoin > 0
                    : rewardType == RewardType::tokken ? data->limitDailyFreeToken > 0
                                                       : false;
  if (!left) return;
  engine::Handle<FreeItem> self = this;
  LabEvents::ShowVideo(placementType, [self](bool completed) {
    if (self) self->Rewarded(completed);
  });
}

// Runs when the video ends. The ad result is reported first, whatever it was; a broken-off video
// or a missing profile then ends the call before the allowance is touched.
void FreeItem::Rewarded(bool completed) {
  LabEvents::ViewAds(placementType, completed, rewardType == RewardType::coin ? "coin" : "tokken");
  if (rewardType == RewardType::coin && placementType == TrelmAdPlacementType::MainMenuForCoin) {
    if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendAttributionEvent(AdjustEventType::FreeCoin);
  }
  Profile* profile = LabSupport::profile();
  if (!completed || !profile) return;
  PlayerData& data = profile->GetPlayerData();
  if (rewardType == RewardType::coin) {
    AddItem1(data.freeCoinTime, data.limitDailyFreeCoin);
    profile->AddCoin(rewardPiece);
  } else {
    AddItem(data.freeTokenTime, data.limitDailyFreeToken);
    profile->AddRevieTokken(rewardPiece);
  }
  // The counter reads the player data, so it is refreshed after the claim has been counted.
  SetCounter();
  profile->Save(true);
  ScreenCalls::OpenPopup(ScreenIds::kRewardPopup, ValueTable{{"type", static_cast<int>(rewardType)}});
}

// Counts one claim. The window starts with the first claim from a full allowance, and later claims
// leave its end alone: with a full allowance of 3, going from 3 to 2 sets the end, while 2 to 1
// and 1 to 0 keep it. The comparison must come before the subtraction, or the first claim would
// not be recognised.
void FreeItem::CountReward(TimeManager::Ticks& time, int& limit, int full) {
  if (limit == full) time = TimeManager::Now() + kWindow;
  limit -= 1;
}

void FreeItem::AddItem1(TimeManager::Ticks& time, int& limit) { CountReward(time, limit, kCoinAllowance); }

void FreeItem::AddItem(TimeManager::Ticks& time, int& limit) { CountReward(time, limit, kTokenAllowance); }

// Either shows the time left or renews the allowance. The countdown is visible from the first
// claim on, not just at zero, because any allowance below full has a window running.
void FreeItem::SetTimer() {
  PlayerData* data = LabSupport::playerData();
  if (!data) return;
  const bool coins = rewardType == RewardType::coin;
  // This is a reference into the player data, so the assignment further down renews the stored
  // allowance itself. The end time is only read and may stay in the past.
  int& left = coins ? data->limitDailyFreeCoin : data->limitDailyFreeToken;
  const TimeManager::Ticks end = coins ? data->freeCoinTime : data->freeTokenTime;
  const TimeManager::Ticks now = TimeManager::Now();
  if (left != Full() && end > now) {
    if (timerObject) timerObject->SetActive(true);
    if (timer) timer->SetText(LabSupport::Countdown(end - now));
    return;
  }
  if (timerObject) timerObject->SetActive(false);
  // Reached when the window is over and also when nothing was claimed yet; in the second case the
  // assignment changes nothing.
  left = Full();
  if (timer) timer->SetText("00:00:00");
  SetCounter(Full(), Full());
}

void FreeItem::SetCounter() {
  PlayerData* data = LabSupport::playerData();
  if (!data) return;
  SetCounter(Full(), rewardType == RewardType::coin ? data->limitDailyFreeCoin : data->limitDailyFreeToken);
}

// Takes the maximum first but writes the current value first: a maximum of 5 with 2 left reads
// "2/5".
void FreeItem::SetCounter(int max, int current) {
  if (counter) counter->SetText(std::to_string(current) + "/" + std::to_string(max));
}

}  // namespace game
