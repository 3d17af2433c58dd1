/*
 * Builds the reward popup with a set of picture groups and switches on the one that fits the
 * reward. The groups share one place in the window and start inactive; the "type" value of the
 * opening message decides which one OnOpened shows. A recipe reward also goes through ShowRecipes,
 * which puts blob figures on the slots the builder made and writes their names below. The button
 * at the bottom calls ClosePopup, which sets a flag in the player's data before it closes the
 * popup.
 */
#include "game/menus/reward_popup_panel.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/fit_to_parent.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_player.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

constexpr float kBlobSize = 260;

// The groups get the same rect and lie on top of each other, so the popup is readable only with a
// single one active.
ui::RectTransform* Group(ui::RectTransform& parent, const char* name) {
  ui::RectTransform* group = ui::RectTransform::Create(name, &parent);
  group->SetSizeDelta(Vec2(900, 360));
  group->SetAnchoredPosition(Vec2(0, 20));
  return group;
}

void Vial(ui::RectTransform& parent, Color liquid, Vec2 at) {
  ui::RectTransform* vial = ui::RectTransform::Create("Vial", &parent);
  vial->SetSizeDelta(Vec2(110, 200));
  vial->SetAnchoredPosition(at);
  auto rounded = engine::Sprites::Get("shapes/rounded");
  // Sliced drawing keeps the corners of the rounded sprite in shape while the parts are stretched
  // to different sizes.
  auto sliced = [](ui::Image* image) { image->type = ui::Image::Type::Sliced; };
  MenuArt::Picture(*vial, "Shadow", MenuPictograms::SoftShadow(), Vec2(120, 30), Color(0.1f, 0.1f, 0.2f, 0.3f), Vec2(0, -96));
  sliced(MenuArt::Picture(*vial, "Glass", rounded, Vec2(96, 168), Color(0.55f, 0.7f, 0.8f), Vec2(0, -12)));
  sliced(MenuArt::Picture(*vial, "Inside", rounded, Vec2(86, 158), Color(0.9f, 0.97f, 1.0f), Vec2(0, -12)));
  sliced(MenuArt::Picture(*vial, "Liquid", rounded, Vec2(80, 104), liquid, Vec2(0, -40)));
  // A lighter strip on the liquid's top edge: the liquid reaches up to -40 + 52 = 12 and the strip
  // covers 3 to 17. The parts are created from back to front, so it has to come after the liquid.
  sliced(MenuArt::Picture(*vial, "Surface", rounded, Vec2(80, 14), Color::Lerp(liquid, Color(1, 1, 1), 0.4f),
                          Vec2(0, 10)));
  sliced(MenuArt::Picture(*vial, "Shine", rounded, Vec2(14, 110), Color(1, 1, 1, 0.55f), Vec2(-24, -4)));
  sliced(MenuArt::Picture(*vial, "Cork", rounded, Vec2(70, 40), Color::FromHex(0xA8784F), Vec2(0, 82)));
}

engine::GameObject* BuildRewardPopup() {
  ui::RectTransform* root = ScreenTemplate::PopupRoot(RewardPopupPanel::kId, RewardPopupPanel::kLayer, "Window");
  auto* popup = root->gameObject().AddComponent<RewardPopupPanel>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);
  ui::RectTransform* window = ui::RectTransform::Create("Window", root);
  window->SetSizeDelta(Vec2(1160, 760));
  window->gameObject().AddComponent<FitToParent>()->margin = Vec2(30);
  DC::CreatePanel(*window, Vec2(1160, 760))->rectTransform().StretchToParent();
  ui::RectTransform* banner = ui::RectTransform::Create("Header", window);
  MenuArt::Place(*banner, Vec2(0.5f, 1), Vec2(0, 50), Vec2(720, 120));
  MenuArt::Banner(*banner, "ID_REWARD_TITLE", Vec2(720, 120))->SetColor(P::text);
  MenuArt::Picture(*window, "Shine", MenuPictograms::Glow(), Vec2(760, 520), Color(1.0f, 0.88f, 0.45f, 0.55f), Vec2(0, 40));

  ui::RectTransform* coins = Group(*window, "Coins");
  // The largest coin comes last so that it lies over the two at the sides.
  for (auto [x, y, s] : {std::tuple{-90.f, -30.f, 150.f}, std::tuple{90.f, -30.f, 150.f}, std::tuple{0.f, 50.f, 180.f}}) {
    MenuArt::Coin(*coins, s)->SetAnchoredPosition(Vec2(x, y));
  }
  popup->coinImage = &coins->gameObject();
  ui::RectTransform* single = Group(*window, "Coin");
  MenuArt::Coin(*single, 230);
  popup->coin1 = &single->gameObject();
  ui::RectTransform* token = Group(*window, "ReviveToken");
  MenuArt::Picture(*token, "Disc", engine::Sprites::Get("shapes/circle"), Vec2(240), Color::FromHex(0xB8324A));
  MenuArt::Picture(*token, "Face", engine::Sprites::Get("shapes/circle"), Vec2(220), Color::FromHex(0xF0485A), Vec2(0, 4));
  MenuArt::Icon(*token, MenuIcon::Heart, Vec2(150), P::lightText, Vec2(0, 4));
  MenuArt::Picture(*token, "Shine", engine::Sprites::Get("shapes/circle"), Vec2(90, 36), Color(1, 1, 1, 0.5f),
                   Vec2(-36, 66));
  popup->reviveImage = &token->gameObject();
  ui::RectTransform* twice = Group(*window, "Double");
  MenuArt::Coin(*twice, 200)->SetAnchoredPosition(Vec2(-100, 0));
  MenuArt::Title(*twice, "x2", 150, Vec2(300, 200));
  // Title takes no position, so its text is found by object name and moved right, to stand beside
  // the coin at -100.
  if (auto* x2 = twice->transform().Find("Title")) ui::RectTransform::Of(x2->gameObject())->SetAnchoredPosition(Vec2(130, 0));
  popup->doubleImage = &twice->gameObject();
  ui::RectTransform* vials = Group(*window, "AllVials");
  const unsigned liquids[] = {0x5CCB4E, 0x3FA4F0, 0x2E2B3A, 0xF0485A, 0xF6F4F8};
  // The vials stand at -300, -150, 0, 150 and 300, so the row with its 110 wide vials fits the
  // group's 900.
  for (int i = 0; i < 5; ++i) Vial(*vials, Color::FromHex(liquids[i]), Vec2((i - 2) * 150.0f, 0));
  popup->allVial = &vials->gameObject();
  ui::RectTransform* recipes = Group(*window, "Recipes");
  for (int i = 0; i < 3; ++i) {
    ui::RectTransform* slot = ui::RectTransform::Create("Slot", recipes);
    slot->SetSizeDelta(Vec2(kBlobSize));
    slot->SetAnchoredPosition(Vec2((i - 1) * 320.0f, 40));
    // One index ties a slot to its name here and to its figure in ShowRecipes. The columns are at
    // -320, 0 and 320, and each name lies under its slot, whose lower edge is at 40 - 130 = -90.
    popup->characterPositioner[static_cast<std::size_t>(i)] = slot;
    ui::Text* name = DC::CreateText(*recipes, "", 44, P::text);
    name->bold = true;
    name->wrap = false;
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 24;
    name->resizeTextMaxSize = 44;
    name->rectTransform().SetSizeDelta(Vec2(300, 70));
    name->rectTransform().SetAnchoredPosition(Vec2((i - 1) * 320.0f, -140));
    popup->blobName[static_cast<std::size_t>(i)] = name;
  }
  popup->recipe = &recipes->gameObject();
  // These handles must be filled by now, as they are used without a test. A popup first opened
  // without a type shows none of the groups.
  for (const auto& group : {popup->coinImage, popup->coin1, popup->reviveImage, popup->doubleImage, popup->allVial,
                            popup->recipe}) {
    group->SetActive(false);
  }

  ui::Button* close = MenuArt::IconButton(*window, "CloseButton", MenuIcon::Check, P::positive, Vec2(420, 140),
                                          "ID_REWARD_OK");
  MenuArt::Place(*ui::RectTransform::Of(close->gameObject()), Vec2(0.5f, 0), Vec2(0, 44), Vec2(420, 140));
  MenuLayout::Bind(close, engine::Handle<RewardPopupPanel>(popup), &RewardPopupPanel::ClosePopup);
  return &root->gameObject();
}

}  // namespace

void RewardPopupPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildRewardPopup); }

// Null is allowed on both sides, so a handle whose object is gone can be passed straight in.
// Hiding comes second: an object named in both places ends up hidden.
void RewardPopupPanel::Show(engine::GameObject* shown, std::initializer_list<engine::GameObject*> hidden) {
  if (shown) shown->SetActive(true);
  for (engine::GameObject* object : hidden) {
    if (object) object->SetActive(false);
  }
}

void RewardPopupPanel::OnOpened(const GuiMessages& messages) {
  VrelGuiPopup::OnOpened(messages);
  // Both a missing message and a message without "type" end in an empty optional, and the groups
  // then stay as they were.
  auto type = messages ? messages->Get<int>("type") : std::nullopt;
  if (!type) return;
  switch (*type) {
    case static_cast<int>(RewardType::coin):
      return Show(coinImage.Get(), {doubleImage.Get(), reviveImage.Get(), allVial.Get(), recipe.Get(), coin1.Get()});
    case static_cast<int>(RewardType::tokken):
      return Show(reviveImage.Get(), {coinImage.Get(), doubleImage.Get(), recipe.Get(), allVial.Get(), coin1.Get()});
    case static_cast<int>(RewardType::allVial):
      return Show(allVial.Get(), {coinImage.Get(), doubleImage.Get(), reviveImage.Get(), recipe.Get(), coin1.Get()});
    case static_cast<int>(RewardType::recipe):
      Show(recipe.Get(), {coinImage.Get(), doubleImage.Get(), reviveImage.Get(), coin1.Get(), allVial.Get()});
      // Without "ids" an empty list is passed, which still clears the figures and names of an
      // earlier opening.
      return ShowRecipes(messages->Get<std::vector<int>>("ids").value_or(std::vector<int>{}));
    case static_cast<int>(RewardType::coin1):
      return Show(coin1.Get(), {coinImage.Get(), doubleImage.Get(), reviveImage.Get(), allVial.Get(), recipe.Get()});
    // These values change no group; what was active before stays active.
    case 0:
    case static_cast<int>(RewardType::vial):
    case static_cast<int>(RewardType::gate):
      return;
    default:
      return Show(doubleImage.Get(), {coinImage.Get(), reviveImage.Get(), allVial.Get(), recipe.Get()});
  }
}

void RewardPopupPanel::ShowRecipes(const std::vector<int>& ids) {
  for (auto& figure : blob) {
    if (figure) {
      // Taken off its slot before it is destroyed, so the slot is free for a new figure at once.
      // The handle is reset in either case.
      figure->transform().SetParent(nullptr);
      engine::Destroy(&figure->gameObject());
    }
    figure.Reset();
  }
  for (auto& name : blobName) {
    if (name) name->SetText("");
  }
  ConfigDatabase* config = ConfigDatabase::Instance();
  for (std::size_t i = 0; i < ids.size() && i < blob.size(); ++i) {
    const int id = ids[i];
    // A slot is skipped, not closed up, when its id is -1 or outside the recipe list. With ids {4,
    // -1, 7} and a list long enough, the first and third slots get figures and the middle one
    // stays empty, with its name already cleared above.
    if (id == -1 || !config || id < 0 || id >= static_cast<int>(config->mRepices.size()) || !characterPositioner[i]) {
      continue;
    }
    const Recipe& shown = config->mRepices[static_cast<std::size_t>(id)];
    MenuBlobFigure* figure = MenuBlobFigure::Create(*characterPositioner[i], shown, kBlobSize * kBlobScale);
    figure->ChangeState(MenuBlobMood::Happy);
    blob[i] = figure;
    if (blobName[i]) blobName[i]->SetText(MenuArt::Text(shown.LocalizedNameKey()));
  }
}

void RewardPopupPanel::ClosePopup() {
  // The flag is set before the popup closes. Without player data it is skipped, and the popup
  // still closes.
  if (PlayerData* data = menu_player::Data()) data->returnedFromShop = true;
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->ClosePopup(kId);
}

}  // namespace game
