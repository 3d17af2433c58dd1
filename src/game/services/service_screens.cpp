/*
 * Builds the shared pieces of the service screens by wrapping PopupFrame's shapes and adding
 * localized text, the click handler or the close cross. Text set by key goes through Localize,
 * which attaches a TextLocalizer to the label. ActionButton builds on WideButton, and Window uses
 * Label for its ribbon title.
 */
#include "game/services/service_screens.h"

#include <utility>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/popup_frame.h"
#include "game/foundation/text_localizer.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

constexpr Color kDanger = Color::FromHex(0xEE6A55);
constexpr PopupFrame::RibbonShape kRibbon{Vec2(680, 120), Vec2(620, 42), 27};

// The localizer reads its key when the label is enabled, so an active label is switched off and on
// again once the key is stored. An inactive label is left alone and picks the key up when it is
// first enabled.
void Localize(ui::Text& text, const char* key) {
  auto* localizer = text.gameObject().AddComponent<TextLocalizer>();
  localizer->key = key;
  // An active label has had its OnEnable already, before it knew its key.
  if (text.gameObject().activeSelf()) {
    text.gameObject().SetActive(false);
    text.gameObject().SetActive(true);
  }
}

}  // namespace

ui::RectTransform* ServiceScreens::Window(ui::RectTransform& root, Vec2 size, const char* titleKey, Color ribbon) {
  // A null or empty title key passes no ribbon builder, so no label is made for an empty key.
  if (!titleKey || !*titleKey) return PopupFrame::Window(root, size, kRibbon, ribbon, nullptr);
  // The lambda keeps the bare pointer, so the characters of titleKey must stay alive until the
  // title is built; a string literal does.
  return PopupFrame::Window(root, size, kRibbon, ribbon,
                            [titleKey](ui::RectTransform& band) { return Label(band, titleKey, 60, P::lightText); });
}

ui::Text* ServiceScreens::Label(ui::RectTransform& parent, const char* key, int size, Color color) {
  ui::Text* text = PopupFrame::FittedLabel(parent, size, color);
  Localize(*text, key);
  return text;
}

ui::Button* ServiceScreens::WideButton(ui::RectTransform& parent, const char* name, const char* labelKey, Color face,
                                       Vec2 size) {
  ui::Button* button = PopupFrame::WideButton(parent, name, face, size);
  // A button without a text child is returned as it is, with no localizer attached.
  if (ui::Text* label = button->gameObject().GetComponentInChildren<ui::Text>(true)) {
    label->bold = true;
    Localize(*label, labelKey);
  }
  return button;
}

ui::Button* ServiceScreens::ActionButton(ui::RectTransform& window, const char* name, const char* labelKey, Vec2 at,
                                         std::function<void()> onClick) {
  ui::Button* button = WideButton(window, name, labelKey, P::positive, Vec2(440, 124));
  ui::RectTransform::Of(button->gameObject())->SetAnchoredPosition(at);
  // The handler checks its own handles: the button lives with the window.
  engine::Forever(button->onClick().Add(std::move(onClick)));
  return button;
}

ui::Button* ServiceScreens::CloseButton(ui::RectTransform& window, std::function<void()> onClose) {
  constexpr float kDiameter = 116;
  ui::Button* button = PopupFrame::RoundButton(window, "CloseButton", kDiameter, kDanger, [](ui::RectTransform& rt) {
    ui::Text* cross = DC::CreateText(rt, "\u00D7", 96, P::lightText);
    cross->bold = true;
    cross->rectTransform().SetSizeDelta(Vec2(kDiameter));
    cross->rectTransform().SetAnchoredPosition(Vec2(0, 6));
    // The cross must not catch the pointer itself, or it would cover the button it is drawn on.
    cross->raycastTarget = false;
  });
  return PopupFrame::PinAsClose(*button, std::move(onClose));
}

}  // namespace game
