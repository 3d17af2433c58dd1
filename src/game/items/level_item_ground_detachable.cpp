/*
 * Spreads a ground's decorations over its width by moving the template's own to the first cell and
 * copying them for the rest, always starting from origpos so that repeated sizing does not drift.
 */
#include "game/items/level_item_ground_detachable.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/level/level_manager.h"

namespace game {

void LevelItemGroundDetachable::OnCreated() {
  LevelItemGround::OnCreated();
  origpos.clear();
  // An empty handle still adds an entry, so both lists keep the same indices.
  for (const Decoration& d : randomScales) origpos.push_back(d.object ? d.object->transform().localPosition() : engine::Vec3(0));
}

void LevelItemGroundDetachable::SetSize(int w, int h) {
  LevelItemGround::SetSize(w, h);
  SetWidth(w);
}

void LevelItemGroundDetachable::SetWidth(int w) {
  if (randomScales.empty()) return;
  for (const auto& copy : temp) {
    if (copy) engine::Destroy(copy.Get());
  }
  temp.clear();
  // For 3 cells the shift is two half cells, 2.1, which puts a decoration from x = 0 at -2.1, 0
  // and 2.1.
  const float shift = static_cast<float>(w - 1) * LevelManager::GRID_HALF_SIZE;
  for (std::size_t i = 0; i < randomScales.size() && i < origpos.size(); ++i) {
    engine::GameObject* decoration = randomScales[i].object.Get();
    if (!decoration) continue;
    const engine::Vec3 first = origpos[i] - engine::Vec3(shift, 0, 0);
    decoration->transform().SetLocalPosition(first);
    for (int j = 1; j < w; ++j) {
      engine::GameObject* copy =
          engine::Resources::Instantiate(randomScales[i].templatePath, decoration->transform().parent());
      if (!copy) break;
      copy->transform().SetLocalPosition(first + engine::Vec3(static_cast<float>(j) * LevelManager::GRID_SIZE, 0, 0));
      temp.emplace_back(copy);
    }
  }
}

}  // namespace game
