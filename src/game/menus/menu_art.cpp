/*
 * Assembles the menu's small widgets from tinted sprites and texts layered under a parent rect,
 * and keeps no state between calls. Picture is the base layer: the icon, coin, badge and star
 * stack their sprites through it, and the buttons and the counter build on those. Creation order
 * is drawing order, so a rim, shadow or outline has to be created before whatever lies on top of
 * it. Text enters either by key through a TextLocalizer, as in Label, or as a finished string, as
 * in Title.
 */
#include "game/menus/menu_art.h"

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/widget_sprites.h"
#include "game/menus/menu_widgets.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

// Scales the colour channels by k and keeps alpha, so a rim stays as opaque as its face: kGold at
// 0.72 gives (0.72, 0.576, 0.158).
Color Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

// The same point serves as anchor and pivot, so `position` is the distance from that point of the
// parent to the same point of the rect. With anchor (0, 0.5) and position 0 the rect's left edge
// sits on the parent's left edge, centred in height.
void MenuArt::Place(ui::RectTransform& rect, Vec2 anchor, Vec2 position, Vec2 size) {
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
}

ui::Image* MenuArt::Picture(ui::RectTransform& parent, const char* name, const std::shared_ptr<engine::Sprite>& sprite,
                            Vec2 size, Color color, Vec2 position) {
  ui::Image* image = DC::CreateImage(parent, size);
  image->gameObject().SetName(name);
  image->SetSprite(sprite);
  image->SetColor(color);
  // Pictures are laid over buttons here; one that caught touches would take them from the button
  // beneath.
  image->raycastTarget = false;
  image->rectTransform().SetAnchoredPosition(position);
  return image;
}

ui::Image* MenuArt::Icon(ui::RectTransform& parent, MenuIcon icon, Vec2 size, Color color, Vec2 position) {
  return Picture(parent, "Icon", MenuPictograms::Get(icon), size, color, position);
}

// The text is resolved at once, so the label is right before its localizer has run. The object is
// named after the key until a caller renames it.
ui::Text* MenuArt::Label(ui::RectTransform& parent, const char* key, int fontSize, Color color) {
  ui::Text* text = DC::CreateText(parent, Text(key), fontSize, color);
  text->gameObject().SetName(key);
  text->gameObject().AddComponent<TextLocalizer>()->key = key;
  return text;
}

ui::Button* MenuArt::IconButton(ui::RectTransform& parent, const char* name, MenuIcon icon, Color face, Vec2 size,
                                const char* labelKey) {
  ui::Button* button = DC::CreateButton(parent, "", face, size);
  button->gameObject().SetName(name);
  button->gameObject().AddComponent<GuiButton>();
  ui::RectTransform& rect = button->targetGraphic->rectTransform();
  // Fetched before other children are added, so this is the label CreateButton made; both uses
  // below allow for its absence.
  ui::Text* label = button->gameObject().GetComponentInChildren<ui::Text>();
  // The face stands 10 units above the shadow the sprite carries below it.
  const float faceHeight = size.y - 10;
  // The smaller side decides. A 400x110 button has a face 100 high, so its icon is 66; a button
  // narrower than its face height is limited by its width instead.
  const float iconSize = std::min(faceHeight * 0.66f, size.x * 0.66f);
  if (!labelKey) {
    // Raising the icon by 5, half of the 10 units of shadow, centres it on the face and not on the
    // whole sprite.
    Icon(rect, icon, Vec2(iconSize), P::lightText, Vec2(0, 5));
    if (label) label->gameObject().SetActive(false);
    return button;
  }
  // The icon's left edge lands 28 units inside the button. At 400 wide with a 66 icon the centre
  // is -200 + 33 + 28 = -139.
  Icon(rect, icon, Vec2(iconSize), P::lightText, Vec2(-size.x / 2 + iconSize / 2 + 28, 5));
  if (label) {
    // The left inset clears the icon: it ends at 28 + iconSize, and the text starts 12 units
    // later. The insets 14 and 4 differ by the 10 units of shadow.
    label->rectTransform().StretchToParent(iconSize + 40, 14, 24, 4);
    // The largest font follows the face height, 46 for a face of 100, and stops growing at 72 once
    // the face is about 157 high.
    label->resizeTextMaxSize = static_cast<int>(std::min(72.0f, faceHeight * 0.46f));
    label->gameObject().AddComponent<TextLocalizer>()->key = labelKey;
    label->SetText(Text(labelKey));
  }
  return button;
}

ui::Button* MenuArt::TileButton(ui::RectTransform& parent, const char* name, MenuIcon icon, Color face, float size,
                                const char* labelKey) {
  // No key is passed, so the button's built-in label is switched off and the copies made below
  // take its place.
  ui::Button* button = IconButton(parent, name, icon, face, Vec2(size), nullptr);
  ui::RectTransform& rect = button->targetGraphic->rectTransform();
  // Ink on a light outline reads on the sky and on the hills alike.
  for (Vec2 offset : {Vec2(-3, 0), Vec2(3, 0), Vec2(0, -3), Vec2(0, 3), Vec2(0)}) {
    // Inside the loop `face` marks the top copy and hides the colour parameter. The zero offset
    // comes last in the list so that the ink is drawn over its four light outlines.
    const bool face = offset == Vec2(0);
    ui::Text* text = Label(rect, labelKey, 40, face ? P::text : P::lightText);
    text->bold = true;
    text->wrap = false;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 24;
    text->resizeTextMaxSize = 40;
    // Anchored at the button's bottom edge: the label's bottom lies 58 below it and its height is
    // 56, which leaves a gap of 2. All five copies get the same box and font limits, so best fit
    // should settle on one size for them.
    Place(text->rectTransform(), Vec2(0.5f, 0), Vec2(0, -58) + offset, Vec2(size + 80, 56));
    if (!face) text->gameObject().SetName("LabelOutline");
  }
  return button;
}

ui::RectTransform* MenuArt::Coin(ui::RectTransform& parent, float size) {
  ui::RectTransform* coin = ui::RectTransform::Create("Coin", &parent);
  coin->SetSizeDelta(Vec2(size));
  auto circle = engine::Sprites::Get("shapes/circle");
  // The rim is shifted down so that it shows as thickness below the face. For size 100 the rim
  // spans -54 to 46 and the face -44 to 46: the tops meet and 10 units of rim remain visible
  // underneath.
  Picture(*coin, "Rim", circle, Vec2(size), Darker(kGold, 0.72f), Vec2(0, -size * 0.04f));
  Picture(*coin, "Face", circle, Vec2(size * 0.9f), kGold, Vec2(0, size * 0.01f));
  Picture(*coin, "Inner", circle, Vec2(size * 0.62f), Darker(kGold, 0.9f), Vec2(0, size * 0.01f));
  Picture(*coin, "Star", engine::Sprites::Get("shapes/star"), Vec2(size * 0.44f), Color(1.0f, 0.93f, 0.6f),
          Vec2(0, size * 0.01f));
  Picture(*coin, "Shine", circle, Vec2(size * 0.4f, size * 0.16f), Color(1, 1, 1, 0.55f),
          Vec2(-size * 0.12f, size * 0.28f));
  return coin;
}

// The face stays within the rim's height while `lift` is at most (size - faceSize) / 2, for
// example 6 for a disc of 100 and a face of 88.
void MenuArt::Badge(ui::RectTransform& parent, const BadgeLook& look) {
  auto circle = engine::Sprites::Get("shapes/circle");
  Picture(parent, "Disc", circle, Vec2(look.size), look.rim);
  Picture(parent, "Face", circle, Vec2(look.faceSize), look.face, Vec2(0, look.lift));
  Icon(parent, look.icon, Vec2(look.iconSize), look.iconColor, Vec2(0, look.lift));
}

ui::Image* MenuArt::Star(ui::RectTransform& parent, float size, bool filled) {
  auto star = engine::Sprites::Get("shapes/star");
  if (!filled) return Picture(parent, "StarSlot", star, Vec2(size), Color(0.23f, 0.21f, 0.31f, 0.22f));
  // Face and shine are children of the rim, so moving or hiding the returned image affects the
  // whole star. The rim is 1.1 times `size`, so a filled star reaches slightly beyond an empty
  // slot of the same size.
  ui::Image* rim = Picture(parent, "Star", star, Vec2(size * 1.1f), Darker(kGold, 0.7f), Vec2(0, -size * 0.03f));
  Picture(rim->rectTransform(), "Face", star, Vec2(size * 0.92f), kGold, Vec2(0, size * 0.04f));
  Picture(rim->rectTransform(), "Shine", engine::Sprites::Get("shapes/circle"), Vec2(size * 0.3f, size * 0.14f),
          Color(1, 1, 1, 0.6f), Vec2(-size * 0.08f, size * 0.16f));
  return rim;
}

ui::Text* MenuArt::Counter(ui::RectTransform& parent, const char* name, Emblem emblem, float width) {
  constexpr float kHeight = 88;
  ui::RectTransform* root = ui::RectTransform::Create(name, &parent);
  root->SetSizeDelta(Vec2(width, kHeight));
  // The pill is 30 narrower than the root and shifted right by 15, which keeps it flush with the
  // right end. At width 300 it spans -120 to 150, while the emblem covers -150 to -62 and so
  // overlaps its left end.
  ui::Image* pill = DC::CreateImage(*root, Vec2(width - 30, kHeight - 12));
  pill->gameObject().SetName("Pill");
  pill->rectTransform().SetAnchoredPosition(Vec2(15, 0));
  WidgetSprites::MakePill(*pill, true);
  pill->SetColor(P::panel);
  pill->raycastTarget = false;
  ui::RectTransform* emblemRoot = ui::RectTransform::Create("Emblem", root);
  Place(*emblemRoot, Vec2(0, 0.5f), Vec2(0, 0), Vec2(kHeight));
  switch (emblem) {
    case Emblem::Coin:
      Coin(*emblemRoot, kHeight)->SetAnchoredPosition(Vec2(0));
      break;
    case Emblem::Star:
      Star(*emblemRoot, kHeight, true);
      break;
    case Emblem::Energy:
    // Energy and Glass share the disc layout and differ in face colour, pictogram and pictogram
    // colour.
    case Emblem::Glass: {
      const bool energy = emblem == Emblem::Energy;
      const Color face = energy ? P::positive : kPurple;
      Picture(*emblemRoot, "Disc", engine::Sprites::Get("shapes/circle"), Vec2(kHeight), Darker(face, 0.8f));
      Picture(*emblemRoot, "Face", engine::Sprites::Get("shapes/circle"), Vec2(kHeight - 8), face, Vec2(0, 2));
      Icon(*emblemRoot, energy ? MenuIcon::Energy : MenuIcon::Lab, Vec2(kHeight * 0.66f),
           energy ? Color(1.0f, 0.95f, 0.55f) : P::lightText, Vec2(0, 2));
      break;
    }
  }
  ui::Text* value = MenuWidgets::CounterValue(*root, P::text);
  // The number starts 4 units after the emblem's box and ends 22 units before the root's right
  // edge.
  value->rectTransform().StretchToParent(kHeight + 4, 0, 22, 0);
  return value;
}

ui::Text* MenuArt::Banner(ui::RectTransform& parent, const char* key, Vec2 size) {
  ui::Image* back = DC::CreateImage(parent, size);
  back->gameObject().SetName("Banner");
  WidgetSprites::MakePill(*back, true);
  back->SetColor(P::panel);
  back->raycastTarget = false;
  // The strip stops half the banner's height short of each end, in line with the title's side
  // insets: 500 wide for a 600x100 banner. `size.x` has to exceed `size.y`, or this width is not
  // positive.
  ui::Image* shade = DC::CreateImage(back->rectTransform(), Vec2(size.x - size.y, 10));
  shade->gameObject().SetName("Shade");
  shade->SetSprite(engine::Sprites::Get("shapes/rounded"));
  shade->SetColor(Color(0.23f, 0.21f, 0.31f, 0.08f));
  shade->rectTransform().SetAnchoredPosition(Vec2(0, -size.y * 0.3f));
  shade->raycastTarget = false;
  ui::Text* title = Label(back->rectTransform(), key, static_cast<int>(size.y * 0.52f), P::text);
  title->bold = true;
  title->wrap = false;
  title->resizeTextForBestFit = true;
  title->resizeTextMinSize = 24;
  title->resizeTextMaxSize = static_cast<int>(size.y * 0.52f);
  title->rectTransform().StretchToParent(size.y * 0.5f, 4, size.y * 0.5f, 0);
  return title;
}

// Takes finished text and adds no localizer, so a title built here does not follow a later
// language change.
void MenuArt::Title(ui::RectTransform& parent, const std::string& text, int fontSize, Vec2 size) {
  // Outline thickness grows with the font: 4 units at size 120. The diagonal offsets use 0.7 of it
  // on both axes, about 0.99 in length, so the outline is equally thick all round.
  const float w = fontSize / 30.0f;
  const Vec2 offsets[] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w * 0.7f, -w * 0.7f}, {w * 0.7f, w * 0.7f},
                          {-w * 0.7f, w * 0.7f}, {w * 0.7f, -w * 0.7f}};
  auto add = [&](const char* name, Vec2 at, Color color) {
    ui::Text* label = DC::CreateText(parent, text, fontSize, color);
    label->gameObject().SetName(name);
    label->bold = true;
    label->wrap = false;
    label->rectTransform().SetSizeDelta(size);
    label->rectTransform().SetAnchoredPosition(at);
  };
  // The drop goes first, then the eight outline copies, then the cream text; another order would
  // cover the letters.
  add("TitleDrop", Vec2(0, -w * 2.2f), Color(0.1f, 0.1f, 0.2f, 0.28f));
  for (Vec2 offset : offsets) add("TitleOutline", offset, P::text);
  add("Title", Vec2(0), P::panel);
}

// Looks the key up at the moment of the call; the result is a plain string with no tie to the
// language.
std::string MenuArt::Text(const std::string& key) {
  LocalizationManager* localization = LocalizationManager::Instance();
  return localization ? localization->GetString(key) : key;
}

}  // namespace game
