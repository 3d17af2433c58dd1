#include "game/items/spike_blob_eater.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void SpikeBlobEater::OnCreated() {
  LevelItemPlatform::OnCreated();
  if (plant) {
    origPos = plant->transform().localPosition();
    plant->SetActive(false);
  }
  SetWarning(0);
}

void SpikeBlobEater::SetWarning(float alpha) {
  if (colorAble) colorAble->SetColor(colorAble->color().WithAlpha(alpha));
}

void SpikeBlobEater::OnTriggerEnter2D(engine::Collider2D&) {
  if (!gameObject().activeInHierarchy()) return;
  StopRoutine(cur);
  // Each eater rolls its own times from its cell, so every try of a level plays the same.
  if (!seeded_) {
    dice_ = ItemDice::ForCell(map_x, map_y);
    seeded_ = true;
  }
  cur = StartRoutine(Grow());
}

engine::Routine SpikeBlobEater::Grow() {
  const float growTime = std::max(dice_.Range(randomGrowTime.x, randomGrowTime.y), 1e-3f);
  const float growDelay = std::max({dice_.Range(randomGrowDelay.x, randomGrowDelay.y), warnTime, 1e-3f});
  engine::Vec3 up(0, 1, 0);
  if (plant) {
    engine::Transform* parent = plant->transform().parent();
    up = parent ? parent->InverseTransformDirection(plant->transform().up()) : plant->transform().up();
  }
  const engine::Vec3 target = origPos + up * growHeight;
  const float w = std::clamp(warnTime / growDelay, 1e-3f, 1.0f);
  float h = 0;
  float a = 0;
  while (h < 1) {
    const float dt = engine::Time::deltaTime();
    h += dt / growDelay;
    if (h > 1 - w) {
      a += dt / w * 3;
      if (a > 1) a = 0;
      SetWarning(a);
    }
    co_await engine::NextFrame{};
  }
  SetWarning(0);
  if (!plant) co_return;
  plant->SetActive(true);
  h = 0;
  while (h < 1) {
    h += engine::Time::deltaTime() / growTime;
    if (plant) plant->transform().SetLocalPosition(origPos + (target - origPos) * std::min(h, 1.0f));
    co_await engine::NextFrame{};
  }
  if (pS) pS->Play();
  if (plant) plant->transform().SetLocalPosition(target);
}

void SpikeBlobEater::ResetLevelItem() {
  LevelItemPlatform::ResetLevelItem();
  StopRoutine(cur);
  if (plant) {
    plant->transform().SetLocalPosition(origPos);
    plant->SetActive(false);
  }
  SetWarning(0);
  seeded_ = false;
}

}  // namespace game
