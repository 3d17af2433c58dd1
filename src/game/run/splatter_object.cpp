#include "game/run/splatter_object.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/run/effect_sprites.h"
#include "game/run/splatter_handler.h"

namespace game {
namespace {

using engine::Vec3;

// Over the level's items, under the blob.
constexpr int kSplatOrder = 30;
// Shorter than this, the way from the blob to the splash has no direction.
constexpr float kNoDirection = 1e-4f;

engine::GameObject* BuildSplatter() {
  EffectSprites::Register();
  engine::GameObject* root = engine::GameObject::Create(SplatterHandler::kSplatterTemplate);
  // About three blobs wide.
  root->transform().SetLocalScale(Vec3(1.6f, 1.6f, 1));
  auto* splash = root->AddComponent<SplatterObject>();
  auto* look = root->AddComponent<engine::SpriteRenderer>();
  look->SetSprite(engine::Sprites::Get(EffectSprites::kSplat));
  look->SetSortingOrder(kSplatOrder);
  splash->sprite = look;
  splash->splatterSprites = {{engine::Sprites::Get(EffectSprites::kSplat), SplatterObject::SplatterTypes::Simple},
                             {engine::Sprites::Get(EffectSprites::kSplat), SplatterObject::SplatterTypes::DistanceSplash}};
  // Quick out, slow to settle: paint slapped on the ground.
  splash->splatterCurve = engine::AnimationCurve({{0, 0, 0, 4}, {0.35f, 0.92f, 1, 1}, {1, 1, 0, 0}});
  engine::GameObject* drops = engine::GameObject::Create("Drops", &root->transform());
  auto* ps = drops->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.1f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 14}};
  ps->spreadAngle = 120;
  ps->startSpeed = 5;
  ps->startLifetime = 0.5f;
  ps->startSize = 0.3f;
  ps->gravity = 14;
  ps->sprite = engine::Sprites::Get(EffectSprites::kDrop);
  ps->colorOverLifetime = engine::Gradient(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0));
  ps->SetSortingOrder(kSplatOrder + 1);
  splash->ps = ps;
  return root;
}

}  // namespace

void SplatterObject::RegisterTemplate() {
  engine::Resources::RegisterTemplate(SplatterHandler::kSplatterTemplate, BuildSplatter);
}

Vec3 SplatterObject::FlightDirection(Vec3 from, Vec3 to) {
  const engine::Vec2 way(to.x - from.x, to.y - from.y);
  const float length = glm::length(way);
  if (!(length > kNoDirection)) return Vec3(0);
  return Vec3(way / length, 0);
}

void SplatterObject::Initialize(SplatterTypes type, Vec3 from) {
  engine::SpriteRenderer* look = sprite.Get();
  for (const SplatterSprites& entry : splatterSprites) {
    if (entry.splatterType == type && look) look->SetSprite(entry.sprite);
  }
  if (!inited) defLocalScale = transform().localScale();
  transform().SetLocalScale(Vec3(0));
  inited = true;
  StopRoutine(splash_);
  splash_ = StartRoutine(Splash(from));
}

engine::Routine SplatterObject::Splash(Vec3 from) {
  const Vec3 dir = FlightDirection(from, transform().position());
  const Vec3 start(from.x, from.y, transform().position().z);
  // The paint flies to where it was put (the surface it hit), no farther:
  // thrown on past it, a splash on a thin platform would land in the air.
  const Vec3 to = transform().position();
  if (engine::ParticleSystem* drops = ps.Get()) {
    // The drops fly back the way the paint came from; straight up without one.
    if (dir != Vec3(0)) drops->direction = glm::degrees(std::atan2(-dir.y, -dir.x));
  }
  if (engine::SpriteRenderer* look = sprite.Get()) look->SetColor(color);
  for (engine::ParticleSystem* drops : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
    drops->startColor = color;
    drops->SetStencil({engine::StencilState::Mode::Equal, stencil});
    drops->properties().SetInt(SplatterHandler::kStencilValue, stencil);
    drops->Clear();
    drops->Play();
  }
  float elapsed = 0;
  while (elapsed < time) {
    elapsed += engine::Time::deltaTime();
    const float a = std::clamp(splatterCurve.Evaluate(elapsed / time), 0.0f, 1.0f);
    transform().SetLocalScale(defLocalScale * a);
    transform().SetPosition(start + (to - start) * a);
    co_await engine::NextFrame{};
  }
}

}  // namespace game
