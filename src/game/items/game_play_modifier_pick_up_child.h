#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/items/blob_contacts.h"
#include "game/items/game_play_modifier_pick_up.h"
#include "game/level/level_item_child.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// The beam of a modifier pickup: a vertical strip through its cell from
/// the nearest solid thing below to the nearest solid thing above (the grid's
/// top and the ground line when there is none), so the blob cannot pass it
/// without touching it. Re-measured after every build and whenever it moves.
class GamePlayModifierPickUpChild : public LevelItemChild, public IAtlasChanged {
 public:
  /// One drawn part of the beam, stretched over it (reaching `border` beyond
  /// both ends), or only moved to its middle when `justPosition`.
  struct VisualEffect {
    engine::Handle<engine::GameObject> transform;
    engine::Handle<engine::SpriteRenderer> renderer;
    /// The sprite's width, taken when the beam is created.
    float rendererWidth = 0;
    float border = 0;
    bool justPosition = false;
  };

  /// Also re-measures the beam at its new cell.
  void SetPosition(int x, int y) override;
  /// Measures the beam from its cell up and down; nothing without a pickup.
  void OnAtlasChanged() override;
  /// Shows and arms the beam, or hides and disarms it.
  void Activate(bool active);

  GamePlayModifierPickUp* Pickup() const;
  bool isArmed() const;

  /// Set by the template.
  GamePlayModifierPickUp::ModifierFunctionality functionality =
      GamePlayModifierPickUp::ModifierFunctionality::Deactivator;
  std::vector<VisualEffect> visualEffects;
  engine::Handle<engine::GameObject> top;
  engine::Handle<engine::GameObject> bottom;
  /// Taken when the beam is created.
  engine::Handle<engine::BoxCollider2D> collider;
  float colliderWidth = 0;

 protected:
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  BlobContacts blob_;
};

}  // namespace game
