/*
 * Draws an outline around a level item and sizes it in world units. Create adds the renderer
 * before the selector, because Awake looks it up on the same object and fits the frame straight
 * away. After that the frame follows its item as a child object, without being fitted again.
 */
#include "game/editor/item_selector.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/editor/editor_sprites.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

// Over the item it frames and its neighbours.
constexpr int kFrameOrder = 400;
// The outline stands a little outside what it frames.
constexpr float kMargin = 0.12f;

}  // namespace

ItemSelector* ItemSelector::Create(engine::Transform& on) {
  engine::GameObject* object = engine::GameObject::Create("ItemSelector", &on);
  auto* picture = object->AddComponent<engine::SpriteRenderer>();
  picture->SetSprite(EditorSprites::Frame());
  picture->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
  picture->SetSortingOrder(kFrameOrder);
  return object->AddComponent<ItemSelector>();
}

void ItemSelector::Awake() {
  renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  item = gameObject().GetComponentInParent<LevelItem>();
  UpdateOnce();
}

void ItemSelector::UpdateOnce() {
  LevelItem* framed = item.Get();
  engine::SpriteRenderer* picture = renderer.Get();
  if (!framed || !picture) return;
  constexpr float kCell = LevelManager::GRID_SIZE;
  if (auto visual = framed->VisualArea(); visual && (framed->Type() == ItemType::Checkpoint ||
                                                     framed->Type() == ItemType::ChildItem)) {
    area_ = *visual;
  } else {
    area_ = engine::Rect{static_cast<float>(framed->PosX()) * kCell, static_cast<float>(framed->PosY()) * kCell,
                         static_cast<float>(framed->Width()) * kCell, static_cast<float>(framed->Height()) * kCell};
  }
  // Undoes the parent's scale: under a parent scaled by 2 the frame gets 0.5 and keeps its world
  // size. An axis scaled to 0 uses 1, which avoids a division by zero.
  const engine::Vec3 scale = transform().parent() ? transform().parent()->lossyScale() : engine::Vec3(1);
  const engine::Vec3 inverse(scale.x != 0 ? 1 / scale.x : 1, scale.y != 0 ? 1 / scale.y : 1, 1);
  transform().SetLocalScale(inverse);
  transform().SetPosition({area_.x + area_.width / 2, area_.y + area_.height / 2, 0});
  // The margin counts on both sides, so each dimension grows by 0.24.
  picture->SetSize({area_.width + 2 * kMargin, area_.height + 2 * kMargin});
}

}  // namespace game
