#pragma once

#include <memory>

#include "engine/core/behaviour.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// Snaps shut on the blob: the first entry of the blob into its box trigger
/// calls Die, switches the box off and shows the snapped picture. A snapped
/// trap stays harmless for the rest of the scene, even when a helmet saved
/// the blob.
class BearTrap : public engine::Behaviour {
 public:
  /// Set by the template: the snapped picture.
  std::shared_ptr<engine::Sprite> activatedSprite;

  bool isSnapped() const { return snapped_; }

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  bool snapped_ = false;
};

}  // namespace game
