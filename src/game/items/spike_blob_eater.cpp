/*
 * Runs a trap plant from its trigger to its reset. An entry starts one routine that waits, blinks
 * the warning, then moves the plant from its stored rest position to a target above it. That
 * position is read at creation, before anything moves the plant, and both growth and reset work
 * from it, so repeated runs never drift.
 */
#include "game/items/spike_blob_eater.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void SpikeBlobEater::OnCreated() {
  LevelItemPlatform::OnCreated();
  if (engine::GameObject* grower = plant.Get()) {
    origPos = grower->transform().localPosition();
    grower->SetActive(false);
  }
  SetWarning(0);
}

void SpikeBlobEater::SetActive(bool value) {
  if (value != active) MarkReached(value);
}

void SpikeBlobEater::SetWarning(float alpha) {
  if (engine::SpriteRenderer* warning = colorAble.Get()) warning->SetColor(warning->color().WithAlpha(alpha));
}

float SpikeBlobEater::Draw(engine::Vec2 range) {
  // The distribution needs its lower bound first, so a range given backwards is put in order.
  const float low = std::min(range.x, range.y), high = std::max(range.x, range.y);
  return std::uniform_real_distribution<float>(low, high)(random_);
}

void SpikeBlobEater::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!gameObject().activeInHierarchy()) return;
  StopRoutine(cur);
  cur = StartRoutine(Grow());
}

engine::Routine SpikeBlobEater::Grow() {
  const float growTime = std::max(Draw(randomGrowTime), 1e-4f);
  // The delay is never shorter than the warning, which keeps warnShare at 1 or less; the tiny
  // floor prevents division by zero.
  const float growDelay = std::max({Draw(randomGrowDelay), warnTime, 1e-4f});
  engine::GameObject* grower = plant.Get();
  const engine::Vec3 up = grower ? grower->transform().localRotation() * engine::Vec3(0, 1, 0) : engine::Vec3(0, 1, 0);
  const engine::Vec3 target = origPos + up * growHeight;
  const float warnShare = warnTime / growDelay;

  // The wait: the warning blinks through its last warnTime seconds.
  float alpha = 0;
  for (float h = 0; h < 1;) {
    h += engine::Time::deltaTime() / growDelay;
    // With warnTime 0.5 and a delay of 0.8, warnShare is 0.625, so blinking starts once h passes
    // 0.375, after 0.3 s.
    if (h > 1 - warnShare && warnShare > 0) {
      alpha += engine::Time::deltaTime() / warnShare * 3;
      if (alpha > 1) alpha = 0;
      SetWarning(alpha);
    }
    co_await engine::NextFrame{};
  }
  SetWarning(0);
  // Fetched again after the waits, since the plant may have gone while the routine was suspended.
  grower = plant.Get();
  if (grower) grower->SetActive(true);

  // The plant comes out of the pot.
  for (float h = 0; h < 1;) {
    h += engine::Time::deltaTime() / growTime;
    if (grower = plant.Get(); grower) grower->transform().SetLocalPosition(glm::mix(origPos, target, std::min(h, 1.0f)));
    // No wait follows the last step, so the burst plays in the frame the plant arrives.
    if (h < 1) co_await engine::NextFrame{};
  }
  if (engine::ParticleSystem* burst = pS.Get()) burst->Play();
  if (grower = plant.Get(); grower) grower->transform().SetLocalPosition(target);
}

void SpikeBlobEater::ResetLevelItem() {
  LevelItemPlatform::ResetLevelItem();
  // Stopped before the plant is put back, or a running growth would move it out again next frame.
  StopRoutine(cur);
  if (engine::GameObject* grower = plant.Get()) {
    grower->transform().SetLocalPosition(origPos);
    grower->SetActive(false);
  }
  SetWarning(0);
}

void SpikeBlobEater::RestartLevelItem(bool onlyPlatforms) {
  LevelItemPlatform::RestartLevelItem(onlyPlatforms);
  ResetItem();
}

}  // namespace game
