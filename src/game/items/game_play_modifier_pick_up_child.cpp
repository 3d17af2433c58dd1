/*
 * Fits a vertical beam between the solid things above and below its cell and passes the blob's
 * touches on to the pickup. SetPosition and the atlas callback both lead to OnAtlasChanged, which
 * casts a ray each way and sizes the collider, the pick box, the end markers and the drawn parts
 * from the two hits. Widths come from Awake, so only the height follows the level.
 */
#include "game/items/game_play_modifier_pick_up_child.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

// The y of the first solid thing along the ray that belongs to neither the
// beam nor its pickup (both hang under the pickup's object). Items that the
// build just replaced still stand until the frame ends; they do not count.
std::optional<float> FirstSolid(engine::Vec2 from, engine::Vec2 direction, const engine::Transform& pickup) {
  // Asks for all hits instead of one, because a skipped collider can stand in front of the solid
  // one.
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::RaycastAll(from, direction, engine::Physics2D::Infinity, engine::Physics2D::AllLayers,
                                     engine::QueryTriggers::Hit)) {
    const engine::Collider2D& c = *hit.collider;
    if (c.isTrigger() || c.IsDestroying() || c.transform().IsChildOf(&pickup)) continue;
    return hit.point.y;
  }
  return std::nullopt;
}

}  // namespace

void GamePlayModifierPickUpChild::Awake() {
  collider = GetComponent<engine::BoxCollider2D>();
  // Kept because the box is later resized in both directions at once and its width must stay as
  // the template made it.
  if (collider) colliderWidth = collider->size().x;
  for (VisualEffect& effect : visualEffects) {
    if (effect.renderer) effect.rendererWidth = effect.renderer->size().x;
  }
}

GamePlayModifierPickUp* GamePlayModifierPickUpChild::Pickup() const {
  return dynamic_cast<GamePlayModifierPickUp*>(Parent());
}

void GamePlayModifierPickUpChild::SetPosition(int x, int y) {
  LevelItemChild::SetPosition(x, y);
  // Measured after the base has moved the object, since the rays start from its position.
  OnAtlasChanged();
}

void GamePlayModifierPickUpChild::OnAtlasChanged() {
  const GamePlayModifierPickUp* pickup = Pickup();
  if (!pickup) return;
  const engine::Vec3 at = transform().position();
  const engine::Transform& owner = pickup->transform();
  const float gridTop = vrelAtlas ? static_cast<float>(vrelAtlas->Height()) * LevelManager::GRID_SIZE : at.y;
  const float topY = FirstSolid({at.x, at.y}, {0, 1}, owner).value_or(gridTop);
  const float bottomY = FirstSolid({at.x, at.y}, {0, -1}, owner).value_or(0.0f);
  // With the beam at y = 3, the floor at 1 and the ceiling at 9, length is 8, middle is 5 and the
  // collider's offset is 5 - 3 = 2. If the top lies below the bottom, the length becomes 0 instead
  // of negative.
  const float length = std::max(topY - bottomY, 0.0f);
  const float middle = bottomY + length / 2;
  if (engine::BoxCollider2D* box = collider.Get()) {
    box->SetSize({colliderWidth, length});
    box->SetOffset({0, middle - at.y});
  }
  // The editor picks the beam anywhere along it, and never by less than a cell.
  visualSize.y = std::max(length, LevelManager::GRID_SIZE);
  visualOffset.y = middle - at.y;
  // Works in world coordinates and changes only the height, so a marker keeps its x and z.
  auto moveTo = [](engine::GameObject* marker, float y) {
    if (!marker) return;
    const engine::Vec3 p = marker->transform().position();
    marker->transform().SetPosition({p.x, y, p.z});
  };
  moveTo(top.Get(), topY);
  moveTo(bottom.Get(), bottomY);
  for (VisualEffect& effect : visualEffects) {
    engine::GameObject* part = effect.transform.Get();
    if (!part) continue;
    // The border widens both ends alike: 1 to 9 with a border of 0.5 becomes 0.5 to 9.5, so the
    // part grows to 9 while its middle stays at 5.
    const float lo = bottomY - effect.border;
    const float hi = topY + effect.border;
    moveTo(part, lo + (hi - lo) / 2);
    if (!effect.justPosition && effect.renderer) effect.renderer->SetSize({effect.rendererWidth, hi - lo});
  }
}

void GamePlayModifierPickUpChild::Activate(bool active) {
  if (engine::BoxCollider2D* box = collider.Get()) box->SetEnabled(active);
  for (VisualEffect& effect : visualEffects) {
    if (engine::GameObject* part = effect.transform.Get()) part->SetActive(active);
  }
  gameObject().SetActive(active);
}

bool GamePlayModifierPickUpChild::isArmed() const {
  const engine::BoxCollider2D* box = collider.Get();
  // The collider's own switch is not enough: a hidden parent also disarms the beam.
  return gameObject().activeInHierarchy() && box && box->enabled();
}

void GamePlayModifierPickUpChild::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!blob_.Enter(other)) return;
  // Hands over the beam's own functionality, not the pickup's, so one Respond serves both.
  if (GamePlayModifierPickUp* pickup = Pickup()) pickup->Respond(functionality);
}

void GamePlayModifierPickUpChild::OnTriggerExit2D(engine::Collider2D& other) { blob_.Exit(other); }

}  // namespace game
