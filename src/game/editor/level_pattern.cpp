/*
 * Builds one card of the pattern library: a button with a framed map, a name label and a delete
 * button on it. The card keeps the grid it stands for, and a tap hands that grid to the caller's
 * callback. The delete button is only made and exposed here; the pattern panel, which calls
 * Create, gives it its action.
 */
#include "game/editor/level_pattern.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_sprites.h"
#include "game/editor/editor_widgets.h"
#include "game/foundation/palette.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

}  // namespace

LevelPattern* LevelPattern::Create(std::shared_ptr<const VrelAtlas> grid, const std::string& patternName,
                                   std::shared_ptr<engine::Texture> picture, ui::RectTransform& parent, Choose choose) {
  // Checked before anything is made, so a refused call leaves no half-built card under the parent.
  if (patternName.empty() || !grid) return nullptr;
  ui::Button* card = DC::CreateButton(parent, "", P::panel, Vec2(kCardWidth, kCardHeight));
  // The panel's filter searches this object name and its Delete turns it back into a file path, so
  // it has to stay the exact listed name.
  card->gameObject().SetName(patternName);
  ui::RectTransform& root = *ui::RectTransform::Of(card->gameObject());
  auto* entry = card->gameObject().AddComponent<LevelPattern>();
  entry->patternName_ = patternName;
  entry->grid_ = std::move(grid);

  // The map sits in a dark frame, so its sky reads as the pattern's edge.
  ui::Image* frame = DC::CreateImage(root, Vec2(kMapWidth + 8, kMapHeight + 8));
  frame->SetSprite(DC::FieldSprite());
  frame->type = ui::Image::Type::Sliced;
  frame->SetColor(P::text);
  // The frame, map and label give up raycasts so that a press on them reaches the card's button.
  frame->raycastTarget = false;
  EditorWidgets::Place(frame->rectTransform(), Vec2(0.5f, 1), Vec2(0, -10));
  ui::RawImage* map = DC::CreateRawImage(frame->rectTransform(), Vec2(kMapWidth, kMapHeight));
  map->gameObject().SetName("Preview");
  map->texture = std::move(picture);
  map->raycastTarget = false;

  ui::Text* label = DC::CreateText(root, patternName, 32, P::text);
  label->bold = true;
  label->raycastTarget = false;
  label->wrap = false;
  label->alignment = ui::TextAnchor::MiddleCenter;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 18;
  label->resizeTextMaxSize = 32;
  // 250 - 86 leaves the label 164 wide, room for the 52 wide delete button and the gaps around it.
  label->rectTransform().SetSizeDelta(Vec2(kCardWidth - 86, 56));
  EditorWidgets::Place(label->rectTransform(), Vec2(0, 0), Vec2(12, 8));
  entry->name = label;

  ui::Button* remove = DC::CreateButton(root, "", P::accent, Vec2(52, 52));
  remove->gameObject().SetName("Delete");
  EditorWidgets::Place(*ui::RectTransform::Of(remove->gameObject()), Vec2(1, 0), Vec2(-10, 10));
  ui::Image* bin = DC::CreateImage(*ui::RectTransform::Of(remove->gameObject()), Vec2(38));
  bin->SetSprite(EditorSprites::IconSprite(EditorSprites::Icon::Delete));
  bin->SetColor(P::lightText);
  bin->raycastTarget = false;
  entry->deleteButton = remove;

  // Through a handle, a tap that finds the card gone does nothing.
  engine::Handle<LevelPattern> self = entry;
  entry->chooseClick_ = card->onClick().Add([self, choose = std::move(choose)] {
    if (LevelPattern* chosen = self.Get(); chosen && choose) choose(*chosen->grid_);
  });
  return entry;
}

}  // namespace game
