/*
 * Builds the whole shop popup in code: window, title, header counters, five pages of cards and the
 * close button. Build creates the root and its ShopPopupPanel first, then fills each page through
 * Page, Card and Note, and stores the page objects and texts in the panel's fields. Card turns a
 * constant CardInfo record into a ShopItem with its texts, artwork and button, so prices and
 * rewards are changed in the records. Clicks go back to ShopItem::OnBuy or the panel's ClosePopup
 * through handles. The names and child order of the drop row must agree with what ShopItem looks
 * up.
 */
#include "game/menus/shop_popup_layout.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/menus/menu_icons.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/shop_item.h"
#include "game/menus/shop_popup_panel.h"
#include "game/player/profile.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using L = ShopPopupLayout;
using engine::Color;
using engine::Vec2;

// Sizes are chosen together: the token page's three cards need 3 x 430 + 2 x 52 = 1394, which fits
// the 1480 left between the page's side insets.
constexpr Vec2 kWindow(1580, 900);
constexpr Vec2 kCard(430, 580);
constexpr Color kGold = Color::FromHex(0xF7B52C);
constexpr Color kPurple = Color::FromHex(0x9A6CF0);

// What a card shows in its middle.
enum class Art { Coins, Token, Tokens, Drops, AllDrops, Lock, Recipe };

// The fixed description of one card. The records below fill it by position, so a new field or a
// changed order has to be carried through all of them.
struct CardInfo {
  const char* name;
  PriceType priceType;
  RewardType rewardType;
  int price;
  int piece;
  const char* titleKey;
  const char* rewardText;
  Art art;
  Color band;
};

// The amount shown, "+100", is a literal of its own, while the amount granted is L::kFreeCoins; a
// change to one needs the same change to the other. The token pack's "+3" stands in the same
// relation to kTokenPackSize.
const CardInfo kFreeCoinsCard{"FreeCoins",     PriceType::video, RewardType::coin, 0, L::kFreeCoins,
                          "ID_SHOP_ITEM_FREE_COINS", "+100", Art::Coins,  kGold};
const CardInfo kFreeTokenCard{"FreeToken",     PriceType::video, RewardType::tokken, 0, 1,
                          "ID_SHOP_ITEM_FREE_TOKEN", "+1",   Art::Token,  kPurple};
const CardInfo kTokenCard{"Token",             PriceType::coin, RewardType::tokken, L::kTokenPrice, 1,
                      "ID_SHOP_ITEM_TOKEN", "+1",           Art::Token,  kPurple};
const CardInfo kTokenPackCard{"TokenPack",     PriceType::coin, RewardType::tokken, L::kTokenPackPrice, L::kTokenPackSize,
                          "ID_SHOP_ITEM_TOKEN_PACK", "+3",   Art::Tokens, kPurple};
// The price is per liquid; ShopItem multiplies it by the number of liquids the shop lists and
// rewrites the button's text.
const CardInfo kRefillCard{"Refill",           PriceType::coin, RewardType::vial, L::kRefillPricePerLiquid, 0,
                       "ID_SHOP_ITEM_REFILL", "",            Art::Drops,  P::primary};
const CardInfo kFillAllCard{"FillAll",         PriceType::coin, RewardType::allVial, L::kFillAllPrice, 0,
                        "ID_SHOP_ITEM_FILL_ALL", "",         Art::AllDrops, P::primary};
const CardInfo kGateCard{"Gate",               PriceType::coin, RewardType::gate, L::kGatePrice, 0,
                     "ID_SHOP_ITEM_GATE", "",                Art::Lock,   P::accent};
// Both numbers start at 0. Build keeps this card in the panel's recipeItem, so the panel can reach
// it after it is built.
const CardInfo kRecipeCard{"Recipe",           PriceType::dna, RewardType::recipe, 0, 0,
                       "ID_SHOP_ITEM_RECIPE", "",            Art::Recipe, P::positive};

// Makes a one-line text that shrinks to fit its box instead of wrapping, down to half its size: a
// 46-point title may go to 23. This keeps long translations inside the card.
ui::Text* Caption(ui::RectTransform& parent, const char* name, int size, Color color, Vec2 box, Vec2 at) {
  ui::Text* text = DC::CreateText(parent, "", size, color);
  text->gameObject().SetName(name);
  text->rectTransform().SetSizeDelta(box);
  text->rectTransform().SetAnchoredPosition(at);
  text->wrap = false;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = size / 2;
  text->resizeTextMaxSize = size;
  return text;
}

// A row of the five drops; the liquid page's card names it so that it shows
// only the liquids asked for. Black comes first, as the card expects.
void DropRow(ui::RectTransform& parent, const char* name, float size) {
  ui::RectTransform* row = ui::RectTransform::Create(name, &parent);
  row->SetSizeDelta(Vec2(kCard.x - 40, size));
  auto* layout = row->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  // Negative spacing makes the drops overlap by a fifth. At size 96 that is 19.2, so five drops
  // span 5 x 96 - 4 x 19.2 = 403.2, within the 430-wide card.
  layout->spacing = -size * 0.2f;
  layout->childAlignment = ui::TextAnchor::MiddleCenter;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  // This order fixes the child indices that ShopItem::UpdateItem relies on: liquid 3 is child 0,
  // then 1, 2, 4 and 5. Reordering it means changing the table there too. Liquid ids start at 1
  // and colours at 0, hence the minus one.
  for (int liquid : {3, 1, 2, 4, 5}) {
    MenuWidgets::Icon(*row, MenuIcons::Drop(liquid, Profile::kLiquidColors[liquid - 1]), size)
        ->gameObject()
        .SetName("Drop" + std::to_string(liquid));
  }
}

// Draws the artwork on its own stage, centred at height y, so each picture is placed relative to
// the stage and not the card.
void ArtOf(ui::RectTransform& card, Art art, float y) {
  ui::RectTransform* stage = ui::RectTransform::Create("Art", &card);
  stage->SetSizeDelta(Vec2(kCard.x, 230));
  stage->SetAnchoredPosition(Vec2(0, y));
  auto put = [&](MenuIcons::Icon icon, float size, Vec2 at) {
    MenuWidgets::Icon(*stage, MenuIcons::Get(icon), size)->rectTransform().SetAnchoredPosition(at);
  };
  switch (art) {
    case Art::Coins:
      // A small heap: two behind, one in front.
      put(MenuIcons::Icon::Coin, 150, Vec2(-62, -14));
      put(MenuIcons::Icon::Coin, 150, Vec2(62, -14));
      put(MenuIcons::Icon::Coin, 190, Vec2(0, 18));
      break;
    case Art::Token: put(MenuIcons::Icon::Token, 220, Vec2(0)); break;
    case Art::Tokens:
      put(MenuIcons::Icon::Token, 160, Vec2(-66, -16));
      put(MenuIcons::Icon::Token, 160, Vec2(66, -16));
      put(MenuIcons::Icon::Token, 190, Vec2(0, 18));
      break;
    // The Refill card's row carries the name ShopItem searches for, so its drops are switched on
    // and off. The row of the next case has another name and keeps all five showing.
    case Art::Drops: DropRow(*stage, ShopItem::kDropContainer, 96); break;
    case Art::AllDrops: DropRow(*stage, "AllDrops", 96); break;
    case Art::Lock: put(MenuIcons::Icon::Lock, 230, Vec2(0)); break;
    case Art::Recipe: put(MenuIcons::Icon::Recipe, 230, Vec2(0)); break;
  }
}

// Creates the card from back to front: face, band, glow, art, texts, then the button. The ShopItem
// gets its data here, but its title stays empty until OnEnable looks up the key.
ShopItem* Card(ui::RectTransform& page, const CardInfo& info) {
  ui::RectTransform* card = ui::RectTransform::Create(info.name, &page);
  card->SetSizeDelta(kCard);
  DC::CreatePanel(*card, kCard, MenuWidgets::kCardFace)->rectTransform().StretchToParent();
  auto* item = card->gameObject().AddComponent<ShopItem>();
  item->priceType = info.priceType;
  item->rewardType = info.rewardType;
  item->price = info.price;
  item->piece = info.piece;
  item->TitleText = info.titleKey;
  item->RewardText = info.rewardText;

  ui::Image* band = MenuWidgets::Rounded(*card, Vec2(kCard.x - 36, 104), info.band);
  // Anchored to the card's top edge, so the -70 offset is measured from there and not from the
  // centre.
  band->rectTransform().SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  band->rectTransform().SetAnchoredPosition(Vec2(0, -70));
  MenuWidgets::Rounded(band->rectTransform(), Vec2(kCard.x - 64, 34), Color(1, 1, 1, 0.2f))
      ->rectTransform()
      .SetAnchoredPosition(Vec2(0, 24));
  item->titleText = Caption(band->rectTransform(), "Title", 46, P::lightText, Vec2(kCard.x - 80, 90), Vec2(0, 2));

  // A soft glow of the band's colour behind the art, which sits lower on the
  // cards that show no amount.
  const bool hasAmount = *info.rewardText;
  const float artY = hasAmount ? 64 : 16;
  ui::Image* glow = DC::CreateImage(*card, Vec2(290));
  glow->SetSprite(engine::Sprites::Get("shapes/circle"));
  glow->SetColor(info.band.WithAlpha(0.16f));
  glow->rectTransform().SetAnchoredPosition(Vec2(0, artY));
  // The glow is decoration, so it must not catch clicks.
  glow->raycastTarget = false;
  ArtOf(*card, info.art, artY);

  item->piecesText = Caption(*card, "Reward", 64, P::text, Vec2(kCard.x - 60, 76), Vec2(0, -70));
  item->piecesText->bold = true;
  if (!hasAmount) item->piecesText->gameObject().SetActive(false);
  // The allowance left and, while a window runs, its countdown.
  ui::RectTransform* allowance = ui::RectTransform::Create("Allowance", card);
  allowance->SetSizeDelta(Vec2(kCard.x - 40, 48));
  allowance->SetAnchoredPosition(Vec2(0, -128));
  auto* row = allowance->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = 22;
  row->childAlignment = ui::TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  const Color faint = P::text.WithAlpha(0.7f);
  item->limitCounter = Caption(*allowance, "Counter", 38, faint, Vec2(96, 48), Vec2(0));
  item->limitCounter->bold = true;
  item->timer = Caption(*allowance, "Timer", 38, faint, Vec2(180, 48), Vec2(0));
  // Both start hidden; ShopItem::OnEnable shows them on video cards that grant coins or tokens.
  item->limitCounter->gameObject().SetActive(false);
  item->timer->gameObject().SetActive(false);

  engine::Handle<ShopItem> self = item;
  // Free and paid buttons share this one handler, since OnBuy itself branches on the price type.
  // The handle is tested at each click because the button's callback may outlive the card.
  auto bind = [self](ui::Button& button) {
    engine::Forever(button.onClick().Add([self] {
      if (self) self->OnBuy();
    }));
  };
  const Vec2 buttonSize(kCard.x - 70, 112);
  ui::Button* button = nullptr;
  // A card gets either a video button or a buy button, and the other handle stays empty; ShopItem
  // checks for that before using them.
  if (info.priceType == PriceType::video) {
    button = MenuWidgets::WideButton(*card, "VideoButton", "ID_SHOP_FREE", P::accent, buttonSize,
                                     MenuIcons::Icon::Video);
    item->VideoButton = button;
  } else {
    auto icon = info.priceType == PriceType::dna ? MenuIcons::Icon::Dna : MenuIcons::Icon::Coin;
    button = MenuWidgets::WideButton(*card, "BuyButton", "", P::positive, buttonSize, icon);
    item->BuyButton = button;
    // The button is created with an empty label, and that same label becomes the price text. For
    // cards other than vials UpdateItem leaves it alone, so the price written here stays.
    item->priceText = button->gameObject().GetComponentInChildren<ui::Text>();
    item->priceText->SetText(std::to_string(info.price));
  }
  // With centred pivots the button spans -272 to -160 from the card's centre, just under the
  // allowance row, which ends at -152.
  ui::RectTransform::Of(button->gameObject())->SetAnchoredPosition(Vec2(0, -216));
  bind(*button);
  return item;
}

// A card-sized note beside a lone card: why the page opened and what the card
// does.
void Note(ui::RectTransform& page, const char* key, MenuIcons::Icon icon) {
  ui::RectTransform* note = ui::RectTransform::Create("Note", &page);
  note->SetSizeDelta(Vec2(700, 460));
  MenuWidgets::Rounded(*note, Vec2(700, 460), MenuWidgets::kInsetFace)->rectTransform().StretchToParent();
  MenuWidgets::Icon(*note, MenuIcons::Get(icon), 150)->rectTransform().SetAnchoredPosition(Vec2(0, 120));
  ui::Text* text = MenuWidgets::Label(*note, key, 48);
  text->wrap = true;
  text->lineSpacing = 1.15f;
  // The 220 inset keeps the text below the icon: in a note 460 high the text starts 10 above the
  // centre, while the icon's lower edge is at 45.
  text->rectTransform().StretchToParent(40, 40, 40, 220);
}

// Pages fill the same area of the window and so lie on top of each other. The 230 inset clears the
// header, whose lower edge is 205 below the window's top.
ui::RectTransform* Page(ui::RectTransform& window, const char* name) {
  ui::RectTransform* page = ui::RectTransform::Create(name, &window);
  page->StretchToParent(50, 40, 50, 230);
  auto* layout = page->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  layout->spacing = 52;
  layout->childAlignment = ui::TextAnchor::MiddleCenter;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  return page;
}

}  // namespace

// Returns the root with all pages already built. The panel must exist before the pages, because
// each finished page is stored in one of its fields.
engine::GameObject* ShopPopupLayout::Build() {
  ui::RectTransform* root = ScreenTemplate::PopupRoot(ShopPopupPanel::kId, ShopPopupPanel::kLayer, "Window");
  // The shop stops the game's clock; its own animation runs on real time.
  root->gameObject().GetComponent<engine::Animator>()->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  auto* shop = root->gameObject().AddComponent<ShopPopupPanel>();
  ScreenTemplate::Attach(*root, *shop);
  ScreenTemplate::AddBackdrop(*root, 0.55f);

  ui::Text* title = nullptr;
  ui::RectTransform* window = MenuWidgets::Window(*root, kWindow, "ID_SHOP_TITLE", kGold, &title);
  window->SetAnchoredPosition(Vec2(0, -40));
  shop->titleText = title;

  ui::RectTransform* header = ui::RectTransform::Create("Header", window);
  header->SetAnchors(Vec2(0, 1), Vec2(1, 1));
  // The anchors stretch across the window, so the width is a difference: 1580 - 100 = 1480, the
  // same as a page.
  header->SetSizeDelta(Vec2(-100, 110));
  header->SetAnchoredPosition(Vec2(0, -150));
  auto* row = header->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = 70;
  row->childAlignment = ui::TextAnchor::MiddleCenter;
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  shop->coinText = MenuWidgets::CounterPill(*header, "Coins", MenuIcons::Icon::Coin, 330).value;
  shop->reviveTokenText = MenuWidgets::CounterPill(*header, "Tokens", MenuIcons::Icon::Token, 260).value;
  shop->recipeFragmentText = MenuWidgets::CounterPill(*header, "DNA", MenuIcons::Icon::Dna, 260).value;

  ui::RectTransform* coins = Page(*window, "CoinPage");
  Card(*coins, kFreeCoinsCard);
  Card(*coins, kFreeTokenCard);
  shop->coinObject = &coins->gameObject();

  ui::RectTransform* tokens = Page(*window, "TokenPage");
  // A second card from the same record as on the coin page. The two are separate ShopItems, but
  // both count against the one token allowance in the player's data.
  Card(*tokens, kFreeTokenCard);
  Card(*tokens, kTokenCard);
  Card(*tokens, kTokenPackCard);
  shop->tokenObject = &tokens->gameObject();

  ui::RectTransform* liquids = Page(*window, "LiquidPage");
  Card(*liquids, kRefillCard);
  Card(*liquids, kFillAllCard);
  shop->liquidObject = &liquids->gameObject();

  ui::RectTransform* gate = Page(*window, "GatePage");
  Card(*gate, kGateCard);
  Note(*gate, "ID_SHOP_GATE_NOTE", MenuIcons::Icon::Star);
  shop->gateObject = &gate->gameObject();

  ui::RectTransform* recipe = Page(*window, "RecipePage");
  shop->recipeItem = Card(*recipe, kRecipeCard);
  Note(*recipe, "ID_SHOP_RECIPE_NOTE", MenuIcons::Icon::Dna);
  shop->recipeObject = &recipe->gameObject();

  // The close button's callback holds a handle to the panel, so a click after the panel is gone
  // does nothing.
  engine::Handle<ShopPopupPanel> self = shop;
  MenuWidgets::CloseButton(*window, [self] {
    if (self) self->ClosePopup();
  });
  return &root->gameObject();
}

}  // namespace game
