#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// A plain kill zone: the blob dies when one of its colliders enters a
/// trigger on this object.
class KillOnContact : public engine::Behaviour {
 public:
  /// Set by the template: neither the helmet nor the moment after it saves the blob.
  bool evenWithHelmet = false;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
