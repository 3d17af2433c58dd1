#pragma once

#include "engine/core/math_types.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// Small pieces the run's templates are built from.
/// A new child of `parent` at the local point `at`.
engine::GameObject* NewChild(const char* name, engine::GameObject& parent, engine::Vec3 at = engine::Vec3(0));
/// A renderer on `object` showing the registered sprite `sprite`, tinted.
engine::SpriteRenderer* AddSprite(engine::GameObject& object, const char* sprite, int order,
                                  engine::Color color = engine::Color());

}  // namespace game
