/*
 * Turns strokes and button presses into edits of the level's grid, from which Rebuild then renews
 * the items. Press clones the grid, Run applies the tool cell by cell, and Release stores the
 * clone as an undo step if Changed was called and still counts. A selection passes through three
 * stages: a dragged selectionArea_, a built group in selectionTemp_, and after cut or copy a
 * floating group in clipboard_ that Paste writes into the level. Cut, paste and delete bypass the
 * stroke's clone and take their own backups.
 */
#include "game/editor/editor_tools.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/editor/item_selection.h"
#include "game/editor/vrel_item_group.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

// Links anchored on cells of `type`: a fill of such a region would leave
// them on cells whose item is gone.
std::vector<AtlasPosition> AnchorsOn(const VrelAtlas& grid, ItemType type) {
  std::vector<AtlasPosition> anchors;
  for (const auto& [key, child] : grid.LinkedPositions()) {
    const AtlasPosition anchor = VrelAtlas::FromKey(key);
    if (grid.GetAtlasItem(anchor.x, anchor.y) == type) anchors.push_back(anchor);
  }
  return anchors;
}

}  // namespace

EditorTools::EditorTools(int undoCount) : history_(undoCount) {}

EditorTools::~EditorTools() = default;

// Reads the grid through level_, so callers check that for null first.
bool EditorTools::InGrid(AtlasPosition cell) const {
  const VrelAtlas& grid = *level_->Atlas();
  return cell.x >= 0 && cell.y >= 0 && cell.x < grid.Width() && cell.y < grid.Height();
}

AtlasPosition EditorTools::Clamped(AtlasPosition cell) const {
  const VrelAtlas& grid = *level_->Atlas();
  // The inner max keeps the upper bound from falling below the lower on an empty grid, which
  // std::clamp does not allow. In a 5 by 5 grid, (-3, 7) becomes (0, 4).
  return {std::clamp(cell.x, 0, std::max(0, grid.Width() - 1)), std::clamp(cell.y, 0, std::max(0, grid.Height() - 1))};
}

void EditorTools::Rebuild() { level_->UpdateItemsFromAtlas(); }

void EditorTools::Changed() {
  mapHasChanged_ = true;
  // onDraw fires once a stroke, at its first change; Release arms it again.
  if (!drawn_) {
    drawn_ = true;
    if (onDraw) onDraw();
  }
}

void EditorTools::Press(LevelCanvasState tool, AtlasPosition cell) {
  if (!level_) return;
  held_ = true;
  pressCell_ = cell;
  mapHasChanged_ = false;
  if (tool == LevelCanvasState::Select) {
    if (VrelItemGroup* group = clipboard_.Get()) {
      // A press on the floating group drags it from where it stands; a press elsewhere makes it
      // jump to the pointer.
      relative_ = group->IsContains(cell.x, cell.y);
      clip_ = {group->X(), group->Y()};
    }
    return;
  }
  // Moving the end leaves no undo step: without a clone, Release has nothing to store.
  if (tool != LevelCanvasState::AdjustEnd) tempUndo_ = level_->Atlas()->Clone();
}

void EditorTools::Release() {
  held_ = false;
  drawn_ = false;
  // A stroke that changed nothing must not reach Backup, which would empty the redo list.
  if (mapHasChanged_ && tempUndo_) history_.Backup(std::move(*tempUndo_));
  mapHasChanged_ = false;
  tempUndo_.reset();
}

void EditorTools::EndStroke() {
  // The item in hand is applied before Release closes the stroke.
  if (movableItem_ && level_) {
    movableItem_->Apply(*level_);
    movableItem_.reset();
  }
  Release();
}

void EditorTools::Run(LevelCanvasState tool, ItemType selected, AtlasPosition cell) {
  if (!level_) return;
  ForgetRetired();
  switch (tool) {
    case LevelCanvasState::Paint:
      if (selected == ItemType::Null) {
        Erase(cell);
      } else {
        Paint(selected, cell);
      }
      break;
    case LevelCanvasState::Fill: Fill(selected, cell); break;
    case LevelCanvasState::Move: Move(cell); break;
    case LevelCanvasState::Select: Select(cell); break;
    case LevelCanvasState::Erase: Erase(cell); break;
    case LevelCanvasState::AdjustEnd: AdjustEnd(cell); break;
  }
}

void EditorTools::Paint(ItemType selected, AtlasPosition cell) {
  if (!held_ || !InGrid(cell)) return;
  VrelAtlas& grid = *level_->Atlas();
  // Only empty cells take paint, so dragging across existing items leaves them alone.
  if (grid.Item(cell.x, cell.y) != ItemType::Null || level_->IsExcludedType(selected)) return;
  if (!grid.SetAtlasItem(cell.x, cell.y, selected)) return;
  Changed();
  Rebuild();
}

void EditorTools::Erase(AtlasPosition cell) {
  if (!held_ || !InGrid(cell)) return;
  if (!level_->Atlas()->SetAtlasItem(cell.x, cell.y, ItemType::Null)) return;
  Changed();
  Rebuild();
}

void EditorTools::Fill(ItemType selected, AtlasPosition cell) {
  if (!held_ || !InGrid(cell)) return;
  VrelAtlas& grid = *level_->Atlas();
  const ItemType old = grid.Item(cell.x, cell.y);
  if (old == selected) return;
  // Collected before the fill, since the old types can no longer be read afterwards.
  const std::vector<AtlasPosition> anchors = AnchorsOn(grid, old);
  if (!grid.FillAtlas(cell.x, cell.y, selected)) return;
  // The fill keeps the links of a region whose seed had none; a filled
  // anchor's item is gone, so is its link.
  for (const AtlasPosition& anchor : anchors) {
    // An anchor in a separate region of the old type was not reached by the fill and keeps its
    // link.
    if (grid.Item(anchor.x, anchor.y) == selected) grid.DelLinkedAtlasPosition(anchor.x, anchor.y);
  }
  Changed();
  Rebuild();
}

void EditorTools::AdjustEnd(AtlasPosition cell) {
  if (!held_ || !InGrid(cell)) return;
  // The last row is refused: a height of 10 allows rows 0 to 8.
  if (cell.y >= 0 && cell.y <= level_->Height() - 2) level_->SetFinalPoint(cell.y);
}

void EditorTools::Move(AtlasPosition cell) {
  if (!held_) {
    if (movableItem_) {
      movableItem_->Apply(*level_);
      movableItem_.reset();
    }
    return;
  }
  if (!movableItem_) {
    if (!InGrid(pressCell_)) return;
    // Lifts the item under the press, not under the current cell, so a quick drag still catches
    // what was pressed.
    LevelItem* item = level_->GetItem(pressCell_.x, pressCell_.y, true);
    if (!item) return;
    movableItem_ = std::make_unique<ItemSelection>(item->PosX(), item->PosY(), *item, *level_);
  }
  LevelItem* item = movableItem_->item();
  if (!item) return;
  const VrelAtlas& grid = *level_->Atlas();
  // Keeps the grip on the item: lifted at x = 5, pressed at 6 and dragged to 9, it goes to 8. A
  // grid 20 wide stops an item 3 wide at 17.
  const int f = std::min(std::max(0, movableItem_->x() + cell.x - pressCell_.x), grid.Width() - item->Width());
  const int g = std::min(std::max(0, movableItem_->y() + cell.y - pressCell_.y), grid.Height() - item->Height());
  // Negative only when the item is larger than the grid.
  if (f < 0 || g < 0) return;
  // Back where it was lifted, the stroke changes nothing.
  const bool moved = cell.x != pressCell_.x || cell.y != pressCell_.y;
  // Over occupied cells the item waits at its last free place.
  if (!movableItem_->IsChild() && !grid.IsAtlasRectEmpty(f, g, item->Width(), item->Height())) return;
  // A child's move rewrites its parent's link at once: an undo step too.
  item->SetPosition(f, g);
  if (moved) {
    Changed();
  } else {
    mapHasChanged_ = false;
  }
}

void EditorTools::Select(AtlasPosition cell) {
  if (VrelItemGroup* group = clipboard_.Get()) {
    if (!held_) return;
    if (relative_) {
      // With the group at 4, a press at 5 and the pointer at 9, x becomes 8.
      group->SetPosition(cell.x - pressCell_.x + clip_.x, cell.y - pressCell_.y + clip_.y);
    } else {
      group->SetPosition(cell.x - group->width / 2, cell.y - group->height / 2);
    }
    return;
  }
  if (held_) {
    const AtlasPosition a = Clamped(cell);
    const AtlasPosition b = Clamped(pressCell_);
    // Both ends are included, hence the + 1: dragging from 7 back to 3 gives x = 3 and width 5.
    const CellRect rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1};
    // Run may repeat on the same cell; this avoids copying the same cells again.
    if (selectionArea_ == rect) return;
    selectionArea_ = rect;
    DestroyGroup(selectionTemp_);
    buttons_ = SelectionButtons::None;
    const VrelAtlas& grid = *level_->Atlas();
    if (grid.IsAtlasRectEmpty(rect.x, rect.y, rect.width, rect.height)) {
      currentSelection_.reset();
      selectedRect_.reset();
    } else {
      currentSelection_ = Clipboard{rect.x, rect.y,
                                    std::make_shared<VrelAtlas>(grid.CopyAtlasRect(rect.x, rect.y, rect.width, rect.height))};
      selectedRect_ = rect;
    }
    return;
  }
  // A leftover area means a drag has just ended. Clearing it makes the group get built once, not
  // on each later call.
  if (!selectionArea_) return;
  selectionArea_.reset();
  VrelItemGroup* group = currentSelection_ ? VrelItemGroup::CreateItemGroup(*currentSelection_, *level_) : nullptr;
  if (group) {
    selectionTemp_ = group;
    buttons_ = SelectionButtons::Selected;
  } else {
    // Cells that build no item select nothing either.
    currentSelection_.reset();
    selectedRect_.reset();
    DestroyGroup(selectionTemp_);
  }
}

void EditorTools::CutOrPaste() {
  if (clipboard_) {
    Paste();
    return;
  }
  VrelItemGroup* group = selectionTemp_.Get();
  if (!currentSelection_ || !group) return;
  Backup();
  VrelAtlas& grid = *level_->Atlas();
  for (const VrelItemGroup::TypeItems& entry : group->items()) {
    for (const auto& handle : entry.items) {
      if (const LevelItem* item = handle.Get()) {
        // Clears the cells of the group's items, not the whole rectangle; dx() and dy() shift
        // their positions to the level's cells.
        grid.FillAtlasRect(item->PosX() + group->dx(), item->PosY() + group->dy(), item->Width(), item->Height(),
                           ItemType::Null);
      }
    }
  }
  // The same group changes hands, so nothing is destroyed or rebuilt.
  clipboard_ = std::exchange(selectionTemp_, nullptr);
  floating_ = Floating::Cut;
  buttons_ = SelectionButtons::PasteAfterCut;
  currentSelection_.reset();
  selectedRect_.reset();
  Rebuild();
}

void EditorTools::CopyOrPaste() {
  if (clipboard_) {
    Paste();
    return;
  }
  if (!currentSelection_ || !selectionTemp_) return;
  // The grid is untouched so far, so the backup waits until Paste.
  clipboard_ = std::exchange(selectionTemp_, nullptr);
  floating_ = Floating::Copy;
  buttons_ = SelectionButtons::PasteAfterCopy;
  currentSelection_.reset();
  selectedRect_.reset();
}

void EditorTools::Paste() {
  VrelItemGroup* group = clipboard_.Get();
  if (!group) return;
  // A cut's undo step already holds the grid from before it.
  if (floating_ != Floating::Cut) Backup();
  group->PasteInto(*level_);
  // The group goes with the paste, so a copy can be placed once.
  DestroyGroup(clipboard_);
  buttons_ = SelectionButtons::None;
  Rebuild();
}

void EditorTools::Delete() {
  if (!currentSelection_ || !selectedRect_) return;
  Backup();
  // The rectangle the player chose; the copy may reach beyond it to hold
  // the children of its items, whose cells are not the player's to lose.
  level_->Atlas()->FillAtlasRect(selectedRect_->x, selectedRect_->y, selectedRect_->width, selectedRect_->height,
                                 ItemType::Null);
  Rebuild();
  DestroyGroup(selectionTemp_);
  currentSelection_.reset();
  selectedRect_.reset();
  buttons_ = SelectionButtons::None;
}

void EditorTools::SetPattern(const VrelAtlas& pattern, AtlasPosition cell) {
  if (!level_) return;
  const AtlasPosition at = Clamped(cell);
  currentSelection_.reset();
  selectedRect_.reset();
  DestroyGroup(clipboard_);
  DestroyGroup(selectionTemp_);
  selectionArea_.reset();
  buttons_ = SelectionButtons::None;
  // Cloned because the group's clipboard shares ownership of its atlas, while the pattern stays
  // the caller's.
  Clipboard pasted{at.x, at.y, std::make_shared<VrelAtlas>(pattern.Clone())};
  if (VrelItemGroup* group = VrelItemGroup::CreateItemGroup(pasted, *level_)) {
    clipboard_ = group;
    // Marked as a copy so that Paste makes a backup, as nothing has been cut from the grid.
    floating_ = Floating::Copy;
    buttons_ = SelectionButtons::PasteAfterCopy;
  }
}

void EditorTools::ClearSelection() {
  selectionArea_.reset();
  DestroyGroup(clipboard_);
  DestroyGroup(selectionTemp_);
  currentSelection_.reset();
  selectedRect_.reset();
  buttons_ = SelectionButtons::None;
}

void EditorTools::Backup() {
  if (level_) history_.Backup(level_->Atlas()->Clone());
}

bool EditorTools::RestoreFrom(Buffer buffer) {
  if (!level_) return false;
  std::optional<VrelAtlas> snapshot = history_.Take(buffer);
  // An empty list ends here, before the selection or the grid is touched.
  if (!snapshot) return false;
  // The groups show items of the grid that is going: they go too.
  ClearSelection();
  // Push and not Backup, which would empty the redo list in the middle of a series of undos. The
  // current grid must be cloned before SetAtlas replaces it.
  history_.Push(EditorHistory::Other(buffer), level_->Atlas()->Clone());
  level_->SetAtlas(*snapshot);
  return true;
}

void EditorTools::DestroyGroup(engine::Handle<VrelItemGroup>& group) {
  if (VrelItemGroup* existing = group.Get()) {
    // The fragment is kept past this frame, so anything still using it after Destroy finds it
    // alive.
    retired_.emplace_back(static_cast<std::uint64_t>(engine::Time::frameCount()), existing->fragment());
    engine::Destroy(&existing->gameObject());
  }
  group = nullptr;
}

void EditorTools::ForgetRetired() {
  const auto now = static_cast<std::uint64_t>(engine::Time::frameCount());
  // An entry retired in frame 100 stays through that frame and goes at the first Run from 101 on.
  std::erase_if(retired_, [now](const auto& entry) { return entry.first < now; });
}

}  // namespace game
