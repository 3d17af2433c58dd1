#include "game/items/level_item_platform.h"

#include <cstdint>
#include <random>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/player_contact.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
// A touch whose normal leans less than this far up or down is a side hit.
constexpr float kLandingNormal = 0.5f;
constexpr engine::Color kReachedTint(0, 1, 0, 1);

}  // namespace

void LevelItemPlatform::OnCreated() {
  if (!collider) collider = gameObject().GetComponent<engine::BoxCollider2D>();
  if (collider) {
    colliderSize = collider->size();
    colliderOffset = collider->offset();
  }
  if (top) topPosition = top->transform().localPosition();
}

void LevelItemPlatform::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  if (!IsNeedInitialise(grid, x, y, w, h)) return;
  if (!Variants.empty() && renderer) {
    // Drawn from the cell, so the same level always looks the same.
    std::minstd_rand pick(static_cast<std::uint32_t>(VrelAtlas::Key(x, y) % 2147483647) + 1u);
    renderer->SetSprite(Variants[std::uniform_int_distribution<std::size_t>(0, Variants.size() - 1)(pick)]);
  }
  LevelItemSprite::Init(grid, x, y, w, h);
}

void LevelItemPlatform::SetSize(int w, int h) {
  LevelItemSprite::SetSize(w, h);
  const float d = static_cast<float>(h - 1) * kCell;
  const float toFreeEnd = inverse ? -1.0f : 1.0f;
  if (collider) {
    collider->SetSize({colliderSize.x, d + colliderSize.y + 0.2f});
    collider->SetOffset({colliderOffset.x, colliderOffset.y + toFreeEnd * d / 2});
  }
  if (top) top->transform().SetLocalPosition({topPosition.x, topPosition.y + toFreeEnd * d, topPosition.z});
}

void LevelItemPlatform::SetPosition(int x, int y) {
  if (inverse) y += Height() - 1;
  LevelItemSprite::SetPosition(x, y);
}

int LevelItemPlatform::PosY() const { return inverse ? map_y - Height() + 1 : map_y; }

void LevelItemPlatform::RestartLevelItem(bool onlyPlatforms) { SetActive(false); }

void LevelItemPlatform::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!IsPlayerCollider(*collision.collider) || collision.contacts.empty()) return;
  const float ny = collision.contacts.front().normal.y;
  if (ny > -kLandingNormal && ny < kLandingNormal) return;
  if (inverse ? ny >= kLandingNormal : ny <= -kLandingNormal) SetActive(true);
}

void LevelItemPlatform::SetReached(bool value) {
  active = value;
  if (engine::GameObject* effect = effectObject.Get()) effect->SetActive(value);
}

void LevelItemPlatform::SetActive(bool value) {
  if (value == active) return;
  SetReached(value);
  if (top) top->SetColor(value ? kReachedTint : engine::Color(1, 1, 1, 1));
  if (!value) return;
  if (GameStateController* state = GameStateController::Instance()) state->CountPlatform();
  if (gameObject().activeInHierarchy()) StartRoutine(UpDown());
}

void LevelItemPlatform::Dip(bool down) {
  if (dipped_ == down) return;
  dipped_ = down;
  const float by = down ? -kDipDepth : kDipDepth;
  spriteSize.y += by;
  topPosition.y += inverse ? -by : by;
  SetSize(Width(), Height());
}

engine::Routine LevelItemPlatform::UpDown() {
  Dip(true);
  co_await engine::Seconds{kDipSeconds};
  Dip(false);
}

void LevelItemPlatform::OnDisable() { Dip(false); }

}  // namespace game
