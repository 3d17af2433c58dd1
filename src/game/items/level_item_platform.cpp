/*
 * Turns one platform template into a column of any height and reacts when the player lands on its
 * free end. OnCreated stores the one-cell measures, and SetSize rebuilds the collider and the top
 * from them, so repeated sizing never accumulates. A landing goes from OnCollisionEnter2D to
 * SetActive, which tints, counts and starts Dip. Dip shifts the stored measures themselves, so
 * each way out of it has to pass through EndDip.
 */
#include "game/items/level_item_platform.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/item_dice.h"
#include "game/items/item_template_parts.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
// A column's collider reaches a little past its cells, so a blob running
// over two platforms in a row does not catch on the joint.
constexpr float kColliderReach = 0.2f;
// A contact normal this flat is a touch from the side.
constexpr float kSideTouch = 0.5f;

}  // namespace

void LevelItemPlatform::OnCreated() {
  if (!collider) collider = gameObject().GetComponent<engine::BoxCollider2D>();
  if (collider) {
    colliderSize = collider->size();
    colliderOffset = collider->offset();
  }
  if (top) topPosition = top->transform().localPosition();
  ShowEffect(false);
}

void LevelItemPlatform::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  if (IsNeedInitialise(grid, x, y, w, h) && !Variants.empty() && renderer) {
    ItemDice dice = ItemDice::ForCell(x, y, static_cast<int>(Type()));
    renderer->SetSprite(Variants[static_cast<std::size_t>(dice.Index(static_cast<int>(Variants.size())))]);
  }
  // Read before the base Init runs, so the colliders are released on the first initialisation and
  // not on later reuse.
  const bool first = !isInitialised();
  LevelItemSprite::Init(grid, x, y, w, h);
  if (first) ReleaseColliders(gameObject());
}

void LevelItemPlatform::SetSize(int w, int h) {
  LevelItemSprite::SetSize(w, h);
  // With h = 3, d is two cells: the collider grows by d and its centre moves d / 2 towards the
  // free end, while the top moves the full d.
  const float d = static_cast<float>(h - 1) * kCell;
  const float towardEnd = Inverse() ? -d : d;
  if (collider) {
    collider->SetSize({colliderSize.x, d + colliderSize.y + kColliderReach});
    collider->SetOffset({colliderOffset.x, colliderOffset.y + towardEnd / 2});
  }
  if (top) top->transform().SetLocalPosition(topPosition + engine::Vec3(0, towardEnd, 0));
}

void LevelItemPlatform::SetPosition(int x, int y) {
  // An inverse platform hangs from its top cell.
  LevelItemSprite::SetPosition(x, Inverse() ? y + height - 1 : y);
}

// Undoes the shift of SetPosition: an inverse platform of height 3 placed at y = 4 goes to 6, and
// 6 - 3 + 1 gives 4 again.
int LevelItemPlatform::PosY() const { return Inverse() ? map_y - height + 1 : map_y; }

void LevelItemPlatform::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider || !collision.collider->gameObject().CompareTag(CharacterMover::kPlayerTag)) return;
  if (collision.contacts.empty()) return;
  const float ny = collision.GetContact(0).normal.y;
  if (ny > -kSideTouch && ny < kSideTouch) return;
  // An upright platform needs a normal pointing down, an inverse one a normal pointing up, so a
  // hit on the fixed end does nothing.
  if (Inverse() ? ny >= kSideTouch : ny <= -kSideTouch) SetActive(true);
}

void LevelItemPlatform::SetActive(bool value) {
  if (value == active) return;
  active = value;
  if (top) top->SetColor(value ? kReachedTint : engine::Color(1, 1, 1, 1));
  ShowEffect(value);
  if (!value) return;
  if (GameStateController* state = GameStateController::Instance()) state->CountPlatform();
  if (gameObject().activeInHierarchy()) dip_ = StartRoutine(Dip());
}

void LevelItemPlatform::MarkReached(bool value) {
  if (value == active) return;
  active = value;
  ShowEffect(value);
}

void LevelItemPlatform::ShowEffect(bool shown) {
  if (effectObject && effectObject->activeSelf() != shown) effectObject->SetActive(shown);
}

engine::Routine LevelItemPlatform::Dip() {
  // A dip still running is undone first; otherwise kDipDepth would be taken off twice and given
  // back once.
  if (dipping_) EndDip();
  dipping_ = true;
  spriteSize.y -= kDipDepth;
  topPosition.y += Inverse() ? kDipDepth : -kDipDepth;
  SetSize(width, height);
  co_await engine::Seconds{kDipSeconds};
  EndDip();
}

void LevelItemPlatform::EndDip() {
  if (!dipping_) return;
  dipping_ = false;
  spriteSize.y += kDipDepth;
  topPosition.y -= Inverse() ? kDipDepth : -kDipDepth;
  SetSize(width, height);
}

void LevelItemPlatform::OnDisable() { EndDip(); }

void LevelItemPlatform::ResetLevelItem() {
  LevelItemSprite::ResetLevelItem();
  // The routine stops before EndDip, so it cannot resume later and end a newer dip.
  StopRoutine(dip_);
  EndDip();
}

void LevelItemPlatform::RestartLevelItem(bool onlyPlatforms) {
  LevelItemSprite::RestartLevelItem(onlyPlatforms);
  SetActive(false);
}

}  // namespace game
