/*
 * Takes an item off the level's grid while it is carried and writes it back where it ends up. The
 * constructor remembers the child link and empties the cells; Apply reads the item's position
 * afresh, so whatever moved it in between decides where it lands. The item is held by a handle,
 * and Apply still rebuilds the level when the item is gone.
 */
#include "game/editor/item_selection.h"

#include "engine/core/game_object.h"
#include "game/editor/item_selector.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"

namespace game {

ItemSelection::ItemSelection(int x, int y, LevelItem& item, LevelManager& level) : x_(x), y_(y), item_(&item) {
  // Handing the child to the item's own parent keeps it from being dragged along.
  if (LevelItemChild* child = item.Child()) child->transform().SetParent(item.transform().parent(), true);
  selector_ = &ItemSelector::Create(item.transform())->gameObject();
  if (IsChild()) return;
  position_ = level.Atlas()->GetLinkedAtlasPosition(x, y);
  level.Atlas()->FillAtlasRect(item.PosX(), item.PosY(), item.Width(), item.Height(), ItemType::Null);
}

ItemSelection::~ItemSelection() {
  if (engine::GameObject* frame = selector_.Get()) engine::Destroy(frame);
}

bool ItemSelection::IsChild() const {
  const LevelItem* carried = item_.Get();
  return carried && carried->Type() == ItemType::ChildItem;
}

void ItemSelection::Apply(LevelManager& level) {
  LevelItem* carried = item_.Get();
  if (carried && !IsChild()) {
    VrelAtlas& grid = *level.Atlas();
    grid.FillAtlasRect(carried->PosX(), carried->PosY(), carried->Width(), carried->Height(), carried->Type());
    // Null when the item had no link to carry over.
    if (position_) grid.SetLinkedAtlasPosition(carried->PosX(), carried->PosY(), position_);
    if (LevelItemChild* child = carried->Child()) child->transform().SetParent(&carried->transform(), true);
  }
  // A moved child changed its parent's link: the rebuild counts the level
  // as changed and places both.
  level.UpdateItemsFromAtlas();
}

}  // namespace game
