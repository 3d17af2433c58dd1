/*
 * Builds the daily gift popup and runs it. The builder lays out the row of cards, the status line
 * and the buttons, then hands them to the controller as handles, together with a function that
 * makes cards. On opening, either new cards are made and granted and the next due time is saved,
 * or the cards stand faded beside a countdown. The flag grantedNow_, settled during opening, then
 * decides the texts, the fading, the per-frame refresh and the kind of save made on closing.
 */
#include "game/menus/premium_popup_controller.h"

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/menus/localized_label.h"
#include "game/menus/menu_icons.h"
#include "game/menus/menu_widgets.h"
#include "game/player/profile.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

constexpr Vec2 kWindow(1480, 820);
constexpr Vec2 kCard(230, 290);
constexpr Color kRibbon = Color::FromHex(0xF06AA6);

// Makes a card with no picture or amount yet. Open fills it through InitalizeReward with whichever
// reward the pack holds, so a type used in rewardPool needs its picture in db here.
OnlineRewardItem* MakeCard(ui::RectTransform& parent) {
  ui::RectTransform* card = ui::RectTransform::Create("RewardCard", &parent);
  card->SetSizeDelta(kCard);
  DC::CreatePanel(*card, kCard, MenuWidgets::kCardFace)->rectTransform().StretchToParent();
  ui::Image* glow = DC::CreateImage(*card, Vec2(190));
  glow->SetSprite(engine::Sprites::Get("shapes/circle"));
  glow->SetColor(kRibbon.WithAlpha(0.12f));
  glow->rectTransform().SetAnchoredPosition(Vec2(0, 34));
  glow->raycastTarget = false;
  auto* item = card->gameObject().AddComponent<OnlineRewardItem>();
  item->icon = MenuWidgets::Icon(*card, nullptr, 160);
  item->icon->rectTransform().SetAnchoredPosition(Vec2(0, 34));
  using T = OnlineRewardType;
  for (T type : {T::GreenFluid, T::BlueFluid, T::RedFluid, T::PurpleFluid}) {
    // Liquids are numbered from 1 and the colour table from 0, hence the minus one: liquid 1 takes
    // kLiquidColors[0].
    const int liquid = OnlineRewardItem::LiquidOf(type);
    item->db.push_back({type, MenuIcons::Drop(liquid, Profile::kLiquidColors[liquid - 1])});
  }
  item->db.push_back({T::Coin, MenuIcons::Get(MenuIcons::Icon::Coin)});
  item->db.push_back({T::DNA, MenuIcons::Get(MenuIcons::Icon::Dna)});
  item->db.push_back({T::Token, MenuIcons::Get(MenuIcons::Icon::Token)});
  ui::Text* amount = DC::CreateText(*card, "", 56);
  amount->bold = true;
  amount->rectTransform().SetSizeDelta(Vec2(kCard.x - 30, 70));
  amount->rectTransform().SetAnchoredPosition(Vec2(0, -92));
  item->amountText = amount;
  return item;
}

engine::GameObject* BuildPremiumPopup() {
  using Popup = PremiumPopupController;
  ui::RectTransform* root = ScreenTemplate::PopupRoot(Popup::kId, Popup::kLayer, "Window");
  // The popup's animation has to play over a paused game too, where scaled time stands still.
  root->gameObject().GetComponent<engine::Animator>()->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  auto* popup = root->gameObject().AddComponent<Popup>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);
  ui::RectTransform* window = MenuWidgets::Window(*root, kWindow, "ID_PREMIUM_TITLE", kRibbon);
  window->SetAnchoredPosition(Vec2(0, -30));
  MenuWidgets::Icon(*window, MenuIcons::Get(MenuIcons::Icon::Gift), 150)
      ->rectTransform()
      .SetAnchoredPosition(Vec2(0, kWindow.y / 2 - 170));

  ui::RectTransform* cards = ui::RectTransform::Create("Rewards", window);
  cards->SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
  // The row spans the window less 80: 1480 - 80 = 1400. Five cards of 230 with four gaps of 36
  // take 1294 and fit; a sixth would make 1560 and overflow.
  cards->SetSizeDelta(Vec2(-80, kCard.y));
  cards->SetAnchoredPosition(Vec2(0, -10));
  // ShowStatus looks this group up by type to fade the whole row at once; without it the cards
  // would stay at full strength.
  cards->gameObject().AddComponent<ui::CanvasGroup>();
  auto* row = cards->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = 36;
  row->childAlignment = ui::TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  popup->rewardsParent = cards;
  popup->sampleItem = MakeCard;
  popup->rewardPool = {
      {{{OnlineRewardType::Coin, 200}, {OnlineRewardType::GreenFluid, 10}, {OnlineRewardType::BlueFluid, 10},
        {OnlineRewardType::DNA, 5}, {OnlineRewardType::Token, 1}},
       1},
  };

  ui::Text* status = DC::CreateText(*window, "", 44);
  status->gameObject().SetName("Status");
  status->rectTransform().SetAnchors(Vec2(0, 0), Vec2(1, 0));
  status->rectTransform().SetSizeDelta(Vec2(-120, 70));
  status->rectTransform().SetAnchoredPosition(Vec2(0, 200));
  status->wrap = false;
  status->resizeTextForBestFit = true;
  status->resizeTextMinSize = 24;
  status->resizeTextMaxSize = 44;
  popup->statusText = status;

  // The button callbacks hold a handle, not a pointer, and test it, so a click that arrives after
  // the popup is gone does nothing.
  engine::Handle<Popup> self = popup;
  ui::Button* collect = MenuWidgets::WideButton(*window, "CollectButton", "ID_PREMIUM_COLLECT", P::positive,
                                                Vec2(420, 124));
  popup->collectText = collect->gameObject().GetComponentInChildren<ui::Text>();
  auto* collectRect = ui::RectTransform::Of(collect->gameObject());
  collectRect->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  collectRect->SetAnchoredPosition(Vec2(0, 96));
  engine::Forever(collect->onClick().Add([self] {
    if (self) self->Close();
  }));
  MenuWidgets::CloseButton(*window, [self] {
    if (self) self->Close();
  });
  return &root->gameObject();
}

}  // namespace

void PremiumPopupController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildPremiumPopup); }

// The pointer leads into rewardPool, so it holds only until the pool is changed.
const PremiumRewardPack* PremiumPopupController::GetRandomRewards() const {
  // Always the first pack; the weights are kept for a layout that draws.
  return rewardPool.empty() ? nullptr : &rewardPool.front();
}

// The due moment itself already counts as due. Without a profile the answer is no.
bool PremiumPopupController::IsGiftDue() const {
  Profile* profile = Profile::Instance();
  return profile && TimeManager::Now() >= profile->GetPlayerData().premiumMembershipRewardDate;
}

// The flag is cleared before Open may set it: the same popup object can be opened again, and a
// grant from an earlier opening would otherwise still show as a new one.
void PremiumPopupController::OnOpened(const GuiMessages& messages) {
  VrelGuiPopup::OnOpened(messages);
  grantedNow_ = false;
  Open();
}

void PremiumPopupController::Open() {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  if (IsGiftDue()) {
    // The cards of an earlier day make way for today's.
    for (auto& object : rewards) {
      if (object) object->SetActive(false);
    }
    // Open only adds to the lists, so their size now marks where today's cards begin: with five
    // old cards, first is 5 and the loop below grants cards 5 to 9.
    const std::size_t first = instantiatedRewards.size();
    if (const PremiumRewardPack* pack = GetRandomRewards(); pack && sampleItem && rewardsParent) {
      for (const PremiumReward& reward : pack->rewards) {
        OnlineRewardItem* card = sampleItem(*rewardsParent);
        card->InitalizeReward(reward.item, reward.amount);
        card->gameObject().SetActive(true);
        instantiatedRewards.emplace_back(card);
        rewards.emplace_back(&card->gameObject());
      }
    }
    // Only the cards just made are granted, and the next gift's day is set
    // with them in the same save.
    for (std::size_t i = first; i < instantiatedRewards.size(); ++i) {
      if (instantiatedRewards[i]) instantiatedRewards[i]->GrantReward();
    }
    // Counted from now, not from the old due time: missed days do not pile up, and a gift taken at
    // 15:00 is due again at 15:00 the next day.
    profile->GetPlayerData().premiumMembershipRewardDate = TimeManager::Now() + kDay;
    grantedNow_ = true;
    profile->Save(false);
  } else if (instantiatedRewards.empty()) {
    // Not today: the cards show what tomorrow brings.
    if (const PremiumRewardPack* pack = GetRandomRewards(); pack && sampleItem && rewardsParent) {
      for (const PremiumReward& reward : pack->rewards) {
        OnlineRewardItem* card = sampleItem(*rewardsParent);
        card->InitalizeReward(reward.item, reward.amount);
        instantiatedRewards.emplace_back(card);
        rewards.emplace_back(&card->gameObject());
      }
    }
  }
  ShowStatus();
}

void PremiumPopupController::ShowStatus() {
  if (!statusText) return;
  Profile* profile = Profile::Instance();
  if (grantedNow_ || !profile) {
    statusText->SetText(LocalizedLabel::Text("ID_PREMIUM_CLAIMED"));
  } else {
    const TimeManager::Ticks left = profile->GetPlayerData().premiumMembershipRewardDate - TimeManager::Now();
    statusText->SetText(LocalizedLabel::Text("ID_PREMIUM_WAIT") + " " + MenuWidgets::Countdown(left));
  }
  LocalizationManager* localization = LocalizationManager::Instance();
  statusText->bold = localization && localization->IsChinese();
  // Waiting, the cards show faded: they are tomorrow's.
  if (rewardsParent) {
    if (auto* group = rewardsParent->gameObject().GetComponent<engine::ui::CanvasGroup>()) {
      group->alpha = grantedNow_ ? 1.0f : 0.55f;
    }
  }
  if (collectText) {
    if (auto* label = collectText->gameObject().GetComponent<LocalizedLabel>()) {
      const char* key = grantedNow_ ? "ID_PREMIUM_COLLECT" : "ID_OK";
      // While waiting this runs on each frame, so the label is refreshed only when its key
      // changes.
      if (label->key != key) {
        label->key = key;
        label->Refresh();
      }
    }
  }
}

// Keeps the countdown moving. Only the display changes here: a gift that comes due while the popup
// stands open is granted by the next call of Open.
void PremiumPopupController::Update() {
  if (!grantedNow_) ShowStatus();
}

void PremiumPopupController::Close() {
  Profile* profile = Profile::Instance();
  // Open has saved the grant already; passing the flag here leaves the cloud copy for the closing
  // of a visit that gave something.
  if (profile) profile->Save(grantedNow_);
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->ClosePopup(kId);
}

}  // namespace game
