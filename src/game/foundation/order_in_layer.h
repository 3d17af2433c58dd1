#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// Gives the object's mesh renderer a sorting order, so meshes sort among
/// sprites.
class OrderInLayer : public engine::Behaviour {
 public:
  int orderInLayer = 0;
  /// Applies `orderInLayer` now (after a change in a template).
  void Apply();

 protected:
  void Awake() override { Apply(); }
};

}  // namespace game
