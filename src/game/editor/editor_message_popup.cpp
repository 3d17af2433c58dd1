#include "game/editor/editor_message_popup.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

ui::RectTransform& RectOf(const engine::Component& control) { return *ui::RectTransform::Of(control.gameObject()); }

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

  ui::Button* yes = DC::CreateButton(window->rectTransform(), LocalizationManager::Text("ID_YES"), P::positive, Vec2(320, 120));
  yes->gameObject().SetName("Positive");
  RectOf(*yes).SetAnchoredPosition(Vec2(190, -150));
  ui::Button* no = DC::CreateButton(window->rectTransform(), LocalizationManager::Text("ID_NO"), P::primary, Vec2(320, 120));
  no->gameObject().SetName("Negative");
  RectOf(*no).SetAnchoredPosition(Vec2(-190, -150));

  auto* popup = root->gameObject().AddComponent<EditorMessagePopup>();
  popup->message = text;
  popup->positiveButton = yes;
  popup->negativeButton = no;
  root->gameObject().SetActive(false);
  return popup;
}

void EditorMessagePopup::Awake() {
  if (ui::Button* yes = positiveButton.Get()) positiveClick_ = yes->onClick().Add([this] { Close(true); });
  if (ui::Button* no = negativeButton.Get()) negativeClick_ = no->onClick().Add([this] { Close(false); });
}

std::string EditorMessagePopup::text() const {
  const ui::Text* shown = message.Get();
  return shown ? shown->text() : std::string();
}

void EditorMessagePopup::Open(const std::string& shownText, OnButtonCallback positive, OnButtonCallback negative) {
  if (ui::Text* shown = message.Get()) shown->SetText(shownText);
  const bool question = static_cast<bool>(positive);
  // The labels follow the language of the moment the question is asked.
  auto label = [](ui::Button* button, const char* key) {
    if (auto* caption = button ? button->gameObject().GetComponentInChildren<ui::Text>(true) : nullptr) {
      caption->SetText(LocalizationManager::Text(key));
    }
  };
  if (ui::Button* no = negativeButton.Get()) {
    no->gameObject().SetActive(question);
    label(no, "ID_NO");
  }
  if (ui::Button* yes = positiveButton.Get()) {
    RectOf(*yes).SetAnchoredPosition(Vec2(question ? 190 : 0, -150));
    label(yes, question ? "ID_YES" : "ID_OK");
  }
  positive_ = std::move(positive);
  negative_ = std::move(negative);
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
}

void EditorMessagePopup::Close(bool result) {
  gameObject().SetActive(false);
  OnButtonCallback callback = std::exchange(result ? positive_ : negative_, nullptr);
  positive_ = nullptr;
  negative_ = nullptr;
  if (callback) callback();
}

}  // namespace game
