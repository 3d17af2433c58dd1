#pragma once

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "game/items/collectible.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// A vial of one of the five liquids (id 0..4: green, blue, black, red,
/// white). Picked up, it adds to the run's liquid of its colour and flies to
/// that HUD counter, with a chime and a splash; the black vial (id 2) banks
/// nothing and does not fly.
class Vial : public Collectible {
 public:
  /// The cell code of vial `id`: PickupVial0 + id for 0..4, none otherwise.
  static std::optional<ItemType> VialCode(int id);
  /// PickupVial0 + id; Null for an id without a code, which no grid holds.
  ItemType Type() const override { return VialCode(id).value_or(ItemType::Null); }
  /// Also clears the last splash (or makes the splash when there is none yet).
  void ResetItem() override;

  /// Set by the template.
  int id = 0;
  engine::Handle<engine::SpriteRenderer> render;
  /// The template path of the splash, and the splash made from it (beside
  /// the vial, not under it, so it plays while the vial is hidden).
  std::string collPS;
  engine::Handle<engine::GameObject> ps;

 protected:
  void Start() override;
  void PickUp(GameStateController* state) override;
  void OnDestroy() override;

 private:
  void MakeSplash();
};

}  // namespace game
