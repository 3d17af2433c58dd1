/*
 * Builds the row of decoration pieces along a block's edge. Generate destroys the previous pieces,
 * reads the block's width and calls Place cell by cell; Place picks a template, instantiates it
 * under the holder and records it in elems, where the next Generate finds it for removal.
 */
#include "game/items/ground_top_elem.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/item_dice.h"
#include "game/items/level_item_ground.h"
#include "game/level/level_manager.h"

namespace game {

void GroundTopElem::Init() { Generate(); }

void GroundTopElem::Generate() {
  for (const auto& elem : elems) {
    if (elem) engine::Destroy(elem.Get());
  }
  // Emptied before the checks below, so a missing block or holder leaves no pieces behind.
  elems.clear();
  const LevelItemGround* ground = platform.Get();
  if (!ground || !holder) return;
  const int w = ground->Width();
  constexpr float kCell = LevelManager::GRID_SIZE;
  constexpr float kHalf = LevelManager::GRID_HALF_SIZE;
  if (w == 1) {
    if (!centerElems.empty()) Place({centerElems.front()}, 0, 0);
    return;
  }
  if (w == 2) {
    Place(startElems, -kHalf, 0);
    Place(endElems, kHalf, 1);
    return;
  }
  // Distance from the block's middle to the centre of an end cell. Four cells give 4 * 1.05 - 1.05
  // = 3.15, so the pieces stand at -3.15, -1.05, 1.05 and 3.15.
  const float b = static_cast<float>(w) * kHalf - kHalf;
  Place(startElems, -b, 0);
  for (int k = 1; k <= w - 2; ++k) Place(centerElems, static_cast<float>(k) * kCell - b, k);
  Place(endElems, static_cast<float>(w - 1) * kCell - b, w - 1);
}

void GroundTopElem::Place(const std::vector<std::string>& from, float x, int roll) {
  if (from.empty()) return;
  const LevelItemGround* ground = platform.Get();
  // Seeded from the piece's own cell and the edge, so a rebuild picks the same template again as
  // long as the list is unchanged, whatever the other cells rolled.
  ItemDice dice = ItemDice::ForCell(ground->PosX() + roll, ground->PosY(), static_cast<int>(align));
  const std::string& path = from[static_cast<std::size_t>(dice.Index(static_cast<int>(from.size())))];
  engine::GameObject* piece = engine::Resources::Instantiate(path, &holder->transform());
  if (!piece) return;
  piece->transform().SetLocalPosition({x, 0, 0});
  if (align == Align::Down) {
    for (auto* renderer : piece->GetComponentsInChildren<engine::SpriteRenderer>(true)) renderer->SetFlipY(true);
  }
  elems.emplace_back(piece);
}

}  // namespace game
