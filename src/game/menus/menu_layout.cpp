/*
 * Builds the pieces that menu screens have in common out of anchored rects, layout groups and
 * MenuArt widgets. CornerRow makes an empty row, and HubCounters, BackButton and MapCornerRows add
 * children to such rows. The blob button is made in steps that meet in a child called Portrait:
 * one function creates it, one finds it by name and one fills it with a figure. The functions keep
 * no state of their own; what they make lives in the object tree and is handed back or stored in
 * the hub.
 */
#include "game/menus/menu_layout.h"

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/scroll_to_center.h"
#include "game/menus/aspect_switch.h"
#include "game/menus/corner_row_fit.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/menu_hub.h"
#include "game/menus/menu_player.h"
#include "game/player/blob_struct.h"
#include "game/player/config_database.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Color;
using engine::Vec2;

// Clear of the rounded corners and the notch of a phone.
constexpr Vec2 kInset(36, 30);

}  // namespace

ui::RectTransform* MenuLayout::CornerRow(ui::RectTransform& parent, const char* name, Vec2 corner) {
  ui::RectTransform* row = ui::RectTransform::Create(name, &parent);
  // Turns the horizontal inset towards the screen's middle: a corner at x 1 gives the offset (-36,
  // -30), one at x 0 gives (36, -30). The vertical inset goes downwards in both cases, so the row
  // suits top corners.
  const float side = corner.x > 0.5f ? -1.0f : 1.0f;
  MenuArt::Place(*row, corner, Vec2(side * kInset.x, -kInset.y), Vec2(760, 140));
  auto* layout = row->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  layout->spacing = 22;
  layout->childAlignment = side < 0 ? ui::TextAnchor::MiddleRight : ui::TextAnchor::MiddleLeft;
  // The group positions the children but does not resize them, so buttons and counters keep the
  // sizes they were made with.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  row->gameObject().AddComponent<CornerRowFit>();
  return row;
}

void MenuLayout::HubCounters(ui::RectTransform& row, MenuHub& hub) {
  hub.stars = MenuArt::Counter(row, "StarCounter", MenuArt::Emblem::Star, 240);
  hub.coins = MenuArt::Counter(row, "CoinCounter", MenuArt::Emblem::Coin, 320);
  // The plus sits on the pill's right end, the number left of it.
  ui::Button* plus = MenuArt::IconButton(*ui::RectTransform::Of(hub.coins->transform().parent()->gameObject()),
                                         "AddCoinsButton", MenuIcon::Plus, P::positive, Vec2(72, 80));
  // The parent of the coin text is the pill, so the anchor (1, 0.5) is the middle of the pill's
  // right edge.
  MenuArt::Place(*ui::RectTransform::Of(plus->gameObject()), Vec2(1, 0.5f), Vec2(0, 2), Vec2(72, 80));
  // Pulls the number's right edge in by 80, which is 8 more than the plus is wide.
  hub.coins->rectTransform().SetOffsetMax(Vec2(-80, 0));
  Bind(plus, engine::Handle<MenuHub>(&hub), [](MenuHub& h) { h.OpenShopPopup(0); });
}

engine::GameObject* MenuLayout::DisabledTile(ui::RectTransform& parent, const char* name, MenuIcon icon, float size,
                                             const char* labelKey, Vec2 position) {
  ui::Button* tile = MenuArt::TileButton(parent, name, icon, MenuArt::kLocked, size, labelKey);
  tile->SetInteractable(false);
  // Its grey face says it is off; it keeps its full colour.
  tile->transition = ui::Selectable::Transition::None;
  ui::RectTransform* rect = ui::RectTransform::Of(tile->gameObject());
  rect->SetAnchoredPosition(position);
  // A small lock in its corner says why it does not answer.
  ui::RectTransform* badge = ui::RectTransform::Create("Lock", rect);
  // Anchored to the tile's top right corner and moved 14 units outwards both ways, so the badge
  // overhangs the tile.
  MenuArt::Place(*badge, Vec2(1, 1), Vec2(14, 14), Vec2(64));
  MenuArt::Picture(*badge, "Disc", engine::Sprites::Get("shapes/circle"), Vec2(64), P::text);
  MenuArt::Icon(*badge, MenuIcon::Lock, Vec2(40), P::lightText);
  return &tile->gameObject();
}

ui::Button* MenuLayout::BlobButtonFace(ui::RectTransform& parent) {
  ui::Button* button = MenuArt::IconButton(parent, "BlobButton", MenuIcon::Blob, P::primary, Vec2(150, 160));
  MenuArt::Place(*ui::RectTransform::Of(button->gameObject()), Vec2(0, 0), Vec2(kInset.x, kInset.y), Vec2(150, 160));
  // The stock icon is hidden because the portrait takes its place on the button.
  if (auto* icon = button->gameObject().transform().Find("Icon")) icon->gameObject().SetActive(false);
  // BlobPortraitOf searches for this exact name, so a change here must be made there too.
  ui::RectTransform* portrait = ui::RectTransform::Create("Portrait", ui::RectTransform::Of(button->gameObject()));
  portrait->SetAnchoredPosition(Vec2(0, 8));
  return button;
}

// Returns null when the button has no child called Portrait, that is, when it was not made by
// BlobButtonFace.
ui::RectTransform* MenuLayout::BlobPortraitOf(ui::Button& button) {
  engine::Transform* portrait = button.gameObject().transform().Find("Portrait");
  return portrait ? ui::RectTransform::Of(portrait->gameObject()) : nullptr;
}

void MenuLayout::ShowSelectedBlob(ui::RectTransform& portrait) {
  // Clears the earlier figure, so the function can be called again whenever the selection changes.
  // The new figure keeps its starting mood, Idle.
  for (engine::Transform* child : portrait.transform().children()) engine::Destroy(&child->gameObject());
  MenuBlobFigure::Create(portrait, menu_player::SelectedRecipe(), 110);
}

// Converts the world point into the parent's space, then subtracts the point from which the
// anchored position is measured. With a parent rect from x -100, 200 wide, and a local x of 30,
// anchors at 0.5 put that point at 0 and give 30; anchors at 0 put it at -100 and give 130.
// Without a parent rect the call does nothing.
void MenuLayout::PlaceAtWorld(ui::RectTransform& rect, engine::Vec3 world) {
  ui::RectTransform* parent = rect.parentRect();
  if (!parent) return;
  const engine::Vec3 local = parent->transform().InverseTransformPoint(world);
  const engine::Rect p = parent->rect();
  // With separate anchors the reference lies between them at the pivot's share: anchors 0 and 1
  // with pivot 0.5 give 0.5. With equal anchors the second term is zero.
  const Vec2 anchorPoint = rect.anchorMin() + (rect.anchorMax() - rect.anchorMin()) * rect.pivot();
  rect.SetAnchoredPosition(Vec2(local) - (Vec2(p.x, p.y) + Vec2(p.width, p.height) * anchorPoint));
}

ui::Text* MenuLayout::TitleBanner(ui::RectTransform& parent, const char* key, float width) {
  constexpr float kHeight = 104;
  ui::RectTransform* title = ui::RectTransform::Create("Title", &parent);
  title->SetSizeDelta(Vec2(width, kHeight));
  auto* place = title->gameObject().AddComponent<AspectSwitch>();
  // The x of 190 is the inset 36, the back button's 128 and a gap of 26. The y of -48 is the inset
  // 30 plus half of 140 - 104, which centres the banner on the height of the corner row.
  place->landscape = {Vec2(0, 1), Vec2(kInset.x + 128 + 26, -kInset.y - (140 - kHeight) / 2)};
  // The corner row ends 30 + 140 = 170 units below the top, so 200 keeps the banner under it.
  place->portrait = {Vec2(0.5f, 1), Vec2(0, -200)};
  return MenuArt::Banner(*title, key, Vec2(width, kHeight));
}

ui::Button* MenuLayout::BackButton(ui::RectTransform& row) {
  // The width 128 is also part of TitleBanner's landscape offset; change the two together.
  return MenuArt::IconButton(row, "BackButton", MenuIcon::Back, P::primary, Vec2(128, 138));
}

MenuLayout::MapScroll MenuLayout::HorizontalMap(ui::RectTransform& parent, const char* name,
                                                ui::ScrollRect::MovementType movement) {
  ui::RectTransform* view = ui::RectTransform::Create(name, &parent);
  view->StretchToParent();
  // The image has zero alpha, so it adds a graphic over the whole view without showing anything.
  view->gameObject().AddComponent<ui::Image>()->SetColor(Color(1, 1, 1, 0));
  auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
  scroll->vertical = false;
  scroll->movementType = movement;
  ui::RectTransform* strip = ui::RectTransform::Create("Content", view);
  // The strip takes the view's full height, while its width does not follow the view. With the
  // pivot on the left edge, widening it extends it to the right. No width is set here; that is
  // left to the caller.
  strip->SetAnchors(Vec2(0, 0), Vec2(0, 1));
  strip->SetPivot(Vec2(0, 0.5f));
  scroll->content = strip;
  scroll->viewport = view;
  auto* centre = view->gameObject().AddComponent<ScrollToCenter>();
  centre->viewPortTrarsform = view;
  centre->lerpTime = 0.35f;
  return {scroll, strip, centre};
}

// Creates the widgets without binding them; MapCorners connects the two buttons and hands the
// counters to the screen. Within the right row the order of creation sets the order of the
// children: stars, coins, shop.
MenuLayout::MapCornerParts MenuLayout::MapCornerRows(ui::RectTransform& content, const char* starsName,
                                                     float starsWidth) {
  MapCornerParts parts;
  parts.back = BackButton(*CornerRow(content, "TopLeft", Vec2(0, 1)));
  ui::RectTransform* topRight = CornerRow(content, "TopRight", Vec2(1, 1));
  parts.stars = MenuArt::Counter(*topRight, starsName, MenuArt::Emblem::Star, starsWidth);
  parts.coins = MenuArt::Counter(*topRight, "CoinCounter", MenuArt::Emblem::Coin, 280);
  parts.shop = MenuArt::IconButton(*topRight, "ShopButton", MenuIcon::Shop, P::accent, Vec2(128, 138));
  return parts;
}

}  // namespace game
