#pragma once

#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/level/level_item.h"
#include "game/level/run_links.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// A checkpoint (grid code 100): a beam of light from its cell up to the
/// next solid thing above it. The current blob passing through it copies
/// the run's counters and its boost state into the run's snapshot, from
/// which a later continue respawns it here.
///
/// Its id in snapshots is its anchor cell, so it names the same checkpoint
/// however many others were switched on, off, added or removed since.
class CheckPoint : public LevelItem, public IAtlasChanged, public ICheckPointSpawn {
 public:
  /// The template's resource path, as the item catalogue names it.
  static constexpr const char* kTemplate = "Items/Checkpoint";
  /// Builds a checkpoint object (the template).
  static engine::GameObject* BuildTemplate();
  /// The level's checkpoints from left to right (bottom to top in a column).
  static std::vector<CheckPoint*> InLevel();

  ItemType Type() const override { return ItemType::Checkpoint; }
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Stands the item at the cell's centre and fits the beam.
  void SetPosition(int x, int y) override;
  /// Switched off for a new try, unless the try continues from a checkpoint.
  void RestartLevelItem(bool onlyPlatforms) override;
  std::optional<engine::Rect> VisualArea() const override;
  /// After every build of the grid: the beam fits what now stands above it.
  void OnAtlasChanged() override { FitBeam(); }

  /// Passed (true) or fresh again (false); a fresh one's trigger is on.
  void SetActive(bool status);
  bool usedCheckpoint() const { return used_; }

  int CheckPointID() const override { return IdOf(map_x, map_y); }
  engine::Vec3 SpawnPosition() const override;
  engine::Vec3 TopPosition() const override;
  /// The id of the checkpoint anchored at cell (x, y).
  static int IdOf(int x, int y) { return x * 32768 + y; }

  /// The beam's rectangle: lower-left corner and size, world units.
  engine::Vec2 VisualPosition() const;
  engine::Vec2 VisualSize() const { return visualSize; }
  /// The beam's middle, world y.
  float center = 0;

  // Set by the template.
  engine::Handle<engine::GameObject> spawnPoint;
  engine::Handle<engine::GameObject> top;
  engine::Handle<engine::GameObject> bottom;
  engine::Handle<engine::BoxCollider2D> collider;
  /// The glowing beam, stretched to the ceiling.
  engine::Handle<engine::SpriteRenderer> beam;
  /// The sparkle that goes out once the checkpoint is used.
  engine::Handle<engine::GameObject> visualEffect;
  engine::Vec2 visualSize{2.1f, 2.1f};
  engine::Vec2 visualOffset{0, 0};

  /// At once, when the current blob passes a fresh checkpoint, after the
  /// snapshot was taken.
  engine::Sink<> OnActivated() { return engine::Sink(onActivated_); }

 protected:
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void FitBeam();
  /// The current blob passed: the run as it stands goes into the snapshot.
  void TakeSnapshot();

  engine::Event<> onActivated_;
  float colliderWidth_ = 1;
  bool used_ = false;
};

}  // namespace game
