/*
 * Copies the component's number to the mesh renderer, doing nothing without one.
 */
#include "game/foundation/order_in_layer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void OrderInLayer::Apply() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetSortingOrder(orderInLayer);
}

}  // namespace game
