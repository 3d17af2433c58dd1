#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

/// The finish gate's catch: the blob that runs into it is sucked into the
/// tube, and the current blob's arrival ends the run: a win once the in-game
/// tutorial is over, or when the run touched any platform.
class FinalPoint : public engine::Behaviour {
 public:
  /// Puts the catch on a finish object whose cell's lower-left corner is
  /// its position: the trigger in the gate, the tube's mouth at the swirl
  /// (`stargateEffect`, "Gate/StargateEffect" below it) and the
  /// tube's end high above it.
  static FinalPoint* Equip(engine::GameObject& finish);

  engine::Handle<engine::GameObject> stargateEffect;
  engine::Handle<engine::GameObject> tubeStartPositionObject;
  engine::Handle<engine::GameObject> tubeEndPositionObject;
  /// The last object that arrived.
  engine::Handle<engine::GameObject> player;

 protected:
  /// Listens to the run's starts while enabled: a new run shows the swirl again.
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::ScopedConnection starting_;
};

}  // namespace game
