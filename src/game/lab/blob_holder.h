#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/player/blob_struct.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class BlobHolderManager;
class ImageFiller;
class UICharacterController;

/// One glass on a shelf: the blob that lives in it (its animated figure, its
/// energy bar and refill timer, its hunger and the liquid it wants), a
/// trial glass's golden look, an empty glass to create a blob in, or the slot
/// where a further glass is bought. A glass shows the player's record of its
/// glass index, or a record of its own while it stands for no glass yet.
class BlobHolder : public engine::Behaviour {
 public:
  /// The template the carousels make their glasses from.
  static constexpr const char* kTemplate = "Lab/BlobHolder";
  static void RegisterTemplate();

  /// The glass's record: the player's owned blob of its glass index, or its
  /// own fresh record.
  BlobStruct& Blob();
  const BlobStruct& Blob() const;
  /// Shows the player's record of glass `index` from now on.
  void UsePlayerRecord(int index);
  /// Goes back to a record of its own (`record`), no glass of the player.
  void UseOwnRecord(BlobStruct record);
  /// Whether the glass shows one of the player's glasses.
  bool HasPlayerRecord() const { return recordIndex_ >= 0; }
  int RecordIndex() const { return recordIndex_; }

  HolderState State() const { return state; }
  /// Sets the displayed state and the record's together.
  void SetState(HolderState s);

  /// The tap on the glass; what it does depends on the state.
  void Add();
  /// Glides the carousel until this glass stands in the centre, where it
  /// becomes the selected glass.
  void Select();
  /// Becomes the current carousel's selected glass at once.
  void SetSelectedGlass();
  void GlassHideShow();
  /// With energy left: the blob's recipe becomes the one the player runs with.
  void UseBlob();
  /// Creates the figure when there is none, then refreshes the energy.
  void Initialize();
  void RefreshEnergy();
  void UpdateState(bool generation);
  /// Liquid of the mixer index pours into the glass (the feeder's "container_food").
  void PlayFeeding(int mixerIndex);

  HolderState state = HolderState::None;
  /// Coins for a further glass: 100 per glass already on the carousel,
  /// between 200 and 600; worked out each time the glass is shown.
  int priceCount = 200;

  engine::Handle<UICharacterController> thisBlobController;
  engine::Handle<engine::ui::RectTransform> blobPosition;
  engine::Handle<engine::GameObject> glass, empty, active, addSlot, needFood, HP, tapToCreateImage, emptyCapImage,
      fillableGlassImage, foodFlowParticle, trialBadge;
  std::vector<engine::Handle<engine::GameObject>> normal, trial;
  /// One icon per liquid; only the wanted one shows.
  engine::Handle<engine::GameObject> vials[5];
  engine::Handle<engine::ui::Text> price, needResources, energyText, EnergyTimer;
  engine::Handle<ImageFiller> energyBar;
  engine::Handle<engine::ui::Image> HPBar;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowLook(bool trialLook);
  void ShowFigure(bool shown);
  float EnergyRatio() const;
  bool IsSelected() const;
  engine::Routine Feeding(engine::Color color);
  engine::Routine Wobble();

  BlobStruct ownRecord_;
  int recordIndex_ = -1;
  int shownEnergy_ = -1;
};

}  // namespace game
