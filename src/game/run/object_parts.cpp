/*
 * Creates parented objects and sprite renderers, and returns each pointer so the caller can set it
 * up further.
 */
#include "game/run/object_parts.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"

namespace game {

engine::GameObject* NewChild(const char* name, engine::GameObject& parent, engine::Vec3 at) {
  engine::GameObject* child = engine::GameObject::Create(name, &parent.transform());
  // The parent was given at creation, so `at` is measured in the parent's space and follows its
  // scale and rotation.
  child->transform().SetLocalPosition(at);
  return child;
}

engine::SpriteRenderer* AddSprite(engine::GameObject& object, const char* sprite, int order, engine::Color color) {
  auto* renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Get(sprite));
  renderer->SetSortingOrder(order);
  renderer->SetColor(color);
  return renderer;
}

}  // namespace game
