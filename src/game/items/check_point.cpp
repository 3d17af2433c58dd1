/*
 * Stretches a trigger beam from the checkpoint's cell to the nearest solid above, and saves the
 * run when the blob first crosses it. Init and SetPosition place the item, and FitBeam sizes the
 * trigger, the pictures and the editor's rectangle together, again whenever the atlas changes. A
 * crossing goes through SetActive, which marks the item used, and then TakeSnapshot, which copies
 * the run into the shared game state's cpData.
 */
#include "game/items/check_point.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/cell_centre.h"
#include "game/items/item_template_parts.h"
#include "game/items/player_contact.h"
#include "game/level/game_state_controller.h"
#include "game/level/vrel_atlas.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

constexpr float kHalf = LevelManager::GRID_HALF_SIZE;

// Changes only the height and ignores a null object, so FitBeam can pass on parts that are not
// there.
void SetWorldY(engine::GameObject* object, float worldY) {
  if (!object) return;
  engine::Vec3 p = object->transform().position();
  p.y = worldY;
  object->transform().SetPosition(p);
}

}  // namespace

// Keeps the original widths, because FitBeam sets whole sizes and must change only the length.
void CheckPoint::Awake() {
  collider_ = gameObject().GetComponent<engine::BoxCollider2D>();
  if (engine::BoxCollider2D* box = collider_.Get()) colliderWidth_ = box->size().x;
  if (engine::SpriteRenderer* r = beam.Get()) beamWidth_ = r->size().x;
}

void CheckPoint::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  // Asked before the base Init runs, so that the colliders are released on the first call only and
  // not when the item is reused.
  const bool first = !isInitialised();
  LevelItem::Init(grid, x, y, w, h);
  if (first) ReleaseColliders(gameObject());
  const GameStateController* state = GameStateController::Instance();
  if (engine::GameObject* marker = editorMarker.Get()) {
    marker->SetActive(state && state->sceneMode() == SceneMode::Edit);
  }
}

void CheckPoint::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  // The base call comes first because the cell is read back from map_x and map_y. FitBeam comes
  // last because its ray starts at the new position.
  transform().SetPosition(CellCentre(map_x, map_y));
  FitBeam();
}

void CheckPoint::OnAtlasChanged() { FitBeam(); }

void CheckPoint::FitBeam() {
  // Only the level on screen has the colliders a ray can meet; a copy built
  // for the editor's clipboard keeps its beam as it is.
  const LevelManager* manager = LevelManager::Instance();
  if (!manager || !Atlas() || manager->Atlas().get() != Atlas()) return;
  const engine::Vec3 at = transform().position();
  // The top of the level is the answer when the ray meets nothing. Otherwise the first hit not
  // being destroyed wins, which relies on the hits coming nearest first.
  float ceiling = static_cast<float>(Atlas()->Height()) * LevelManager::GRID_SIZE;
  // Items a rebuild dropped keep their colliders until the end of the frame.
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::RaycastAll(engine::Vec2(at), {0, 1}, engine::Physics2D::Infinity, engine::Physics2D::AllLayers,
                                     engine::QueryTriggers::Ignore)) {
    if (hit.collider->gameObject().IsDestroying()) continue;
    // Never below the item's centre, so after a hit the beam is at least half a cell long.
    ceiling = std::max(hit.point.y, at.y);
    break;
  }
  // If kHalf were 1, an item at y = 5 under a ceiling at 10 would get floor 4, length 6, center 7
  // and an offset of 2.
  const float floor = at.y - kHalf;
  const float length = ceiling - floor;
  center = floor + length / 2;
  visualOffset.y = center - at.y;
  // At least one cell high, so the editor can still pick a beam squeezed under a low ceiling; the
  // trigger keeps the true length.
  visualSize.y = std::max(length, LevelManager::GRID_SIZE);
  if (engine::BoxCollider2D* box = collider_.Get()) {
    box->SetSize({colliderWidth_, length});
    box->SetOffset({0, center - at.y});
  }
  SetWorldY(top.Get(), ceiling);
  SetWorldY(bottom.Get(), floor);
  if (engine::SpriteRenderer* r = beam.Get()) {
    SetWorldY(&r->gameObject(), center);
    r->SetSize({beamWidth_, length});
  }
  if (engine::GameObject* effect = visualEffect.Get()) {
    if (auto* r = effect->GetComponent<engine::SpriteRenderer>()) r->SetSize({r->size().x, length});
  }
}

void CheckPoint::RestartLevelItem(bool onlyPlatforms) {
  if (!onlyPlatforms) SetActive(false);
}

std::optional<engine::Rect> CheckPoint::VisualArea() const {
  const engine::Vec2 lowerLeft = engine::Vec2(transform().position()) + visualOffset - visualSize / 2.0f;
  return engine::Rect{lowerLeft.x, lowerLeft.y, visualSize.x, visualSize.y};
}

void CheckPoint::SetActive(bool status) {
  used_ = status;
  if (engine::BoxCollider2D* box = collider_.Get()) box->SetEnabled(!status);
  if (engine::GameObject* effect = visualEffect.Get()) effect->SetActive(!status);
}

// Counts the checkpoints before this one among the parent's children. For ground, checkpoint, saw,
// checkpoint the ids are 0 and 1. Those being destroyed are skipped, so leftovers of a rebuild do
// not shift the ranks.
int CheckPoint::CheckPointID() const {
  // Checkpoints keep their order under the level between rebuilds, so the
  // rank names the same beam when the snapshot is taken and when it is used.
  const engine::Transform* parent = transform().parent();
  if (!parent) return 0;
  int rank = 0;
  for (const engine::Transform* sibling : parent->children()) {
    if (sibling == &transform()) return rank;
    const auto* other = sibling->gameObject().GetComponent<CheckPoint>();
    if (other && !sibling->gameObject().IsDestroying()) ++rank;
  }
  return rank;
}

engine::Vec3 CheckPoint::SpawnPosition() const {
  const engine::GameObject* at = spawnPoint.Get();
  return at ? at->transform().position() : transform().position();
}

engine::Vec3 CheckPoint::TopPosition() const {
  const engine::GameObject* at = top.Get();
  // Without a top object the end is worked out from visualSize: the beam starts half a cell below
  // the centre, hence the subtraction.
  return at ? at->transform().position() : transform().position() + engine::Vec3(0, visualSize.y - kHalf, 0);
}

void CheckPoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (used_ || !PlayerBlob(other)) return;
  // Marked used before the snapshot, so a second collider of the same blob is turned away by the
  // test above and adds no second id.
  SetActive(true);
  TakeSnapshot();
}

void CheckPoint::TakeSnapshot() {
  GameStateController* state = GameStateController::Instance();
  if (!state) return;
  CheckPointData& data = state->cpData;
  // This list grows with each snapshot, while checkPointID below is overwritten and names the
  // latest checkpoint.
  data.alreadyActivatedCheckPointIDs.push_back(CheckPointID());
  data.numberOfplatforms = state->ActualPlatforms;
  data.numberOfCandies = state->ActualCoin;
  data.DNA = state->recipeSnippets;
  data.vial1 = state->vial1;
  data.vial2 = state->vial2;
  data.vial3 = state->vial3;
  data.vial4 = state->vial4;
  data.checkPointID = CheckPointID();
  // Stores time spent, not a clock reading: a level started at 100 and crossed at 130 gives 30.
  data.levelTimeWhenDiscovered = state->LevelTime() - state->levelStartTime;
  data.alreadyReleasedCharacterIDs = state->alreadyReleasedCharIDs;
  data.switchedLaserTraps = state->laserTrapsNeedsToSwitched;
  data.videoRestart = false;
  const CharacterHandler* handler = CharacterHandler::Instance();
  // With no running blob these three fields keep what an earlier snapshot left in them.
  if (const CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr) {
    data.gravityInversed = blob->gravityInversed;
    data.jetpack = blob->wearingJetpack;
    data.isInversedCheckPoint = blob->runningDirection == -1;
  }
}

}  // namespace game
