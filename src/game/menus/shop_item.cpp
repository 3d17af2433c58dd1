/*
 * Runs one shop card: it fills the card's texts, takes payment or plays a video, and hands out the
 * reward. A click enters OnBuy, which branches on the price type; coin purchases go straight on to
 * SoftBuy, while video cards reach it through the ad callback and OnVideoFinished. DNA purchases
 * complete the recipe inside OnBuy and never pass through SoftBuy. Free cards share their
 * allowance and window end through PlayerData, which OnEnable and Update refill and SoftBuy draws
 * down. Coin and token grants end in FinishGrant, which saves and swaps the shop for the reward
 * popup.
 */
#include "game/menus/shop_item.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/sound_manager.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/shop_popup_panel.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/services/ad_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

// The key and the two values below are a contract with the reward popup: they must match the
// "type" entry it reads and its coin (1) and tokken (2) values.
constexpr const char* kRewardTypeEntry = "type";
constexpr int kRewardPopupCoins = 1;
constexpr int kRewardPopupTokens = 2;

void PlaySelectSound() {
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (!sounds || !audio) return;
  if (const CustomClip* clip = audio->GetSound(SoundTypes::LevelEditorItemSelect)) sounds->CreateOneShot(*clip);
}

void SetButtonInteractable(engine::ui::Button* button, bool interactable) {
  if (!button) return;
  // The screen's framework keeps its buttons' own state and restores it when
  // the screen opens; setting it there makes the choice last.
  if (auto* gui = button->gameObject().GetComponent<GuiButton>()) {
    gui->SetInteractivity(interactable);
  } else {
    button->SetInteractable(interactable);
  }
}

}  // namespace

// These strings go into analytics events, so the spelling "tokken" is part of the data and
// renaming it would split the statistics. With no default case, compiler warnings can point out an
// enumerator added without a name.
const char* RewardTypeName(RewardType type) {
  switch (type) {
    case RewardType::coin: return "coin";
    case RewardType::tokken: return "tokken";
    case RewardType::vial: return "vial";
    case RewardType::allVial: return "allVial";
    case RewardType::recipe: return "recipe";
    case RewardType::gate: return "gate";
    case RewardType::coin1: return "coin1";
  }
  return "";
}

ShopPopupPanel* ShopItem::Shop() const { return GetComponentInParent<ShopPopupPanel>(); }

// Finds the drop row by its object name, so the name given when the card is built must equal
// kDropContainer. Cards without such a row get null, and UpdateItem then skips the drops.
engine::Transform* ShopItem::DropContainer() const {
  for (auto* child : gameObject().GetComponentsInChildren<engine::ui::RectTransform>(true)) {
    if (child->gameObject().name() == kDropContainer) return &child->transform();
  }
  return nullptr;
}

// Runs each time the card is shown. It subscribes to the shop's refresh signal and then draws once
// itself, so the card is current without waiting for a signal.
void ShopItem::OnEnable() {
  LocalizationManager* localization = LocalizationManager::Instance();
  if (titleText) {
    titleText->SetText(localization ? localization->GetString(TitleText) : TitleText);
    titleText->bold = true;
  }
  if (piecesText) piecesText->SetText(RewardText);
  // OnBuy disables this button after a paid purchase; enabling it here makes the card usable when
  // the shop opens again.
  SetButtonInteractable(BuyButton.Get(), true);
  if (ShopPopupPanel* shop = Shop()) refresh_ = shop->AdditionalFunctions().Add(this, &ShopItem::UpdateItem);
  UpdateItem();
  RefreshVideoButton();

  Profile* profile = Profile::Instance();
  if (!profile) return;
  PlayerData& data = profile->GetPlayerData();
  const TimeManager::Ticks now = TimeManager::Now();
  // Expired windows are refilled before the counter is written, so a card left at 2/5 yesterday
  // opens at 5/5.
  if (data.freeCoinTime < now) data.limitDailyFreeCoin = kDailyFreeCoins;
  if (data.freeTokenTime < now) data.limitDailyFreeToken = kDailyFreeTokens;
  if (IsVideoCard() && (rewardType == RewardType::coin || rewardType == RewardType::tokken)) {
    if (timer) timer->gameObject().SetActive(true);
    if (limitCounter) limitCounter->gameObject().SetActive(true);
    if (rewardType == RewardType::coin) SetCounter(kDailyFreeCoins, data.limitDailyFreeCoin);
    else SetCounter(kDailyFreeTokens, data.limitDailyFreeToken);
  }
}

void ShopItem::OnDisable() { refresh_.Disconnect(); }

void ShopItem::Start() { UpdateItem(); }

// Reachability can change while the app is in the background, so the video button is judged again
// on return.
void ShopItem::OnApplicationPause(bool paused) {
  if (!paused) RefreshVideoButton();
}

void ShopItem::RefreshVideoButton() {
  if (!VideoButton) return;
  // The video is offered only when no active, enabled buy button stands on the same card.
  const bool buyShown = BuyButton && BuyButton->gameObject().activeInHierarchy() && BuyButton->enabled();
  SetButtonInteractable(VideoButton.Get(), !buyShown && TimeManager::IsInternetReachable());
}

void ShopItem::Update() {
  if (!IsVideoCard()) return;
  Profile* profile = Profile::Instance();
  if (!profile) return;
  PlayerData& data = profile->GetPlayerData();
  if (rewardType == RewardType::coin) SetTimer(data.limitDailyFreeCoin, data.freeCoinTime, kDailyFreeCoins);
  if (rewardType == RewardType::tokken) SetTimer(data.limitDailyFreeToken, data.freeTokenTime, kDailyFreeTokens);
}

// The limit is a reference into PlayerData, so a refill here changes the player's own allowance
// and every card that reads it.
void ShopItem::SetTimer(int& limit, TimeManager::Ticks end, int max) {
  const TimeManager::Ticks now = TimeManager::Now();
  // With a limit of 3 out of 5 and an end two hours ahead, this shows 02:00:00 and returns. A full
  // allowance, or an end already reached, falls through to hide the timer and refill.
  if (limit != max && end > now) {
    if (timer) {
      timer->gameObject().SetActive(true);
      timer->SetText(MenuWidgets::Countdown(end - now));
    }
    return;
  }
  if (timer) {
    timer->gameObject().SetActive(false);
    timer->SetText(MenuWidgets::Countdown(0));
  }
  limit = max;
  SetCounter(max, max);
}

void ShopItem::SetCounter(int max, int current) {
  if (limitCounter) limitCounter->SetText(std::to_string(current) + "/" + std::to_string(max));
}

void ShopItem::UpdateItem() {
  if (rewardType != RewardType::vial) return;
  ShopPopupPanel* shop = Shop();
  const std::vector<int> liquids = shop ? shop->InfoLiquids() : std::vector<int>{};
  engine::Transform* drops = DropContainer();
  if (drops) {
    for (int i = 0; i < drops->childCount(); ++i) drops->GetChild(i)->gameObject().SetActive(false);
    // The container lists black first, then green, blue, red and white.
    constexpr int kChildOfLiquid[] = {-1, 1, 2, 0, 3, 4};
    // Liquid ids run from 1 to 5 and slot 0 of the table is unused. Liquid 3 maps to child 0 and
    // liquid 4 to child 3; ids outside the range are ignored.
    for (int liquid : liquids) {
      const int child = liquid >= 1 && liquid <= 5 ? kChildOfLiquid[liquid] : -1;
      if (child >= 0 && child < drops->childCount()) drops->GetChild(child)->gameObject().SetActive(true);
    }
  }
  if (priceText) priceText->SetText(std::to_string(Cost()));
  // A few drops show larger than the whole row.
  if (drops) {
    const float scale = liquids.size() <= 3 ? 1.35f : liquids.size() == 4 ? 1.15f : 1;
    drops->SetLocalScale(engine::Vec3(scale, scale, 1));
  }
}

// A vial card multiplies: at a price of 50 with three liquids listed it asks 150. With no shop or
// an empty list it asks 0.
int ShopItem::Cost() const {
  if (rewardType != RewardType::vial) return price;
  ShopPopupPanel* shop = Shop();
  return price * static_cast<int>(shop ? shop->InfoLiquids().size() : 0);
}

void ShopItem::OnBuy() {
  PlaySelectSound();
  Profile* profile = Profile::Instance();
  ShopPopupPanel* shop = Shop();
  if (!profile || !shop) return;
  PlayerData& data = profile->GetPlayerData();
  switch (priceType) {
    case PriceType::video: {
      std::optional<TrelmAdPlacementType> placement;
      if (rewardType == RewardType::coin && data.limitDailyFreeCoin > 0) placement = TrelmAdPlacementType::ShopItemForCoin;
      if (rewardType == RewardType::tokken && data.limitDailyFreeToken > 0) placement = TrelmAdPlacementType::ShopItemForToken;
      AdManager* ads = PluginManager::ads();
      if (!placement || !ads) break;
      // The callback may run after the card is gone, so it holds a handle and tests it instead of
      // capturing this.
      engine::Handle<ShopItem> self(this);
      const int placementId = static_cast<int>(*placement);
      ads->ShowVideoAd(*placement, eAdNetwork::Mediation, [self, placementId](bool success) {
        if (self) self->OnVideoFinished(success, placementId);
      });
      break;
    }
    case PriceType::coin: {
      // Without a map to open it, a gate is not sold.
      if (rewardType == RewardType::gate && (!shop->CanSellGates() || !shop->InfoIndex())) {
        engine::Log::Warning("Shop: no gate to open here, nothing sold");
        break;
      }
      // An empty list would make the cost 0 and grant nothing, so it stops before any payment.
      if (rewardType == RewardType::vial && shop->InfoLiquids().empty()) break;
      if (!profile->UseCoin(Cost())) break;
      // Disabled between payment and grant, so a second click cannot pay again for the same card.
      SetButtonInteractable(BuyButton.Get(), false);
      SoftBuy();
      AnalyticsManager::LogEvent("purchase-coin", ValueTable{{"item", std::string(RewardTypeName(rewardType))}});
      break;
    }
    case PriceType::dna: {
      ConfigDatabase* config = ConfigDatabase::Instance();
      const std::optional<int> recipe = shop->InfoIndex();
      // The index is checked before UseDNA, so a refused recipe costs nothing.
      if (!config || !recipe || *recipe < 0 || *recipe >= static_cast<int>(config->mRepices.size())) {
        engine::Log::Warning("Shop: recipe ", recipe.value_or(-1), " is not one of ours, nothing sold");
        break;
      }
      if (!profile->UseDNA(price)) break;
      Recipe& bought = config->mRepices[static_cast<std::size_t>(*recipe)];
      // One purchase sets the fragments to the recipe's maximum, however many were already
      // collected.
      bought.SetActualRecipeFramgnet(bought.maxRecipeSnippet);
      bought.Save();
      profile->Save(true);
      shop->RunAndClearAdditionalFunctions();
      if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->CloseAllPopup(false);
      break;
    }
    case PriceType::tokken:
    case PriceType::none:
      break;
  }
  shop->UpdateHeaderText();
  profile->Save(true);
}

// Every finished video is logged, but only a successful one grants. The shop is told to keep the
// game frozen in either case.
void ShopItem::OnVideoFinished(bool success, int placement) {
  const std::string reward = RewardTypeName(rewardType);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->LogEventViewAds(static_cast<TrelmAdPlacementType>(placement), success, reward);
  }
  if (success) {
    SoftBuy();
    AnalyticsManager::LogEvent("video-ad-watched", ValueTable{{"for", reward}});
  }
  if (ShopPopupPanel* shop = Shop()) shop->KeepGameFrozen();
}

void ShopItem::SoftBuy() {
  PlaySelectSound();
  Profile* profile = Profile::Instance();
  ShopPopupPanel* shop = Shop();
  if (!profile) return;
  PlayerData& data = profile->GetPlayerData();
  GuiPanelManager* manager = GuiPanelManager::Instance();
  // A free grant counts against its window only when it came from a video.
  auto takeFree = [&](int& limit, TimeManager::Ticks& end, int max) {
    if (!IsVideoCard()) return true;
    if (limit <= 0) return false;
    // The first grant from a full allowance fixes the end 24 hours ahead: 5 becomes 4 and the
    // window opens. Later grants leave the end alone, so the window does not slide; at 0 nothing
    // is granted until a refill.
    if (limit == max) end = TimeManager::Now() + kWindow;
    --limit;
    SetCounter(max, limit);
    return true;
  };
  switch (rewardType) {
    case RewardType::coin:
      if (!takeFree(data.limitDailyFreeCoin, data.freeCoinTime, kDailyFreeCoins)) return;
      profile->AddCoin(piece);
      return FinishGrant(kRewardPopupCoins);
    case RewardType::tokken:
      if (!takeFree(data.limitDailyFreeToken, data.freeTokenTime, kDailyFreeTokens)) return;
      profile->AddRevieTokken(piece);
      return FinishGrant(kRewardPopupTokens);
    case RewardType::vial:
    case RewardType::allVial: {
      const std::vector<int> liquids =
          rewardType == RewardType::vial && shop ? shop->InfoLiquids() : std::vector<int>{1, 2, 3, 4, 5};
      // The amount is the largest int whatever the vial holds now; no capacity is looked up here.
      for (int liquid : liquids) profile->SetLiquid(liquid, static_cast<float>(std::numeric_limits<int>::max()));
      if (manager) manager->CloseAllPopup(false);
      break;
    }
    case RewardType::gate:
      if (shop && shop->InfoIndex()) shop->UnlockGate(*shop->InfoIndex());
      if (manager) manager->CloseAllPopup(false);
      break;
    case RewardType::recipe:
    case RewardType::coin1:
      break;
  }
  if (shop) shop->UpdateHeaderText();
}

// Saves before touching the popups, so the grant is stored whatever the screens do next. The shop
// closes before the reward opens.
void ShopItem::FinishGrant(int rewardPopupType) {
  if (Profile* profile = Profile::Instance()) profile->Save(true);
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
    manager->ClosePopup(ScreenIds::kShopPopup);
    manager->OpenPopup(ScreenIds::kRewardPopup, ValueTable{{kRewardTypeEntry, rewardPopupType}});
  }
  if (ShopPopupPanel* shop = Shop()) shop->UpdateHeaderText();
}

}  // namespace game
