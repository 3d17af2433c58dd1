#pragma once

#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/items/blob_contacts.h"
#include "game/level/level_item.h"

namespace engine {
class Collider2D;
class GameObject;
class LineRenderer;
class Material;
}  // namespace engine

namespace game {

class GamePlayModifierPickUpChild;

/// A pickup that changes how the blob moves until the blob crosses its
/// beam (its child item): anti-gravity turns the blob's gravity upside down,
/// the jetpack lets the player hold to fly, light speed switches on the
/// light-speed responses. Using it hides it and shows and arms the beam; the
/// beam then ends the effect each time the blob crosses it. A restart shows
/// the pickup again; once used, the beam stays armed for the scene's life,
/// so that a continue from a checkpoint that restored the effect can end it.
/// In the editor the beam is always shown, joined to its pickup by a red line.
/// Only the current blob uses or ends a pickup, once per entry however many
/// of its colliders enter together.
class GamePlayModifierPickUp : public LevelItem {
 public:
  enum class GamePlayModifierPickUpTypes { AntiGravity = 0, LightSpeed = 1, JetPack = 2 };
  enum class ModifierFunctionality { Activator = 0, Deactivator = 1, Notifier = 2 };
  static constexpr const char* kActivatedTag = "ActivatedPickUp";
  static constexpr const char* kBrightness = "_CharacterBrightness";

  /// The cell code of a pickup type: none for light speed, which no grid holds.
  static std::optional<ItemType> CodeOf(GamePlayModifierPickUpTypes type);

  /// The base, then the editor line and the shown beam in Edit mode, or
  /// neither line nor beam in Play and Test.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Also stands the object at the cell's centre; the beam keeps its cell.
  void SetPosition(int x, int y) override;
  /// PickupAntiGravity or PickupJetPack; Null for light speed (no code).
  ItemType Type() const override { return CodeOf(pickUpType).value_or(ItemType::Null); }
  void ResetLevelItem() override { ResetItem(); }

  /// Uses the pickup: tagged used, the effect on, the pickup hidden, the
  /// beam shown and armed. The arguments are not read.
  void Activate(int runningDirection, engine::Collider2D* other);
  /// Ends the effect after a short fade of the blob's brightness; the beam
  /// stays armed. The argument is not read.
  void DeActivate(int runningDirection);
  /// Blinks the blob's brightness, faster the farther the blob runs away,
  /// for as long as there is a blob.
  void Notify();
  /// The restart: the pickup shown and usable again; the beam shown and
  /// armed in Play and Test exactly when the pickup was ever used.
  void ResetItem();
  /// What a touch by the blob does, for the pickup or its beam with that
  /// functionality.
  void Respond(ModifierFunctionality touched);

  bool activeState() const { return activeState_; }
  GamePlayModifierPickUpChild* Beam() const;

  /// Set by the template.
  GamePlayModifierPickUpTypes pickUpType = GamePlayModifierPickUpTypes::AntiGravity;
  ModifierFunctionality functionality = ModifierFunctionality::Activator;
  engine::Handle<engine::GameObject> activatorObject;
  engine::Handle<engine::Collider2D> pickUpCollider;
  std::shared_ptr<engine::Material> editorLineMaterial;
  /// The last value written to the blob's brightness.
  float brightnessValue = 0;
  /// The editor line; only in Edit mode.
  engine::Handle<engine::LineRenderer> line;

 protected:
  void LateUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void SetBrightness(float value);
  engine::Routine FadeOut();
  engine::Routine Blink();

  bool activeState_ = false;
  // Used since the last restart: the pickup's own touch does nothing more.
  bool pickedUp_ = false;
  BlobContacts blob_;
  engine::RoutineHandle fade_;
  engine::RoutineHandle blink_;
};

}  // namespace game
