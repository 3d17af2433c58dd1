/*
 * Builds the consent window in code and puts one question at a time to the player. `Build` leaves
 * the window hidden, `SetTexts` fills it, and `ShowPopup` stops game time and keeps the caller's
 * callback. `Answer` undoes this: it hides the window, restores the time scale and hands over the
 * choice. Opening the privacy page leaves the question open.
 */
#include "game/services/gdpr_popup.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/gdpr.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using engine::Vec2;

// Above every screen and popup of the game.
constexpr int kSortingOrder = 500;

ui::Text* Label(ui::Button& button) { return button.gameObject().GetComponentInChildren<ui::Text>(true); }

}  // namespace

GDPR_Popup* GDPR_Popup::Build() {
  ui::Canvas* canvas = DC::CreateCanvas("GDPR Popup", kSortingOrder);
  // The canvas survives scene loads, so an open question, which holds the time scale at 0, is not
  // lost with its scene.
  engine::DontDestroyOnLoad(&canvas->gameObject());
  auto* popup = canvas->gameObject().AddComponent<GDPR_Popup>();
  ui::RectTransform& root = canvas->rectTransform();

  ui::RectTransform* window = ui::RectTransform::Create("Window", &root);
  // Only this child is switched on and off; the canvas object with the popup component stays
  // active.
  window->StretchToParent();
  // The dim catches every touch under the popup.
  DC::CreatePanel(*window, Vec2(1920, 1080), engine::Color(0, 0, 0, 0.6f))->rectTransform().StretchToParent();
  ui::Image* frame = DC::CreatePanel(*window, Vec2(1200, 720));
  ui::RectTransform& box = frame->rectTransform();

  ui::Text* title = DC::CreateText(box, "", 60);
  title->rectTransform().StretchToParent(60, 560, 60, 40);
  title->bold = true;
  ui::Text* description = DC::CreateText(box, "", 40);
  description->rectTransform().StretchToParent(60, 220, 60, 170);
  description->wrap = true;
  // The caller supplies the text, so its length varies; best fit shrinks a long one into the box.
  description->resizeTextForBestFit = true;

  // A fully transparent background leaves just the label visible, so the button looks like a text
  // link.
  ui::Button* link = DC::CreateButton(box, "Privacy Policy", engine::Color(0, 0, 0, 0), Vec2(420, 70));
  link->gameObject().SetName("PrivacyLink");
  ui::RectTransform::Of(link->gameObject())->SetAnchoredPosition(Vec2(0, -170));
  ui::Button* positive = DC::CreateButton(box, "", std::nullopt, Vec2(460, 120));
  positive->gameObject().SetName("PositiveButton");
  // With centred anchors and pivots, the answer buttons reach from -220 to -340, below the link's
  // -135 to -205 and above the frame's lower edge at -360.
  ui::RectTransform::Of(positive->gameObject())->SetAnchoredPosition(Vec2(260, -280));
  ui::Button* negative = DC::CreateButton(box, "", engine::Color(0.55f, 0.55f, 0.6f, 1), Vec2(460, 120));
  negative->gameObject().SetName("NegativeButton");
  ui::RectTransform::Of(negative->gameObject())->SetAnchoredPosition(Vec2(-260, -280));

  // The buttons are the popup's own; each handler checks the popup's handle.
  engine::Handle<GDPR_Popup> self = popup;
  engine::Forever(positive->onClick().Add([self] { if (self) self->PositiveEvent(); }));
  engine::Forever(negative->onClick().Add([self] { if (self) self->NegativeEvent(); }));
  engine::Forever(link->onClick().Add([self] { if (self) self->OpenPrivacyPolicy(); }));

  popup->titleText = title;
  popup->descriptionText = description;
  popup->positiveButtonText = Label(*positive);
  popup->negativeButtonText = Label(*negative);
  popup->window_ = &window->gameObject();
  window->gameObject().SetActive(false);
  return popup;
}

// Touches only the labels, so it works whether the window is open or hidden.
void GDPR_Popup::SetTexts(const std::string& title, const std::string& description, const std::string& positive,
                          const std::string& negative) {
  if (titleText) titleText->SetText(title);
  if (descriptionText) descriptionText->SetText(description);
  if (positiveButtonText) positiveButtonText->SetText(positive);
  if (negativeButtonText) negativeButtonText->SetText(negative);
}

// If the game runs at 1, the first showing saves 1 and sets 0. Saving again while shown would
// record that 0, and `Answer` would then leave the game frozen.
void GDPR_Popup::ShowPopup(std::function<void(bool)> results) {
  // A second showing keeps the time scale that the first one found.
  if (!isShown()) timeScaleBefore_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  // A second showing replaces the callback, so the earlier caller never hears an answer.
  PopupResults = std::move(results);
  if (window_) window_->SetActive(true);
}

bool GDPR_Popup::isShown() const { return window_ && window_->activeSelf(); }

void GDPR_Popup::Answer(bool accepted) {
  // Ignores a press that arrives after the window has closed, so one showing gives at most one
  // answer.
  if (!isShown()) return;
  window_->SetActive(false);
  engine::Time::SetTimeScale(timeScaleBefore_);
  // The callback is taken out before it runs, and the window and time scale are already reset, so
  // it may open the popup again without its new callback being cleared.
  if (auto results = std::exchange(PopupResults, nullptr)) results(accepted);
}

// Without a consent instance the press does nothing.
void GDPR_Popup::OpenPrivacyPolicy() {
  if (GDPR* consent = GDPR::Instance()) consent->OpenPrivacyPolicyLink();
}

}  // namespace game
