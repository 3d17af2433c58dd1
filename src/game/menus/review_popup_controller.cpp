/*
 * Builds the popup that asks for a star score and handles its answers. The builder gives the
 * window, the star row and the buttons one place for landscape and one for portrait, and fills the
 * controller's star and rate button handles. A tap on a star goes to SetStar, which keeps the
 * score and unlocks the rate button. Rate and DontAskAgain then record the answer in the profile
 * through Suppress and close the popup, except after a score that goes to the store, when
 * OnApplicationPause closes it on the player's return.
 */
#include "game/menus/review_popup_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/fit_to_parent.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/menus/aspect_switch.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_widgets.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/services/game_box.h"
#include "game/services/more_games_data_downloader.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Color;
using engine::Vec2;

// Wide on a landscape screen; on a portrait one narrower and taller, with the
// buttons one above the other, so that it fills the width at a larger scale.
constexpr Vec2 kWindow(1240, 780);
constexpr Vec2 kPortraitWindow(900, 1180);
constexpr Vec2 kButton(480, 130);
constexpr Vec2 kPortraitButton(680, 150);
constexpr float kStarSize = 150;
constexpr float kStarStep = 172;

void Switch(ui::RectTransform& rect, AspectSwitch::Place landscape, AspectSwitch::Place portrait) {
  auto* place = rect.gameObject().AddComponent<AspectSwitch>();
  place->landscape = landscape;
  place->portrait = portrait;
}
constexpr Color kRibbon = Color::FromHex(0xF5A623);

engine::GameObject* BuildReviewPopup() {
  using Popup = ReviewPopupController;
  ui::RectTransform* root = ScreenTemplate::PopupRoot(Popup::kId, Popup::kLayer, "Window");
  auto* popup = root->gameObject().AddComponent<Popup>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);
  ui::RectTransform* window = MenuWidgets::Window(*root, kWindow, "ID_REVIEW_TITLE", kRibbon);
  Switch(*window, {Vec2(0.5f), Vec2(0, -30), kWindow}, {Vec2(0.5f), Vec2(0, -30), kPortraitWindow});
  window->gameObject().AddComponent<FitToParent>()->margin = Vec2(24, 70);
  engine::Handle<Popup> self(popup);

  ui::Text* question = MenuWidgets::Label(*window, "ID_REVIEW_QUESTION", 46, P::text);
  question->wrap = true;
  question->resizeTextMinSize = 26;
  question->resizeTextMaxSize = 46;
  ui::RectTransform& text = question->rectTransform();
  text.SetAnchors(Vec2(0, 1), Vec2(1, 1));
  text.SetPivot(Vec2(0.5f, 1));
  // The anchors span the full top edge, so -140 means the window's width less 140: 1100 in
  // landscape and 760 in portrait.
  text.SetSizeDelta(Vec2(-140, 170));
  text.SetAnchoredPosition(Vec2(0, -110));

  ui::RectTransform* stars = ui::RectTransform::Create("Stars", window);
  stars->SetSizeDelta(Vec2(kStarStep * Popup::kStars, kStarSize));
  Switch(*stars, {Vec2(0.5f), Vec2(0, 20)}, {Vec2(0.5f), Vec2(0, 60)});
  for (int i = 1; i <= Popup::kStars; ++i) {
    ui::RectTransform* slot = ui::RectTransform::Create("Star" + std::to_string(i), stars);
    slot->SetSizeDelta(Vec2(kStarSize));
    // Centres the row: star 1 is at (1 - 3) * 172 = -344 and star 5 at 344. The row is 860 wide,
    // which still fits the portrait window's 900.
    slot->SetAnchoredPosition(Vec2((static_cast<float>(i) - (Popup::kStars + 1) * 0.5f) * kStarStep, 0));
    ui::Image* dent = MenuArt::Star(*slot, kStarSize, false);
    // The dent is the button's target graphic, so it has to take touches.
    dent->raycastTarget = true;
    auto* button = slot->gameObject().AddComponent<ui::Button>();
    button->targetGraphic = dent;
    slot->gameObject().AddComponent<GuiButton>();
    engine::Forever(button->onClick().Add([self, i] {
      if (self) self->SetStar(i);
    }));
    ui::Image* gold = MenuArt::Star(*slot, kStarSize, true);
    gold->gameObject().SetActive(false);
    // Added in order, so star i is at index i - 1; SetStar relies on this.
    popup->checkedStars.emplace_back(&gold->gameObject());
  }

  ui::Button* rate =
      MenuWidgets::WideButton(*window, "RateButton", "ID_REVIEW_RATE", P::positive, kButton, MenuIcons::Icon::Star);
  // In landscape the two buttons stand side by side, 60 apart. In portrait this one goes above the
  // other, at 250 against 70, which leaves 30 between buttons 150 high.
  Switch(*ui::RectTransform::Of(rate->gameObject()), {Vec2(0.5f, 0), Vec2(-270, 70), kButton},
         {Vec2(0.5f, 0), Vec2(0, 250), kPortraitButton});
  MenuLayout::Bind(rate, self, &Popup::Rate);
  // No star is chosen at the start, so the button stays locked until SetStar opens it.
  rate->SetInteractable(false);
  popup->rateButton = rate;
  ui::Button* never = MenuWidgets::WideButton(*window, "DontAskAgainButton", "ID_REVIEW_NEVER", P::disabled, kButton);
  Switch(*ui::RectTransform::Of(never->gameObject()), {Vec2(0.5f, 0), Vec2(270, 70), kButton},
         {Vec2(0.5f, 0), Vec2(0, 70), kPortraitButton});
  MenuLayout::Bind(never, self, &Popup::DontAskAgain);
  return &root->gameObject();
}

}  // namespace

void ReviewPopupController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildReviewPopup); }

std::string ReviewPopupController::StorePage() {
  return std::string("market://details?id=") + MoreGamesDataDownloader::kAppId;
}

void ReviewPopupController::SetStar(int index) {
  if (index < 1 || index > static_cast<int>(checkedStars.size())) return;
  if (rateButton) rateButton->SetInteractable(true);
  starCount = index;
  for (std::size_t i = 0; i < checkedStars.size(); ++i) {
    // A score of 3 lights indexes 0 to 2 and turns off 3 and 4, so choosing fewer stars afterwards
    // also works.
    if (checkedStars[i]) checkedStars[i]->SetActive(static_cast<int>(i) < index);
  }
}

void ReviewPopupController::Rate() {
  if (starCount >= 1 && starCount < kStoreScore) {
    engine::Log::Info("Feedback");
    Suppress();
    Close();
  } else if (starCount >= kStoreScore && starCount <= kStars) {
    // Recorded before the link opens, so the answer counts even if the player never comes back.
    // There is no Close in this branch.
    Suppress();
    engine::Log::Info("Open storepage");
    // The store's own link form, opened as the store's web page here.
    GameBox::OpenLink(StorePage());
  }
}

void ReviewPopupController::DontAskAgain() {
  Suppress();
  Close();
}

void ReviewPopupController::OnApplicationPause(bool paused) {
  // The call made on leaving is ignored, and a popup that is not on screen is left alone.
  if (!paused && gameObject().activeInHierarchy()) Close();
}

void ReviewPopupController::Suppress() {
  Profile* profile = Profile::Instance();
  // Without a profile the answer is not recorded, but the callers still go on to close the popup
  // or open the store.
  if (!profile) return;
  profile->GetPlayerData().rateItSupressed = true;
  profile->Save(false);
}

void ReviewPopupController::Close() {
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->ClosePopup(kId);
}

}  // namespace game
