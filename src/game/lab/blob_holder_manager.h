#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "engine/ui/event_handlers.h"
#include "game/player/blob_struct.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

class BlobHolder;
class ScrollToCenter;

/// A horizontal carousel of glasses that snaps the glass nearest its centre
/// there and keeps that one selected. It is rebuilt from the player's owned
/// blobs each time it is shown, so glasses never outlive their screen. The
/// carousel shown last is the current one, which the lab machines, the level
/// selector and the blob choice act on; none once it is destroyed.
///
/// The player's owned blobs hold one record per glass, record i for glass i,
/// and `numberOfBlobHolders` counts the glasses (the buy slot not counted).
class BlobHolderManager : public engine::SingletonBehaviour<BlobHolderManager, engine::SingletonRules{
                              .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::None}>,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IEndDragHandler {
 public:
  /// Width of the room one glass takes on the carousel, canvas units.
  static constexpr float kGlassSpacing = 330;
  static constexpr float kGlassWidth = 300;

  /// The current carousel, or null.
  static BlobHolderManager* Current() { return FindInstance(); }
  /// A carousel filling `parent`: a scroll view over a row of glasses.
  /// `onlyFilledGlasses` shows only the blobs that have energy (and no buy
  /// slot).
  static BlobHolderManager* Build(engine::ui::RectTransform& parent, bool onlyFilledGlasses);
  /// From a level scene back to the menu scene, which opens the lab first.
  static void GotoCreationMenu();

  const std::vector<engine::Handle<BlobHolder>>& BlobHolders() const { return blobHolders_; }
  /// The selected glass, or null.
  BlobHolder* SelectedGlass() const { return selectedGlass.Get(); }
  void SetSelectedGlass(BlobHolder* holder);

  /// Appends a glass in `state` with a fresh record; with `save` the record
  /// joins the player's owned blobs and the glasses are saved.
  BlobHolder* AddHolder(HolderState state, bool save);
  /// Counts the glasses (the buy slot not counted), numbers each record by
  /// its place, saves them and the profile.
  void SaveBlobHoders();
  void UpdateAllBlobHolderState();
  /// Rebuilds the glasses from the player's owned blobs.
  void Rebuild();

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;
  /// The scroll view moved: a slow glide that nobody drags snaps.
  void ValueChange();
  /// The glass whose centre is nearest the view's centre (the earlier one on
  /// a tie); it becomes the selected glass at once.
  BlobHolder* FindNearest();

  bool onlyFilledGlasses = false;
  bool drag = false;
  std::string glassTemplate = "Lab/BlobHolder";
  engine::Handle<ScrollToCenter> scroller;
  engine::Handle<engine::ui::ScrollRect> scroll;
  engine::Handle<engine::ui::RectTransform> container;
  engine::Handle<engine::ui::Text> headertext;
  engine::Handle<engine::GameObject> background;
  engine::Handle<BlobHolder> selectedGlass;

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void LayOut();
  void SnapToNearest();
  float OffCentre(const BlobHolder& holder) const;

  std::vector<engine::Handle<BlobHolder>> blobHolders_;
  engine::ScopedConnection valueChanged_;
  float laidOutWidth_ = -1;
};

}  // namespace game
