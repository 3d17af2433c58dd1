/*
 * Puts a parent's children into drawing order by rewriting their sibling indices.
 */
#include "game/foundation/gui_utility.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void GuiUtility::SortDirectChildren(engine::Transform& parent) {
  // Sorts a copy, since SetSiblingIndex changes the parent's own order.
  std::vector<engine::Transform*> children(parent.children().begin(), parent.children().end());
  // Stable, so children with equal state and z keep their order; z -0.001 comes before -0.003.
  std::stable_sort(children.begin(), children.end(), [](engine::Transform* a, engine::Transform* b) {
    bool activeA = a->gameObject().activeInHierarchy();
    bool activeB = b->gameObject().activeInHierarchy();
    if (activeA != activeB) return activeA;
    return a->localPosition().z > b->localPosition().z;
  });
  for (int i = 0; i < static_cast<int>(children.size()); ++i) children[static_cast<std::size_t>(i)]->SetSiblingIndex(i);
}

}  // namespace game
