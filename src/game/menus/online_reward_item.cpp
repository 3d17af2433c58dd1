/*
 * Turns a reward type and an amount into what a card shows and what the player receives.
 * InitalizeReward stores both and redraws at once; GrantReward later works from the same two
 * fields. Both the picture and the payout ask LiquidOf first: a non-zero id means a liquid, and
 * zero leads on to coins, DNA or tokens.
 */
#include "game/menus/online_reward_item.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/menu_icons.h"
#include "game/player/profile.h"

namespace game {

// The ids do not follow the enum's order, so a cast cannot replace this table: RedFluid is 1 in
// the enum but liquid 4 here.
int OnlineRewardItem::LiquidOf(OnlineRewardType type) {
  switch (type) {
    case OnlineRewardType::GreenFluid: return 1;
    case OnlineRewardType::BlueFluid: return 2;
    case OnlineRewardType::RedFluid: return 4;
    case OnlineRewardType::PurpleFluid: return 5;
    default: return 0;
  }
}

void OnlineRewardItem::InitalizeReward(OnlineRewardType type, int amount) {
  initializedType = type;
  initializedAmount = amount;
  RefreshGraphics();
}

void OnlineRewardItem::RefreshGraphics() {
  if (icon) {
    if (const int liquid = LiquidOf(initializedType)) {
      // Liquid ids start at 1 and the colours at 0, so PurpleFluid, liquid 5, takes colour 4.
      icon->SetSprite(MenuIcons::Drop(liquid, Profile::kLiquidColors[liquid - 1]));
    } else {
      icon->SetSprite(MenuIcons::Get(initializedType == OnlineRewardType::Coin  ? MenuIcons::Icon::Coin
                                     : initializedType == OnlineRewardType::DNA ? MenuIcons::Icon::Dna
                                                                                : MenuIcons::Icon::Token));
    }
  }
  if (amountText) amountText->SetText("+" + std::to_string(initializedAmount));
}

void OnlineRewardItem::GrantReward() {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  if (const int liquid = LiquidOf(initializedType)) {
    profile->AddLiquid(liquid, static_cast<float>(initializedAmount));
    return;
  }
  switch (initializedType) {
    case OnlineRewardType::Coin: profile->AddCoin(initializedAmount); break;
    case OnlineRewardType::DNA: profile->AddDNA(initializedAmount); break;
    case OnlineRewardType::Token: profile->AddRevieTokken(initializedAmount); break;
    default: break;
  }
}

}  // namespace game
