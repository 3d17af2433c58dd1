#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/editor/level_canvas_state.h"
#include "game/level/item_type.h"
#include "game/player/config_database.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class ItemIndex;
class ItemPreviews;
class LevelManager;
class Switch;
class itemElem;

/// The editor's item palette: a row of category switches over the entries
/// of the chosen category, each with the kind's picture, its lock (and the
/// level that opens it, or a video) or a "new" badge, and the count of a
/// limited kind. Choosing an entry sets what Paint and Fill put down. It
/// shows in those two tools only; Fill offers the fillable ground kinds.
/// Main thread; the video's answer comes through the ad layer's callback.
class ElementAdderPanel : public engine::Behaviour {
 public:
  static constexpr const char* kUnlockKeyPrefix = "Blueprint_";
  /// The stored unlock state of a kind: 0 locked, 1 unlocked and not seen
  /// in the palette yet, 2 seen. A kind without a lock counts as seen.
  static int UnlockState(UnlockableItems kind);

  /// A hidden palette under `parent` (the editor's screen), right side.
  static ElementAdderPanel* Build(engine::ui::RectTransform& parent);

  /// The editor's tool changed: hidden outside Paint and Fill, else shown
  /// on the category of the editor's item (Fill: the first category,
  /// fillable entries only).
  void OpenPanel(LevelCanvasState state);
  /// Lists category `n`'s entries afresh.
  void SelectCategory(int n);
  /// A tap on an entry: chooses it and plays the select sound.
  void SelectObject(const ItemIndex& index);
  /// Chooses the catalogue's entry `id` of `category` for Paint and Fill.
  void SelectObject(int category, int id);
  /// A tap on a locked entry: offers a video that unlocks the kind.
  void BuyObject(UnlockableItems kind);
  /// Asks the ad layer for the video; a finished one unlocks the kind.
  void Buy(UnlockableItems kind);

  int currentCategory() const { return currentCategory_; }
  const std::vector<engine::Handle<itemElem>>& Entries() const { return PanelItemList; }
  /// The picture of a catalogue entry (its own, else the drawn item, else
  /// the eraser for the empty entry).
  std::shared_ptr<engine::Sprite> PreviewOf(int category, int id) const;

  engine::Handle<engine::ui::RectTransform> PanelContentObject;
  engine::Handle<engine::ui::Image> selectedItem;
  engine::Handle<engine::ui::Text> categoryName;
  engine::Handle<engine::ui::RectTransform> toggleGroup;
  engine::Handle<Switch> EnviromentToggle;

 protected:
  void OnDestroy() override;

 private:
  void GatherToggles();
  void OnCategoryClicked(Switch& clicked);
  void MarkChosen();
  void PlaySelectSound() const;

  LevelManager* levelManager = nullptr;
  bool onlyFillable = false;
  int currentCategory_ = 0;
  int chosenCategory_ = -1;
  int chosenId_ = -1;
  std::vector<ItemType> gatheredKinds_;
  std::vector<engine::Handle<itemElem>> PanelItemList;
  std::vector<engine::Handle<Switch>> toggles;
  std::vector<engine::ScopedConnection> toggleClicks_;
  engine::Handle<ItemPreviews> previews_;
};

}  // namespace game
