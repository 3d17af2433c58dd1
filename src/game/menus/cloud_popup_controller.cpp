/*
 * Builds a popup with two matching columns of figures and carries the player's choice between them
 * back to the player data. RegisterTemplate ties the builder to the popup's id; the builder
 * creates the controller first, then lets Column store the figure texts it makes in the
 * controller's handles. OnOpened relies on that, as it writes the message's figures through those
 * handles and keeps the snapshot. Either button ends in Choose, which resolves the choice, closes
 * the popup and loads the main menu scene.
 */
#include "game/menus/cloud_popup_controller.h"

#include <array>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/fit_to_parent.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_player.h"
#include "game/player/player_data.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

// Points at the controller's own handles, so that Column can fill in the fields of whichever side
// it builds; the controller must stay alive during the call.
struct Side {
  engine::Handle<ui::Text>* stars;
  engine::Handle<ui::Text>* blobs;
  engine::Handle<ui::Text>* coins;
};

ui::Button* Column(ui::RectTransform& window, CloudPopupController& popup, bool cloud, Side side) {
  // Cards 480 wide centred 540 apart leave a gap of 60 between the two columns.
  const float x = cloud ? 270.0f : -270.0f;
  ui::RectTransform* card = ui::RectTransform::Create(cloud ? "Cloud" : "Local", &window);
  card->SetSizeDelta(Vec2(480, 390));
  card->SetAnchoredPosition(Vec2(x, -14));
  ui::Image* back = MenuArt::Picture(*card, "Card", DC::PanelSprite(), Vec2(480, 390),
                                     cloud ? Color(0.88f, 0.95f, 1.0f) : Color(0.93f, 0.98f, 0.9f));
  back->type = ui::Image::Type::Sliced;
  ui::RectTransform* badge = ui::RectTransform::Create("Badge", card);
  badge->SetSizeDelta(Vec2(84));
  badge->SetAnchoredPosition(Vec2(-150, 136));
  // One colour serves both the badge and the choose button below, which ties the button to its
  // card.
  const Color face = cloud ? P::primary : P::positive;
  MenuArt::Picture(*badge, "Rim", engine::Sprites::Get("shapes/circle"), Vec2(84), Color(face.r * 0.7f, face.g * 0.7f, face.b * 0.7f));
  MenuArt::Picture(*badge, "Face", engine::Sprites::Get("shapes/circle"), Vec2(76), face, Vec2(0, 2));
  MenuArt::Icon(*badge, cloud ? MenuIcon::Cloud : MenuIcon::Blob, Vec2(52), P::lightText, Vec2(0, 2));
  ui::Text* title = MenuArt::Label(*card, cloud ? "ID_CLOUD_SIDE_CLOUD" : "ID_CLOUD_SIDE_LOCAL", 44, P::text);
  title->bold = true;
  title->wrap = false;
  title->resizeTextForBestFit = true;
  title->resizeTextMinSize = 24;
  title->resizeTextMaxSize = 44;
  title->rectTransform().SetSizeDelta(Vec2(300, 64));
  title->rectTransform().SetAnchoredPosition(Vec2(30, 136));
  float y = 52;
  for (auto [emblem, text] : {std::pair{MenuArt::Emblem::Star, side.stars}, std::pair{MenuArt::Emblem::Glass, side.blobs},
                              std::pair{MenuArt::Emblem::Coin, side.coins}}) {
    ui::Text* value = MenuArt::Counter(*card, "Figure", emblem, 300);
    // Counter returns the text inside the row, so its parent is what gets moved; the three rows
    // land at y 52, -40 and -132.
    ui::RectTransform::Of(value->transform().parent()->gameObject())->SetAnchoredPosition(Vec2(0, y));
    *text = value;
    y -= 92;
  }
  ui::Button* choose = MenuArt::IconButton(window, cloud ? "UseCloudButton" : "UseLocalButton", MenuIcon::Check,
                                           face, Vec2(440, 130), cloud ? "ID_BUTTON_USE_CLOUD" : "ID_BUTTON_USE_LOCAL");
  ui::RectTransform::Of(choose->gameObject())->SetAnchoredPosition(Vec2(x, -322));
  MenuLayout::Bind(choose, engine::Handle<CloudPopupController>(&popup),
                   cloud ? &CloudPopupController::UseCloud : &CloudPopupController::UseLocal);
  return choose;
}

engine::GameObject* BuildCloudPopup() {
  ui::RectTransform* root = ScreenTemplate::PopupRoot(CloudPopupController::kId, CloudPopupController::kLayer, "Window");
  auto* popup = root->gameObject().AddComponent<CloudPopupController>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.6f);
  ui::RectTransform* window = ui::RectTransform::Create("Window", root);
  window->SetSizeDelta(Vec2(1200, 860));
  window->SetAnchoredPosition(Vec2(0, -20));
  window->gameObject().AddComponent<FitToParent>()->margin = Vec2(24, 50);
  DC::CreatePanel(*window, Vec2(1200, 860))->rectTransform().StretchToParent();
  ui::RectTransform* banner = ui::RectTransform::Create("Header", window);
  MenuArt::Place(*banner, Vec2(0.5f, 1), Vec2(0, 10), Vec2(760, 120));
  MenuArt::Banner(*banner, "ID_CLOUD_TITLE", Vec2(760, 120));
  ui::Text* question = MenuArt::Label(*window, "ID_CLOUD_QUESTION", 40, P::text);
  question->resizeTextForBestFit = true;
  question->resizeTextMinSize = 24;
  question->resizeTextMaxSize = 40;
  MenuArt::Place(question->rectTransform(), Vec2(0.5f, 1), Vec2(0, -122), Vec2(1040, 96));
  // The braces follow the field order of Side: stars, blobs, coins. Swapping two of them would
  // show a figure beside the wrong emblem, since Column pairs emblems with handles by that order.
  Column(*window, *popup, false, {&popup->localStars, &popup->localBlobs, &popup->localCoins});
  Column(*window, *popup, true, {&popup->cloudStars, &popup->cloudBlobs, &popup->cloudCoins});
  return &root->gameObject();
}

// Splits at commas and hands the pieces out in label order: "12,3,450" gives stars 12, blobs 3 and
// coins 450. When the pieces run out, the remaining labels keep their text. An unset label still
// uses up its piece, so later figures do not shift.
void Fill(const std::string& figures, const std::array<engine::Handle<ui::Text>*, 3>& labels) {
  std::stringstream in(figures);
  std::string piece;
  for (engine::Handle<ui::Text>* label : labels) {
    if (!std::getline(in, piece, ',')) return;
    if (*label) (*label)->SetText(piece);
  }
}

}  // namespace

void CloudPopupController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildCloudPopup); }

void CloudPopupController::OnOpened(const GuiMessages& messages) {
  VrelGuiPopup::OnOpened(messages);
  // Without messages the labels and the snapshot stay as they were; with them, each value below is
  // optional by itself.
  if (!messages) return;
  if (auto local = messages->GetString("local")) Fill(*local, {&localStars, &localBlobs, &localCoins});
  if (auto cloud = messages->GetString("cloud")) Fill(*cloud, {&cloudStars, &cloudBlobs, &cloudCoins});
  if (auto snapshot = messages->Get<CloudSaveData>("data")) data = *snapshot;
}

void CloudPopupController::UseCloud() { Choose(true); }

void CloudPopupController::UseLocal() { Choose(false); }

void CloudPopupController::Choose(bool useCloud) {
  // Without player data the choice is not recorded, but the popup still closes and the menu still
  // loads.
  if (PlayerData* player = menu_player::Data()) {
    // The snapshot shown is the one taken.
    if (useCloud) player->cloudPopupstruct.message.data = data;
    player->ResolveCloudChoice(useCloud);
  }
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->ClosePopup(kId);
  if (SoundManager* sounds = SoundManager::Instance()) engine::Destroy(&sounds->gameObject());
  engine::SceneManager::LoadScene("mainMenu");
}

}  // namespace game
