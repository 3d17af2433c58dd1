#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/editor/clipboard.h"
#include "game/editor/editor_history.h"
#include "game/editor/level_canvas_state.h"
#include "game/level/item_type.h"
#include "game/level/vrel_atlas.h"

namespace game {

class ItemSelection;
class LevelManager;
class VrelItemGroup;

/// A rectangle of cells: its lower-left cell and its size.
struct CellRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const CellRect&) const = default;
};

/// What the editor's tools do to the level manager's grid: strokes of the
/// six tools, the selection with cut, copy, paste and delete, the floating
/// group that carries a selection or a pattern, and undo and redo of
/// whole-grid snapshots. Every change of cells rebuilds the level's items.
/// The editor canvas feeds it the pointer's cell each frame and shows what
/// it reports (selection area, selection buttons, history). Main thread.
class EditorTools {
 public:
  using Buffer = EditorHistory::Buffer;

  /// Which selection buttons show, and what they do.
  enum class SelectionButtons {
    None,
    /// A selection stands: cut, copy and delete.
    Selected,
    /// A cut group floats: the cut button pastes it.
    PasteAfterCut,
    /// A copied group or a pattern floats: the copy button pastes it.
    PasteAfterCopy,
  };

  explicit EditorTools(int undoCount = EditorHistory::kDefaultLimit);
  ~EditorTools();
  EditorTools(const EditorTools&) = delete;
  EditorTools& operator=(const EditorTools&) = delete;

  /// The level whose grid the tools edit (taken when the editor starts).
  void SetLevel(LevelManager* level) { level_ = level; }
  LevelManager* level() const { return level_; }

  /// A press on the grid at `cell` starts a stroke: the grid is kept as it
  /// was (except for Select and AdjustEnd, which change no cells or undo
  /// none), or, for Select with a floating group, the drag starts.
  void Press(LevelCanvasState tool, AtlasPosition cell);
  /// Once per frame while the editor shows: the tool acts on the cell
  /// under the pointer while the stroke is held, and finishes its own work
  /// (a lifted item put down, a selection framed) once it is not.
  /// `selected` is the palette's item; Paint without one erases.
  void Run(LevelCanvasState tool, ItemType selected, AtlasPosition cell);
  /// The pointer went up: a stroke that changed the grid becomes one undo
  /// step.
  void Release();
  /// The stroke stops at once (focus lost): it ends as a release does, a
  /// lifted item put down where it stands.
  void EndStroke();
  bool stroking() const { return held_; }

  /// The selection buttons' actions (the editor calls them in the Select
  /// tool only). Cut: the selection floats, its cells cleared, one undo
  /// step. Copy: the selection floats, the grid unchanged. Paste: the
  /// floating group is written (one undo step unless it came from a cut,
  /// whose step holds the grid from before the cut). Delete: the selected
  /// rectangle is cleared, one undo step.
  void CutOrPaste();
  void CopyOrPaste();
  void Delete();
  /// A pattern floats at `cell` (clamped into the grid), replacing any
  /// floating group and selection; it pastes like a copy.
  void SetPattern(const VrelAtlas& pattern, AtlasPosition cell);
  /// Drops the selection, its group and any floating group (a tool change,
  /// a test run).
  void ClearSelection();

  /// A fresh snapshot of the grid onto the undo list (before a change that
  /// is not a stroke: a resize).
  void Backup();
  /// Undo (UNDO) or redo (REDO): the newest snapshot of that list becomes
  /// the grid and the grid it replaces goes onto the other list. The
  /// selection and the floating group go. False with an empty list.
  bool RestoreFrom(Buffer buffer);
  void ClearHistory() { history_.Clear(); }
  const EditorHistory& history() const { return history_; }

  /// The rectangle being dragged out by Select, while it shows.
  std::optional<CellRect> selectionArea() const { return selectionArea_; }
  SelectionButtons buttons() const { return buttons_; }
  const std::optional<Clipboard>& currentSelection() const { return currentSelection_; }
  VrelItemGroup* selectionGroup() const { return selectionTemp_.Get(); }
  VrelItemGroup* floatingGroup() const { return clipboard_.Get(); }
  /// The item the Move tool carries, or null.
  const ItemSelection* movableItem() const { return movableItem_.get(); }

  /// At once, at the first change of each stroke (the draw sound).
  std::function<void()> onDraw;

 private:
  enum class Floating { Cut, Copy };

  bool InGrid(AtlasPosition cell) const;
  AtlasPosition Clamped(AtlasPosition cell) const;
  void Changed();
  void Paint(ItemType selected, AtlasPosition cell);
  void Erase(AtlasPosition cell);
  void Fill(ItemType selected, AtlasPosition cell);
  void Move(AtlasPosition cell);
  void Select(AtlasPosition cell);
  void AdjustEnd(AtlasPosition cell);
  void Paste();
  void Rebuild();
  void DestroyGroup(engine::Handle<VrelItemGroup>& group);
  void ForgetRetired();

  LevelManager* level_ = nullptr;
  EditorHistory history_;
  bool held_ = false;
  bool mapHasChanged_ = false;
  bool drawn_ = false;
  AtlasPosition pressCell_;
  std::optional<VrelAtlas> tempUndo_;
  std::unique_ptr<ItemSelection> movableItem_;
  std::optional<CellRect> selectionArea_;
  std::optional<CellRect> selectedRect_;
  std::optional<Clipboard> currentSelection_;
  engine::Handle<VrelItemGroup> selectionTemp_;
  engine::Handle<VrelItemGroup> clipboard_;
  Floating floating_ = Floating::Copy;
  bool relative_ = false;
  AtlasPosition clip_;
  SelectionButtons buttons_ = SelectionButtons::None;
  // Fragments of destroyed groups, kept until their items are freed at the
  // end of the frame they went in: the items point into them.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<VrelAtlas>>> retired_;
};

}  // namespace game
