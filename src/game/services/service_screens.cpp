#include "game/services/service_screens.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/palette.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/widget_sprites.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

constexpr Color kDanger = Color::FromHex(0xEE6A55);

ui::Image* Disc(ui::RectTransform& parent, float diameter, Color color, Vec2 offset = Vec2(0)) {
  ui::Image* image = DC::CreateImage(parent, Vec2(diameter));
  image->SetSprite(engine::Sprites::Get("shapes/circle"));
  image->SetColor(color);
  image->raycastTarget = false;
  image->rectTransform().SetAnchoredPosition(offset);
  return image;
}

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
  ui::RectTransform* window = ui::RectTransform::Create("Window", &root);
  window->SetSizeDelta(size);
  DC::CreatePanel(*window, size)->rectTransform().StretchToParent();
  if (!titleKey || !*titleKey) return window;
  ui::RectTransform* band = ui::RectTransform::Create("Ribbon", window);
  band->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  band->SetSizeDelta(Vec2(680, 120));
  band->SetAnchoredPosition(Vec2(0, 4));
  ui::Image* shadow = DC::CreateImage(*band, Vec2(680, 120));
  WidgetSprites::MakePill(*shadow, false);
  shadow->SetColor(P::text.WithAlpha(0.2f));
  shadow->rectTransform().SetAnchoredPosition(Vec2(0, -8));
  ui::Image* face = DC::CreateImage(*band, Vec2(680, 120));
  WidgetSprites::MakePill(*face, true);
  face->SetColor(ribbon);
  ui::Image* shine = DC::CreateImage(*band, Vec2(620, 42));
  WidgetSprites::MakePill(*shine, false);
  shine->SetColor(Color(1, 1, 1, 0.22f));
  shine->rectTransform().SetAnchoredPosition(Vec2(0, 27));
  ui::Text* title = Label(*band, titleKey, 60, P::lightText);
  title->gameObject().SetName("Title");
  title->rectTransform().StretchToParent(40, 6, 40, 6);
  return window;
}

ui::Text* ServiceScreens::Label(ui::RectTransform& parent, const char* key, int size, Color color) {
  ui::Text* text = DC::CreateText(parent, "", size, color);
  Localize(*text, key);
  text->wrap = false;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = size / 2;
  text->resizeTextMaxSize = size;
  return text;
}

ui::Button* ServiceScreens::WideButton(ui::RectTransform& parent, const char* name, const char* labelKey, Color face,
                                       Vec2 size) {
  ui::Button* button = DC::CreateButton(parent, "", face, size);
  button->gameObject().SetName(name);
  button->gameObject().AddComponent<GuiButton>();
  if (ui::Text* label = button->gameObject().GetComponentInChildren<ui::Text>(true)) {
    label->bold = true;
    Localize(*label, labelKey);
  }
  return button;
}

ui::Button* ServiceScreens::CloseButton(ui::RectTransform& window, std::function<void()> onClose) {
  constexpr float kDiameter = 116;
  ui::RectTransform* rt = ui::RectTransform::Create("CloseButton", &window);
  rt->SetAnchors(Vec2(1, 1), Vec2(1, 1));
  rt->SetSizeDelta(Vec2(kDiameter));
  rt->SetAnchoredPosition(Vec2(-24, -24));
  Disc(*rt, kDiameter, P::text.WithAlpha(0.22f), Vec2(0, -7));
  Disc(*rt, kDiameter, Color::Lerp(kDanger, P::text, 0.4f));
  ui::Image* front = Disc(*rt, kDiameter - 8, kDanger);
  front->raycastTarget = true;
  Disc(*rt, kDiameter * 0.62f, Color(1, 1, 1, 0.2f), Vec2(0, kDiameter * 0.16f))
      ->rectTransform()
      .SetSizeDelta(Vec2(kDiameter * 0.62f, kDiameter * 0.3f));
  ui::Text* cross = DC::CreateText(*rt, "\u00D7", 96, P::lightText);
  cross->bold = true;
  cross->rectTransform().SetSizeDelta(Vec2(kDiameter));
  cross->rectTransform().SetAnchoredPosition(Vec2(0, 6));
  cross->raycastTarget = false;
  auto* button = rt->gameObject().AddComponent<ui::Button>();
  button->targetGraphic = front;
  rt->gameObject().AddComponent<GuiButton>();
  // The handler checks its own handles: the button lives with the window.
  engine::Forever(button->onClick().Add(std::move(onClose)));
  return button;
}

}  // namespace game
