/*
 * Builds the menus' styled controls under a parent the caller passes in, layering icons, localized
 * text and press effects over what PopupFrame and DefaultControls create. The functions keep no
 * state between calls: what they build hangs in the parent's tree, and the returned pointers only
 * let the caller adjust it. Buttons pass through MakeButton for their press effect and pictures
 * through Icon. Keyed labels carry a LocalizedLabel, whose fields are filled before its first
 * Refresh.
 */
#include "game/menus/menu_widgets.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/popup_frame.h"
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

constexpr PopupFrame::RibbonShape kRibbon{Vec2(720, 124), Vec2(660, 44), 28};

// Returns the same button so it can wrap a PopupFrame call in one expression. Call it once per
// button, as each call adds another PressPop.
ui::Button* MakeButton(ui::Button* button) {
  button->gameObject().AddComponent<PressPop>();
  return button;
}

}  // namespace

ui::Text* MenuWidgets::Label(ui::RectTransform& parent, const char* key, int size, std::optional<Color> color,
                             bool bold) {
  ui::Text* text = PopupFrame::FittedLabel(parent, size, color);
  auto* label = text->gameObject().AddComponent<LocalizedLabel>();
  // Key and weight go in before Refresh, so that the first text set already uses them.
  label->key = key;
  label->bold = bold;
  label->Refresh();
  return text;
}

ui::RectTransform* MenuWidgets::Window(ui::RectTransform& root, Vec2 size, const char* titleKey, Color ribbon,
                                       ui::Text** title) {
  // A null and an empty key both end here. `title` is not written in that case, so the caller's
  // pointer keeps whatever value it had.
  if (!titleKey || !*titleKey) return PopupFrame::Window(root, size, kRibbon, ribbon, nullptr);
  // The callback captures by reference, so it is valid only while this call runs. It hands the
  // label back to PopupFrame and, when asked, to the caller as well.
  return PopupFrame::Window(root, size, kRibbon, ribbon, [&](ui::RectTransform& band) {
    ui::Text* label = Label(band, titleKey, 62, P::lightText, true);
    if (title) *title = label;
    return label;
  });
}

ui::Button* MenuWidgets::RoundButton(ui::RectTransform& parent, const char* name, MenuIcons::Icon icon, Color face,
                                     float diameter) {
  return MakeButton(PopupFrame::RoundButton(parent, name, diameter, face, [icon, diameter](ui::RectTransform& rt) {
    Icon(rt, MenuIcons::Get(icon), diameter * 0.78f);
  }));
}

ui::Button* MenuWidgets::WideButton(ui::RectTransform& parent, const char* name, const char* labelKey, Color face,
                                    Vec2 size, std::optional<MenuIcons::Icon> icon) {
  ui::Button* button = MakeButton(PopupFrame::WideButton(parent, name, face, size));
  // This is the text PopupFrame::WideButton made. Without a key it gets no LocalizedLabel, so no
  // language refresh touches it.
  ui::Text* label = button->gameObject().GetComponentInChildren<ui::Text>();
  if (labelKey && *labelKey) {
    auto* localized = label->gameObject().AddComponent<LocalizedLabel>();
    localized->key = labelKey;
    localized->bold = true;
    localized->Refresh();
  }
  // On a button 100 high the icon is 78 wide and centred at 57, so it covers 18 to 96, and the
  // label's left inset of 104 leaves a gap of 8. Change the offsets together or the two overlap.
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
  // The pill is 30 narrower than the counter and shifted right by 15, so its right end stays flush
  // while the left leaves room for the badge. At a width of 280 it runs from 30 to 280; the
  // 106-unit badge covers -11 to 95 and the number starts at 98.
  WidgetSprites::MakePill(*pill, true);
  pill->SetColor(Color::FromHex(0xFFFDF4));
  pill->rectTransform().SetAnchoredPosition(Vec2(15, 0));
  pill->raycastTarget = false;
  ui::Image* badge = Icon(*rt, MenuIcons::Get(icon), kHeight + 22);
  badge->rectTransform().SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  badge->rectTransform().SetAnchoredPosition(Vec2(kHeight * 0.5f, 2));
  ui::Text* value = CounterValue(*rt);
  value->rectTransform().StretchToParent(kHeight + 14, 4, 22, 4);
  return {rt, value};
}

ui::Text* MenuWidgets::CounterValue(ui::RectTransform& counter, std::optional<Color> color) {
  ui::Text* value = DC::CreateText(counter, "0", 46, color);
  value->gameObject().SetName("Value");
  value->bold = true;
  // With wrapping off, a long number has to shrink instead of breaking onto a second line.
  value->wrap = false;
  value->resizeTextForBestFit = true;
  value->resizeTextMinSize = 24;
  value->resizeTextMaxSize = 46;
  return value;
}

ui::Button* MenuWidgets::CloseButton(ui::RectTransform& window, std::function<void()> onClose) {
  return PopupFrame::PinAsClose(*RoundButton(window, "CloseButton", MenuIcons::Icon::Close, kDanger, 124),
                                std::move(onClose));
}

// The sprite is sliced, so its corners keep their size while the middle stretches. `radius`
// divides and must be above zero: 32 gives a multiplier of 0.5, which doubles the corners.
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
  // Time already past counts as zero, and parts of a second are dropped. Hours wrap at 24, so
  // 90000 seconds, or 25 hours, reads "01:00:00".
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
  // Presses go through the picture to the button it lies on.
  image->raycastTarget = false;
  return image;
}

}  // namespace game
