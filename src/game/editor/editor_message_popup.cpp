/*
 * Runs one modal box that is reused for each question. Build creates the controls hidden and hands
 * them to the component; Open sets the text, captions and positions, stores the callbacks and
 * activates the object. A click then goes to Close or OnVideo, which hide the box, empty all three
 * callbacks and call the chosen one. Since that call comes last and uses a local copy, a callback
 * may open the same popup again for a follow-up question.
 */
#include "game/editor/editor_message_popup.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/net/reachability.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_sprites.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

ui::RectTransform& RectOf(const engine::Component& control) { return *ui::RectTransform::Of(control.gameObject()); }

constexpr float kButtonRow = -150;
constexpr Vec2 kButtonSize{320, 120};
// Centre to centre of buttons side by side: two with room between, three
// within the window's width.
constexpr float kTwoStep = 380;
// Three buttons 320 wide at this step span 2 * 335 + 320 = 990 of the window's 1040; at kTwoStep
// they would need 1080.
constexpr float kThreeStep = 335;

// The labels follow the language of the moment the question is asked.
void Label(ui::Button* button, const char* key) {
  if (auto* caption = button ? button->gameObject().GetComponentInChildren<ui::Text>(true) : nullptr) {
    caption->SetText(LocalizationManager::Text(key));
  }
}

void Place(ui::Button* button, bool shown, float x) {
  if (!button) return;
  button->gameObject().SetActive(shown);
  RectOf(*button).SetAnchoredPosition(Vec2(x, kButtonRow));
}

}  // namespace

EditorMessagePopup* EditorMessagePopup::Build(ui::RectTransform& parent) {
  ui::RectTransform* root = ui::RectTransform::Create("EditorMessagePopup", &parent);
  root->StretchToParent();
  // Dims the editor and takes every press while the question stands.
  auto* dim = root->gameObject().AddComponent<ui::Image>();
  dim->SetColor(P::text.WithAlpha(0.5f));

  ui::Image* window = DC::CreatePanel(*root, Vec2(1040, 520));
  window->gameObject().SetName("Window");
  ui::Text* text = DC::CreateText(window->rectTransform(), "", 52);
  text->gameObject().SetName("Message");
  text->rectTransform().StretchToParent(70, 190, 70, 60);
  text->wrap = true;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 28;
  text->resizeTextMaxSize = 54;

  ui::Button* yes = DC::CreateButton(window->rectTransform(), LocalizationManager::Text("ID_YES"), P::positive, kButtonSize);
  yes->gameObject().SetName("Positive");
  ui::Button* no = DC::CreateButton(window->rectTransform(), LocalizationManager::Text("ID_NO"), P::primary, kButtonSize);
  no->gameObject().SetName("Negative");
  ui::Button* video =
      DC::CreateButton(window->rectTransform(), LocalizationManager::Text("ID_EDITOR_WATCH"), P::accent, kButtonSize);
  video->gameObject().SetName("Video");
  // The film icon at the left of its caption.
  ui::Image* film = DC::CreateImage(RectOf(*video), Vec2(64));
  film->SetSprite(EditorSprites::IconSprite(EditorSprites::Icon::Video));
  film->SetColor(P::lightText);
  film->raycastTarget = false;
  film->rectTransform().SetAnchoredPosition(Vec2(-104, 0));
  // The icon, 64 wide and centred 104 left of the middle, ends 88 from the edge of the 320-wide
  // button, so an inset of 90 clears it.
  if (auto* caption = video->gameObject().GetComponentInChildren<ui::Text>(true)) {
    caption->rectTransform().StretchToParent(90, 0, 10, 0);
  }

  auto* popup = root->gameObject().AddComponent<EditorMessagePopup>();
  popup->message = text;
  popup->positiveButton = yes;
  popup->negativeButton = no;
  popup->videoButton = video;
  root->gameObject().SetActive(false);
  return popup;
}

// The handles must be filled before this runs: a missing button gets no click handler here.
void EditorMessagePopup::Awake() {
  if (ui::Button* yes = positiveButton.Get()) positiveClick_ = yes->onClick().Add([this] { Close(true); });
  if (ui::Button* no = negativeButton.Get()) negativeClick_ = no->onClick().Add([this] { Close(false); });
  if (ui::Button* film = videoButton.Get()) videoClick_ = film->onClick().Add([this] { OnVideo(); });
}

void EditorMessagePopup::Update() { RefreshVideo(); }

void EditorMessagePopup::RefreshVideo() {
  ui::Button* film = videoButton.Get();
  // Without a stored offer the button keeps the state it had.
  if (!film || !video_) return;
  film->SetInteractable(engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable);
}

void EditorMessagePopup::OnVideo() {
  gameObject().SetActive(false);
  // Watching is neither answer, so the other two callbacks are dropped uncalled.
  OnButtonCallback callback = std::exchange(video_, nullptr);
  positive_ = nullptr;
  negative_ = nullptr;
  if (callback) callback();
}

std::string EditorMessagePopup::text() const {
  const ui::Text* shown = message.Get();
  return shown ? shown->text() : std::string();
}

void EditorMessagePopup::Open(const std::string& shownText, OnButtonCallback positive, OnButtonCallback negative,
                              OnButtonCallback video) {
  if (ui::Text* shown = message.Get()) shown->SetText(shownText);
  const bool question = static_cast<bool>(positive);
  const bool offer = static_cast<bool>(video);
  // The shown buttons side by side, the one that declines at the left; one
  // alone sits in the middle.
  const bool okShown = question || !offer;
  const bool noShown = question || offer;
  // A notice shows OK alone, a question No and Yes, a bare offer Later and Watch, and a question
  // with an offer all three.
  const int count = int{okShown} + int{noShown} + int{offer};
  const float step = count == 3 ? kThreeStep : kTwoStep;
  // Centres the row: two buttons stand at -190 and 190, three at -335, 0 and 335. Hidden ones do
  // not advance x, so they leave no gap.
  float x = -step * static_cast<float>(count - 1) / 2;
  for (auto [button, shown] : {std::pair{negativeButton.Get(), noShown}, std::pair{positiveButton.Get(), okShown},
                               std::pair{videoButton.Get(), offer}}) {
    Place(button, shown, x);
    if (shown) x += step;
  }
  Label(negativeButton.Get(), offer ? "ID_EDITOR_LATER" : "ID_NO");
  Label(positiveButton.Get(), question ? "ID_YES" : "ID_OK");
  Label(videoButton.Get(), "ID_EDITOR_WATCH");
  // Callbacks of a question still open are replaced here without being called.
  positive_ = std::move(positive);
  negative_ = std::move(negative);
  video_ = std::move(video);
  // Needs video_ stored first, as it returns early when there is no offer.
  RefreshVideo();
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
}

void EditorMessagePopup::Close(bool result) {
  gameObject().SetActive(false);
  // Moved out before the members are cleared, so that callbacks stored by a new Open inside the
  // call are not wiped afterwards.
  OnButtonCallback callback = std::exchange(result ? positive_ : negative_, nullptr);
  positive_ = nullptr;
  negative_ = nullptr;
  video_ = nullptr;
  if (callback) callback();
}

}  // namespace game
