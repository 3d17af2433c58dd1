#include "game/items/scale_up_platform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;

}  // namespace

bool ScaleUpPlatform::Editing() const {
  const GameStateController* state = GameStateController::Instance();
  return state && state->sceneMode() == SceneMode::Edit;
}

void ScaleUpPlatform::OnCreated() {
  LevelItemPlatform::OnCreated();
  // Read once: read again at every Init, the zone would take its own
  // stretched size as the one-cell size and grow with every rebuild.
  if (upTrigger) {
    upTriggerSize = upTrigger->size();
    upTriggerOffset_ = upTrigger->offset();
  }
}

void ScaleUpPlatform::SizeZone(int h) {
  if (!upTrigger) return;
  // The zone stretches toward the free end, as the body grows, so that it
  // always reaches as far past the grown top as past the waiting one: what
  // comes from there sets the growth off before it meets the body.
  const float extra = static_cast<float>(h - 1) * kCell;
  upTrigger->SetSize({upTriggerSize.x, upTriggerSize.y + extra});
  upTrigger->SetOffset({upTriggerOffset_.x, upTriggerOffset_.y + (inverse ? -extra : extra) / 2});
}

void ScaleUpPlatform::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  scaledHeight = h;
  SizeZone(scaledHeight);
  LevelItemPlatform::Init(grid, x, y, w, Editing() ? h : 1);
}

void ScaleUpPlatform::SetSize(int w, int h) {
  if (scaledHeight < h) SizeZone(h);
  LevelItemPlatform::SetSize(w, h);
}

void ScaleUpPlatform::SetPosition(int x, int y) {
  if (Editing()) {
    LevelItemPlatform::SetPosition(x, y);
    return;
  }
  const int waiting = height;
  height = scaledHeight;
  LevelItemPlatform::SetPosition(x, y);
  height = waiting;
}

void ScaleUpPlatform::OnTriggerEnter2D(engine::Collider2D& other) {
  // Anything at all sets it off; a second entry while it grows changes nothing.
  if (!isGrowing() && gameObject().activeInHierarchy()) growth_ = StartRoutine(Grow());
}

engine::Routine ScaleUpPlatform::Grow() {
  const float extraWidth = static_cast<float>(width - 1) * kCell;
  const float from = static_cast<float>(height - 1) * kCell;
  const float to = static_cast<float>(scaledHeight - 1) * kCell;
  const float toFreeEnd = inverse ? -1.0f : 1.0f;
  bool firstFrame = true;
  for (float t = 0; from != to && t < 1;) {
    t = std::min(1.0f, t + kGrowthRate * engine::Time::deltaTime());
    const float extra = t >= 1 ? to : from + (to - from) * t;
    if (renderer) renderer->SetSize({spriteSize.x + extraWidth, extra + spriteSize.y});
    if (collider) {
      collider->SetSize({colliderSize.x, colliderSize.y + extra});
      collider->SetOffset({colliderOffset.x, colliderOffset.y + toFreeEnd * extra / 2});
    }
    if (top) {
      top->transform().SetLocalPosition({topPosition.x, topPosition.y + toFreeEnd * extra, topPosition.z});
    }
    co_await engine::NextFrame{};
    if (firstFrame) height = scaledHeight;
    firstFrame = false;
  }
}

void ScaleUpPlatform::ResetItem() {
  StopRoutine(growth_);
  height = Editing() ? scaledHeight : 1;
  SetSize(width, height);
}

void ScaleUpPlatform::RestartLevelItem(bool onlyPlatforms) {
  LevelItemPlatform::RestartLevelItem(onlyPlatforms);
  ResetItem();
}

}  // namespace game
