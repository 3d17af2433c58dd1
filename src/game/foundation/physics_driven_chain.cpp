/*
 * Pushes the chain's last link on each physics step, skipping the step while the link or the map
 * is missing.
 */
#include "game/foundation/physics_driven_chain.h"

#include "engine/physics/rigidbody2d.h"
#include "game/foundation/scrollable_map_panel.h"
#include "game/foundation/vector_extension.h"

namespace game {

void PhysicsDrivenChain::FixedUpdate() {
  ScrollableMapPanel* map = ScrollableMapPanel::Instance();
  if (!lastPart || !map) return;
  // The vector is a range here, from minus to plus `randomization`.
  float jitter = VectorExtension::RandomVec(engine::Vec2(-randomization, randomization));
  lastPart->AddForce(map->velocity() + engine::Vec2(jitter, 0));
}

}  // namespace game
