/*
 * Shows one page of shop cards under a row of counters while the game's time stands still. Open
 * packs the page number and an optional liquid list into a value table and hands it to the panel
 * manager; OnOpened reads that table, stops time, stores the info, shows the page and subscribes
 * to coin changes. OnWillClosed hides the pages, drops the subscription and gives the time scale
 * back. The pair frozeTime_ and foundTimeScale_ carries the time state between these calls, so
 * opening and closing must stay matched.
 */
#include "game/menus/shop_popup_panel.h"

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/menus/localized_label.h"
#include "game/menus/shop_item.h"
#include "game/menus/shop_popup_layout.h"
#include "game/player/profile.h"
#include "game/services/analytics_manager.h"

namespace game {
namespace {

// The profile names a page by a plain int, which ConnectProfile casts straight to the enum. If
// either side is renumbered the build stops here, rather than a purchase opening another page.
static_assert(Profile::kShopCoinPage == static_cast<int>(ShopPopupType::coin));
static_assert(Profile::kShopLiquidPage == static_cast<int>(ShopPopupType::vialPopup));

const char* TitleKeyOf(ShopPopupType page) {
  switch (page) {
    case ShopPopupType::coin: return "ID_SHOP_TITLE_COINS";
    case ShopPopupType::recipe: return "ID_SHOP_TITLE_RECIPE";
    case ShopPopupType::gate: return "ID_SHOP_TITLE_GATE";
    case ShopPopupType::reviveTokken: return "ID_SHOP_TITLE_TOKENS";
    case ShopPopupType::vialPopup: return "ID_SHOP_TITLE_LIQUIDS";
    default: return "ID_SHOP_TITLE";
  }
}

// Switches the text's parent, so whatever shares that parent with the number is shown or hidden
// with it. A text without a parent rect is left as it is.
void ShowText(engine::ui::Text* text, bool shown) {
  if (!text) return;
  if (engine::ui::RectTransform* parent = text->rectTransform().parentRect()) parent->gameObject().SetActive(shown);
}

// A list is tried before an int. When neither fits, the result is the empty variant, which the
// caller still stores, so a malformed "info" wipes the value of the opening before.
ShopPopupPanel::AdditionalInfo InfoOf(const ValueTable& messages) {
  if (auto liquids = messages.Get<std::vector<int>>(ShopPopupPanel::kInfoEntry)) return *liquids;
  if (auto index = messages.Get<int>(ShopPopupPanel::kInfoEntry)) return *index;
  engine::Log::Warning("Shop Popup: \"info\" is neither an index nor a list of liquids; nothing kept");
  return {};
}

}  // namespace

void ShopPopupPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, ShopPopupLayout::Build); }

void ShopPopupPanel::ConnectProfile(Profile& profile) {
  profile.openShopPopup = [](int page, std::vector<int> liquids) {
    Open(static_cast<ShopPopupType>(page), std::move(liquids));
  };
}

void ShopPopupPanel::Open(ShopPopupType page, std::vector<int> liquids) {
  GuiPanelManager* manager = GuiPanelManager::Instance();
  if (!manager) return;
  // An open shop closes first; the request waits for its close.
  manager->ClosePopup(kId);
  ValueTable values{{kTypeEntry, static_cast<int>(page)}};
  // An empty list is left out of the table, so OnOpened finds no "info" entry and neither replaces
  // the stored value nor runs the handlers.
  if (!liquids.empty()) values.Set(kInfoEntry, std::move(liquids));
  manager->OpenPopup(kId, std::move(values));
}

ShopPopupPanel* ShopPopupPanel::Instance() {
  return engine::FindSingleton<ShopPopupPanel>(engine::SingletonSearch::All);
}

// The value is stored before the event is raised, so a handler that calls InfoLiquids or InfoIndex
// reads the new one.
void ShopPopupPanel::SetAdditionalInfo(AdditionalInfo info) {
  additionalInfo_ = std::move(info);
  if (!additionalFunctions_.IsEmpty()) additionalFunctions_.Raise();
}

std::vector<int> ShopPopupPanel::InfoLiquids() const {
  if (const auto* liquids = std::get_if<std::vector<int>>(&additionalInfo_)) return *liquids;
  return {};
}

std::optional<int> ShopPopupPanel::InfoIndex() const {
  if (const int* index = std::get_if<int>(&additionalInfo_)) return *index;
  return std::nullopt;
}

void ShopPopupPanel::RunAndClearAdditionalFunctions() {
  if (!additionalFunctions_.IsEmpty()) additionalFunctions_.Raise();
  additionalFunctions_.Clear();
}

void ShopPopupPanel::OnOpened(const GuiMessages& messages) {
  VrelGuiPopup::OnOpened(messages);
  // Asked again while open, it keeps the time scale it found the first time.
  if (!frozeTime_) {
    // Must be read before time is stopped below. Read afterwards, or on a second opening, it would
    // be 0 and closing would leave the game standing still.
    foundTimeScale_ = engine::Time::timeScale();
    frozeTime_ = true;
  }
  Profile* profile = Profile::Instance();
  if (profile) profile->TimeScaler(0);
  else engine::Time::SetTimeScale(0);

  // Stored before ShowPage activates the page, so a card that reads the info as it wakes gets this
  // opening's value.
  if (messages && messages->Has(kInfoEntry)) SetAdditionalInfo(InfoOf(*messages));
  auto type = messages ? messages->Get<int>(kTypeEntry) : std::nullopt;
  if (!type) engine::Log::Error("Shop Popup opened without a \"type\"; showing the coin page");
  ShowPage(static_cast<ShopPopupType>(type.value_or(0)), messages);
  AnalyticsManager::LogEvent("iap-shop-visited");

  // Only coin changes are listened to, but each one rewrites all three counters. The connection is
  // kept so that OnWillClosed can end it.
  if (profile) coinChanged_ = profile->GetPlayerData().OnCoinChanged().Add(this, &ShopPopupPanel::UpdateHeaderText);
  UpdateHeaderText();
}

// Chooses the counters and the page object for a page, then sets the title. A page without cards,
// such as 6, leaves the header and the active page alone and gets the general title.
void ShopPopupPanel::ShowPage(ShopPopupType page, const GuiMessages& messages) {
  engine::GameObject* shown = nullptr;
  switch (page) {
    case ShopPopupType::coin:
      SetupHeader(true, true, false);
      shown = coinObject.Get();
      break;
    case ShopPopupType::recipe:
      SetupHeader(true, true, true);
      if (recipeItem) {
        // The price belongs to this opening, not to the card, so an opening without one resets it
        // to 0. Card and label are written together to keep them equal.
        recipeItem->price = messages ? messages->Get<int>(kPriceEntry).value_or(0) : 0;
        if (recipeItem->priceText) recipeItem->priceText->SetText(std::to_string(recipeItem->price));
      }
      shown = recipeObject.Get();
      break;
    case ShopPopupType::gate:
      SetupHeader(true, false, false);
      shown = gateObject.Get();
      break;
    case ShopPopupType::reviveTokken:
      SetupHeader(true, true, false);
      shown = tokenObject.Get();
      break;
    case ShopPopupType::vialPopup:
      SetupHeader(true, true, false);
      shown = liquidObject.Get();
      break;
    default:
      // The glass and single-vial pages have no cards of their own.
      engine::Log::Warning("Shop Popup: page ", static_cast<int>(page), " has no cards");
      break;
  }
  if (shown) {
    // The loop variable hides the parameter of the same name until the loop ends; the title below
    // uses the parameter again. The page to show is skipped, so one that is already active is not
    // switched off and on.
    for (engine::GameObject* page : {liquidObject.Get(), coinObject.Get(), tokenObject.Get(), gateObject.Get(),
                                     recipeObject.Get()}) {
      if (page && page != shown) page->SetActive(false);
    }
    shown->SetActive(true);
  }
  if (titleText) {
    const char* key = TitleKeyOf(page);
    if (auto* label = titleText->gameObject().GetComponent<LocalizedLabel>()) {
      // The key is replaced before Refresh so that the label looks up the new text. A title
      // without a LocalizedLabel keeps its text.
      label->key = key;
      label->Refresh();
    }
  }
}

void ShopPopupPanel::HideAllPages() {
  for (engine::GameObject* page :
       {liquidObject.Get(), coinObject.Get(), tokenObject.Get(), gateObject.Get(), recipeObject.Get()}) {
    if (page) page->SetActive(false);
  }
}

void ShopPopupPanel::SetupHeader(bool showCoin, bool showToken, bool showSnipet) {
  ShowText(coinText.Get(), showCoin);
  ShowText(reviveTokenText.Get(), showToken);
  ShowText(recipeFragmentText.Get(), showSnipet);
  UpdateHeaderText();
}

void ShopPopupPanel::UpdateHeaderText() {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  const PlayerData& data = profile->GetPlayerData();
  if (coinText) coinText->SetText(std::to_string(data.coin()));
  if (reviveTokenText) reviveTokenText->SetText(std::to_string(data.reviveToken()));
  if (recipeFragmentText) recipeFragmentText->SetText(std::to_string(data.recipeSnippet()));
}

void ShopPopupPanel::ClosePopup() {
  // Set before the close, so code that the closing runs already sees it. Open closes through the
  // manager instead, so moving from one page to another does not set the mark.
  if (Profile* profile = Profile::Instance()) profile->GetPlayerData().returnedFromShop = true;
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->ClosePopup(kId);
}

bool ShopPopupPanel::OnBackButtonPressed() {
  ClosePopup();
  return true;
}

void ShopPopupPanel::KeepGameFrozen() {
  // While runningAnimation is set the time scale is left alone.
  if (frozeTime_ && gameObject().activeInHierarchy() && !runningAnimation) engine::Time::SetTimeScale(0);
}

void ShopPopupPanel::OnWillClosed(const std::string& screenId) {
  VrelGuiPopup::OnWillClosed(screenId);
  // With the pages off, the next ShowPage really activates its page, even when it is the same one
  // again.
  HideAllPages();
  coinChanged_.Disconnect();
  GiveTimeBack();
}

void ShopPopupPanel::GiveTimeBack() {
  if (!frozeTime_) return;
  // Cleared first, so the close and the later destroy restore the scale just once between them. A
  // second restore could overwrite a time scale set in the meantime.
  frozeTime_ = false;
  if (Profile* profile = Profile::Instance()) profile->TimeScaler(foundTimeScale_);
  else engine::Time::SetTimeScale(foundTimeScale_);
}

// Covers a panel that is destroyed without being closed first, which would otherwise leave the
// game at time scale 0.
void ShopPopupPanel::OnDestroy() { GiveTimeBack(); }

}  // namespace game
