#pragma once

#include <optional>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/level/level_item.h"
#include "game/level/level_manager.h"
#include "game/level/run_links.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

/// A checkpoint: a beam of light from its cell up to the first solid thing
/// above it (the top of the level under an open sky). The first time the
/// running blob passes through it in an attempt, the run's counters and the
/// blob's boost state go into the game state's snapshot, from which a
/// continue starts again. Used until the level restarts from the beginning.
class CheckPoint : public LevelItem, public IAtlasChanged, public ICheckPointSpawn {
 public:
  ItemType Type() const override { return ItemType::Checkpoint; }
  /// Also shows the editor's marker only while editing.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Stands at the cell's centre and fits the beam.
  void SetPosition(int x, int y) override;
  /// Fits the beam to what now stands above.
  void OnAtlasChanged() override;
  /// A restart from the beginning makes it fresh again; a continue keeps it used.
  void RestartLevelItem(bool onlyPlatforms) override;
  /// The beam's rectangle, by which the editor picks the item.
  std::optional<engine::Rect> VisualArea() const override;

  /// Used (true: the trigger off, the glow hidden) or fresh (false).
  void SetActive(bool status);
  bool usedCheckpoint() const { return used_; }

  /// The checkpoint's rank among the level's checkpoints: its id in snapshots.
  int CheckPointID() const override;
  engine::Vec3 SpawnPosition() const override;
  engine::Vec3 TopPosition() const override;

  /// The beam's rectangle relative to the item's position (centre and size).
  engine::Vec2 visualOffset{0};
  engine::Vec2 visualSize{LevelManager::GRID_SIZE, LevelManager::GRID_SIZE};
  /// World y of the beam's middle.
  float center = 0;

  /// Set by the template.
  engine::Handle<engine::GameObject> spawnPoint;
  engine::Handle<engine::GameObject> top;
  engine::Handle<engine::GameObject> bottom;
  /// Stretched along the beam.
  engine::Handle<engine::SpriteRenderer> beam;
  /// Hidden once the checkpoint is used.
  engine::Handle<engine::GameObject> visualEffect;
  /// Shown only in the editor.
  engine::Handle<engine::GameObject> editorMarker;

 protected:
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void FitBeam();
  void TakeSnapshot();

  engine::Handle<engine::BoxCollider2D> collider_;
  float colliderWidth_ = 1;
  float beamWidth_ = 1;
  bool used_ = false;
};

}  // namespace game
