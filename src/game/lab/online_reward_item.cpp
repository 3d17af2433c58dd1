/*
 * Holds one reward, pictures it and pays it out. InitalizeReward stores the type and amount and
 * draws them through RefreshGraphics. GrantReward pays whatever is stored, so it must come after
 * InitalizeReward, and each call pays once more.
 */
#include "game/lab/online_reward_item.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/profile.h"
#include "game/services/trelm_util.h"

namespace game {

// The enum's values are not liquid ids: BlueFluid is 3 in the enum but fills liquid 2. No reward
// type maps to liquid 3.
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
  const OnlineRewardGraphicDatabase* look = nullptr;
  for (const auto& record : db) {
    if (record.type == initializedType) {
      look = &record;
      break;
    }
  }
  if (iconHolder) {
    // Drawings from an earlier call go first, or they would pile up under the holder.
    for (engine::Transform* child : iconHolder->transform().children()) engine::Destroy(&child->gameObject());
    if (look && look->draw) look->draw(*iconHolder);
  }
  if (icon) {
    // `draw` counts only when there is a holder to draw in; without one the record's sprite is
    // shown, if it has one.
    const bool drawn = look && look->draw && iconHolder;
    icon->gameObject().SetActive(look && !drawn && look->spriteToUse);
    if (look && look->spriteToUse) {
      icon->SetSprite(look->spriteToUse);
      icon->SetColor(look->tint);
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
  TrelmUtil* bridge = TrelmUtil::Instance();
  PlayerData& data = profile->GetPlayerData();
  switch (initializedType) {
    case OnlineRewardType::Coin:
      profile->AddCoin(initializedAmount);
      // The balance is read after the coins are added. Without the bridge the coins are still
      // paid, only not reported.
      if (bridge) bridge->TEAGetCoins("金币", "每日奖励", initializedAmount, data.coin());
      break;
    case OnlineRewardType::DNA: profile->AddDNA(initializedAmount); break;
    case OnlineRewardType::Token:
      profile->AddRevieTokken(initializedAmount);
      if (bridge) bridge->TEAGetCoins("复活代币", "每日奖励", initializedAmount, data.reviveToken());
      break;
    default: break;
  }
}

}  // namespace game
