#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

/// The pieces item templates and the level's frame are put together from.

/// A renderer of `sprite` at draw order `order`, sized to the picture.
engine::SpriteRenderer* AddPicture(engine::GameObject& object, const std::shared_ptr<engine::Sprite>& sprite, int order,
                                   engine::SpriteRenderer::DrawMode mode = engine::SpriteRenderer::DrawMode::Simple);
/// A child object at a local position.
engine::GameObject* AddChild(const char* name, engine::GameObject& parent, engine::Vec3 at);
/// A box collider (a trigger when `trigger`).
engine::BoxCollider2D* AddBox(engine::GameObject& object, engine::Vec2 size, engine::Vec2 offset, bool trigger = false);

/// Called last by a template: its colliders wait, switched off, until the
/// item has taken its place and size. A collider built at the template's
/// place and then moved or resized is built again, and rebuilding thousands
/// of fresh shapes before the next physics step costs the physics engine
/// time that grows with the square of their number.
void HoldColliders(engine::GameObject& root);
/// Switches on the colliders a template held, once the item is placed.
void ReleaseColliders(engine::GameObject& root);
/// Registers an item template whose colliders wait for their item (HoldColliders).
void RegisterItemTemplate(const std::string& path, std::function<engine::GameObject*()> builder);

}  // namespace game
