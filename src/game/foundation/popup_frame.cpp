/*
 * Assembles popup windows, ribbons, labels and buttons from plain UI objects in code. Each shape
 * is a stack of images in which later ones lie over earlier ones, so the order of creation is the
 * order of the layers. The methods keep no state: they return the new object, and the caller fills
 * in texts and click actions.
 */
#include "game/foundation/popup_frame.h"

#include <utility>

#include "engine/core/event.h"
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

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

// Discs ignore touches by default, so the decorative layers of a button can't catch them;
// RoundButton turns them on again for the face alone.
ui::Image* Disc(ui::RectTransform& parent, float diameter, Color color, Vec2 at = Vec2(0)) {
  ui::Image* disc = DC::CreateImage(parent, Vec2(diameter));
  disc->SetSprite(engine::Sprites::Get("shapes/circle"));
  disc->SetColor(color);
  disc->rectTransform().SetAnchoredPosition(at);
  disc->raycastTarget = false;
  return disc;
}

ui::Image* Pill(ui::RectTransform& parent, Vec2 size, bool outlined, Color color, Vec2 at = Vec2(0)) {
  ui::Image* pill = DC::CreateImage(parent, size);
  WidgetSprites::MakePill(*pill, outlined);
  pill->SetColor(color);
  pill->rectTransform().SetAnchoredPosition(at);
  return pill;
}

}  // namespace

// The window object only carries the size; the panel stretched inside it is what shows, so it
// follows later changes of that size.
ui::RectTransform* PopupFrame::Window(ui::RectTransform& root, Vec2 size, std::optional<Color> face) {
  ui::RectTransform* window = ui::RectTransform::Create("Window", &root);
  window->SetSizeDelta(size);
  DC::CreatePanel(*window, size, face)->rectTransform().StretchToParent();
  return window;
}

ui::RectTransform* PopupFrame::Window(ui::RectTransform& root, Vec2 size, const RibbonShape& shape, Color ribbon,
                                      const std::function<ui::Text*(ui::RectTransform&)>& title) {
  ui::RectTransform* window = Window(root, size);
  // Without a title there is no ribbon at all, and `shape` and `ribbon` go unused.
  if (!title) return window;
  // A pill over the top edge: a darker rim, the face and a soft shine.
  ui::RectTransform* band = ui::RectTransform::Create("Ribbon", window);
  // Anchored to the middle of the window's top edge, the ribbon stays there whatever the window's
  // height.
  band->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  band->SetSizeDelta(shape.size);
  band->SetAnchoredPosition(Vec2(0, 4));
  Pill(*band, shape.size, false, P::text.WithAlpha(0.2f), Vec2(0, -8));
  Pill(*band, shape.size, true, ribbon);
  Pill(*band, shape.shineSize, false, Color(1, 1, 1, 0.22f), Vec2(0, shape.shineY));
  // `title` may return null, which leaves the ribbon without a label.
  if (ui::Text* label = title(*band)) {
    label->gameObject().SetName("Title");
    label->rectTransform().StretchToParent(40, 6, 40, 6);
  }
  return window;
}

ui::Text* PopupFrame::FittedLabel(ui::RectTransform& parent, int size, std::optional<Color> color) {
  ui::Text* text = DC::CreateText(parent, "", size, color);
  // With wrapping off, a long text has to shrink instead of breaking onto a second line.
  text->wrap = false;
  text->resizeTextForBestFit = true;
  // Whole-number division rounds down: a size of 45 may shrink to 22.
  text->resizeTextMinSize = size / 2;
  text->resizeTextMaxSize = size;
  return text;
}

// The label starts empty and the object gets `name`, so it can be told apart before any text is
// set.
ui::Button* PopupFrame::WideButton(ui::RectTransform& parent, const char* name, Color face, Vec2 size) {
  ui::Button* button = DC::CreateButton(parent, "", face, size);
  button->gameObject().SetName(name);
  button->gameObject().AddComponent<GuiButton>();
  return button;
}

ui::Button* PopupFrame::RoundButton(ui::RectTransform& parent, const char* name, float diameter, Color face,
                                    const std::function<void(ui::RectTransform&)>& symbol) {
  ui::RectTransform* rt = ui::RectTransform::Create(name, &parent);
  rt->SetSizeDelta(Vec2(diameter));
  Disc(*rt, diameter, P::text.WithAlpha(0.22f), Vec2(0, -7));
  Disc(*rt, diameter, Color::Lerp(face, P::text, 0.4f));
  // The face is 8 units smaller than the rim below it: at a diameter of 100 it measures 92,
  // leaving a ring 4 wide.
  ui::Image* front = Disc(*rt, diameter - 8, face);
  front->raycastTarget = true;
  // Made as a circle, then flattened into an ellipse: at a diameter of 100 it is 62 wide, 30 high
  // and raised by 16.
  Disc(*rt, diameter * 0.62f, Color(1, 1, 1, 0.2f), Vec2(0, diameter * 0.16f))
      ->rectTransform()
      .SetSizeDelta(Vec2(diameter * 0.62f, diameter * 0.3f));
  // Called after the discs exist, so the symbol lies over the shine.
  if (symbol) symbol(*rt);
  auto* button = rt->gameObject().AddComponent<ui::Button>();
  button->targetGraphic = front;
  rt->gameObject().AddComponent<GuiButton>();
  return button;
}

ui::Button* PopupFrame::PinAsClose(ui::Button& button, std::function<void()> onClose, float inset) {
  auto* rect = ui::RectTransform::Of(button.gameObject());
  rect->SetAnchors(Vec2(1, 1), Vec2(1, 1));
  // Measured from the top-right corner, negative offsets lead inwards: an inset of 24 gives (-24,
  // -24).
  rect->SetAnchoredPosition(Vec2(-inset));
  // The handler checks its own handles: the button lives with the window.
  engine::Forever(button.onClick().Add(std::move(onClose)));
  return &button;
}

}  // namespace game
