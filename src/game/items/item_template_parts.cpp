/*
 * Puts game objects together for item templates and keeps their colliders off until the item is in
 * place. RegisterItemTemplate wraps a builder so that each root it returns goes through
 * HoldColliders; ReleaseColliders has to run on that root after placing and sizing. Both walk the
 * whole tree under the root.
 */
#include "game/items/item_template_parts.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"

namespace game {

engine::SpriteRenderer* AddPicture(engine::GameObject& object, const std::shared_ptr<engine::Sprite>& sprite, int order,
                                   engine::SpriteRenderer::DrawMode mode) {
  auto* renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(sprite);
  renderer->SetDrawMode(mode);
  // Without a sprite there is no picture to measure, so the renderer's size is left alone.
  if (sprite) renderer->SetSize(sprite->worldSize());
  renderer->SetSortingOrder(order);
  return renderer;
}

engine::GameObject* AddChild(const char* name, engine::GameObject& parent, engine::Vec3 at) {
  engine::GameObject* child = engine::GameObject::Create(name, &parent.transform());
  child->transform().SetLocalPosition(at);
  return child;
}

engine::BoxCollider2D* AddBox(engine::GameObject& object, engine::Vec2 size, engine::Vec2 offset, bool trigger) {
  auto* box = object.AddComponent<engine::BoxCollider2D>();
  box->SetSize(size);
  box->SetOffset(offset);
  box->SetIsTrigger(trigger);
  return box;
}

namespace {

// Depth-first, the object before its children, as GetComponentsInChildren
// lists them, without a list: every item of a build asks twice. Switching
// a collider changes neither the components nor the children it walks.
void SetCollidersEnabled(engine::GameObject& object, bool enabled) {
  for (const auto& component : object.components()) {
    if (auto* collider = component->As<engine::Collider2D>()) collider->SetEnabled(enabled);
  }
  for (engine::Transform* child : object.transform().children()) SetCollidersEnabled(child->gameObject(), enabled);
}

}  // namespace

void HoldColliders(engine::GameObject& root) { SetCollidersEnabled(root, false); }

// Switches on every collider in the tree, including one the builder had itself switched off.
void ReleaseColliders(engine::GameObject& root) { SetCollidersEnabled(root, true); }

void RegisterItemTemplate(const std::string& path, std::function<engine::GameObject*()> builder) {
  engine::Resources::RegisterTemplate(path, [builder = std::move(builder)] {
    engine::GameObject* root = builder();
    // Runs after the builder, so colliders on children added late are held too; a null root is
    // passed on untouched.
    if (root) HoldColliders(*root);
    return root;
  });
}

}  // namespace game
