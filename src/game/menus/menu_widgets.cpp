#include "game/menus/menu_widgets.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/palette.h"
#include "game/foundation/widget_sprites.h"
#include "game/menus/localized_label.h"
#include "game/menus/press_pop.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

ui::Image* Disc(ui::RectTransform& parent, float diameter, Color color, Vec2 at = Vec2(0)) {
  ui::Image* disc = DC::CreateImage(parent, Vec2(diameter));
  disc->SetSprite(engine::Sprites::Get("shapes/circle"));
  disc->SetColor(color);
  disc->rectTransform().SetAnchoredPosition(at);
  disc->raycastTarget = false;
  return disc;
}

void MakeButton(ui::Button& button) {
  button.gameObject().AddComponent<GuiButton>();
  button.gameObject().AddComponent<PressPop>();
}

}  // namespace

ui::Text* MenuWidgets::Label(ui::RectTransform& parent, const char* key, int size, std::optional<Color> color,
                             bool bold) {
  ui::Text* text = DC::CreateText(parent, "", size, color);
  auto* label = text->gameObject().AddComponent<LocalizedLabel>();
  label->key = key;
  label->bold = bold;
  label->Refresh();
  text->wrap = false;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = size / 2;
  text->resizeTextMaxSize = size;
  return text;
}

ui::RectTransform* MenuWidgets::Window(ui::RectTransform& root, Vec2 size, const char* titleKey, Color ribbon,
                                       ui::Text** title) {
  ui::RectTransform* window = ui::RectTransform::Create("Window", &root);
  window->SetSizeDelta(size);
  DC::CreatePanel(*window, size)->rectTransform().StretchToParent();
  if (!titleKey || !*titleKey) return window;
  // A pill over the top edge: a darker rim, the face and a soft shine.
  ui::RectTransform* band = ui::RectTransform::Create("Ribbon", window);
  band->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  band->SetSizeDelta(Vec2(720, 124));
  band->SetAnchoredPosition(Vec2(0, 4));
  ui::Image* shadow = DC::CreateImage(*band, Vec2(720, 124));
  WidgetSprites::MakePill(*shadow, false);
  shadow->SetColor(P::text.WithAlpha(0.2f));
  shadow->rectTransform().SetAnchoredPosition(Vec2(0, -8));
  ui::Image* face = DC::CreateImage(*band, Vec2(720, 124));
  WidgetSprites::MakePill(*face, true);
  face->SetColor(ribbon);
  ui::Image* shine = DC::CreateImage(*band, Vec2(660, 44));
  WidgetSprites::MakePill(*shine, false);
  shine->SetColor(Color(1, 1, 1, 0.22f));
  shine->rectTransform().SetAnchoredPosition(Vec2(0, 28));
  ui::Text* label = Label(*band, titleKey, 62, P::lightText, true);
  label->gameObject().SetName("Title");
  label->rectTransform().StretchToParent(40, 6, 40, 6);
  if (title) *title = label;
  return window;
}

ui::Button* MenuWidgets::RoundButton(ui::RectTransform& parent, const char* name, MenuIcons::Icon icon, Color face,
                                     float diameter) {
  ui::RectTransform* rt = ui::RectTransform::Create(name, &parent);
  rt->SetSizeDelta(Vec2(diameter));
  Disc(*rt, diameter, P::text.WithAlpha(0.22f), Vec2(0, -7));
  Disc(*rt, diameter, Color::Lerp(face, P::text, 0.4f));
  ui::Image* front = Disc(*rt, diameter - 8, face);
  front->raycastTarget = true;
  Disc(*rt, diameter * 0.62f, Color(1, 1, 1, 0.2f), Vec2(0, diameter * 0.16f))
      ->rectTransform()
      .SetSizeDelta(Vec2(diameter * 0.62f, diameter * 0.3f));
  Icon(*rt, MenuIcons::Get(icon), diameter * 0.78f);
  auto* button = rt->gameObject().AddComponent<ui::Button>();
  button->targetGraphic = front;
  MakeButton(*button);
  return button;
}

ui::Button* MenuWidgets::WideButton(ui::RectTransform& parent, const char* name, const char* labelKey, Color face,
                                    Vec2 size, std::optional<MenuIcons::Icon> icon) {
  ui::Button* button = DC::CreateButton(parent, "", face, size);
  button->gameObject().SetName(name);
  MakeButton(*button);
  ui::Text* label = button->gameObject().GetComponentInChildren<ui::Text>();
  if (labelKey && *labelKey) {
    auto* localized = label->gameObject().AddComponent<LocalizedLabel>();
    localized->key = labelKey;
    localized->bold = true;
    localized->Refresh();
  }
  if (icon) {
    auto* rt = ui::RectTransform::Of(button->gameObject());
    float side = size.y * 0.78f;
    ui::Image* image = Icon(*rt, MenuIcons::Get(*icon), side);
    image->rectTransform().SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    image->rectTransform().SetAnchoredPosition(Vec2(side * 0.5f + 18, 4));
    label->rectTransform().StretchToParent(side + 26, 14, 20, 4);
  }
  return button;
}

MenuWidgets::Counter MenuWidgets::CounterPill(ui::RectTransform& parent, const char* name, MenuIcons::Icon icon,
                                              float width) {
  constexpr float kHeight = 84;
  ui::RectTransform* rt = ui::RectTransform::Create(name, &parent);
  rt->SetSizeDelta(Vec2(width, kHeight));
  ui::Image* pill = DC::CreateImage(*rt, Vec2(width - 30, kHeight - 14));
  WidgetSprites::MakePill(*pill, true);
  pill->SetColor(Color::FromHex(0xFFFDF4));
  pill->rectTransform().SetAnchoredPosition(Vec2(15, 0));
  pill->raycastTarget = false;
  ui::Image* badge = Icon(*rt, MenuIcons::Get(icon), kHeight + 22);
  badge->rectTransform().SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  badge->rectTransform().SetAnchoredPosition(Vec2(kHeight * 0.5f, 2));
  ui::Text* value = DC::CreateText(*rt, "0", 46);
  value->gameObject().SetName("Value");
  value->bold = true;
  value->wrap = false;
  value->resizeTextForBestFit = true;
  value->resizeTextMinSize = 24;
  value->resizeTextMaxSize = 46;
  value->rectTransform().StretchToParent(kHeight + 14, 4, 22, 4);
  return {rt, value};
}

ui::Button* MenuWidgets::CloseButton(ui::RectTransform& window, std::function<void()> onClose) {
  ui::Button* close = RoundButton(window, "CloseButton", MenuIcons::Icon::Close, kDanger, 124);
  auto* rect = ui::RectTransform::Of(close->gameObject());
  rect->SetAnchors(Vec2(1, 1), Vec2(1, 1));
  rect->SetAnchoredPosition(Vec2(-24, -24));
  // The handler checks its own handles: the button lives with the window.
  engine::Forever(close->onClick().Add(std::move(onClose)));
  return close;
}

ui::Image* MenuWidgets::Rounded(ui::RectTransform& parent, Vec2 size, Color color, float radius) {
  ui::Image* image = DC::CreateImage(parent, size);
  image->SetSprite(engine::Sprites::Get("shapes/rounded"));
  image->type = ui::Image::Type::Sliced;
  // The sprite's corners are 16 units at its own scale.
  image->pixelsPerUnitMultiplier = 16 / radius;
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

std::string MenuWidgets::Countdown(TimeManager::Ticks left) {
  const long long seconds = std::max<TimeManager::Ticks>(left, 0) / TimeManager::TicksPerSecond;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  return text;
}

ui::Image* MenuWidgets::Icon(ui::RectTransform& parent, std::shared_ptr<engine::Sprite> sprite, float size) {
  ui::Image* image = DC::CreateImage(parent, Vec2(size));
  image->gameObject().SetName("Icon");
  image->SetSprite(std::move(sprite));
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

}  // namespace game
