#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/level/level_item_sprite.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GroundSpikeItem;

/// A block of ground (every terrain code but jelly): its body stretches over
/// its cells, a top strip caps every stretch of its upper edge that no
/// further ground covers, and a bottom strip runs along its lower edge
/// unless it stands on the bottom row. The strips carry the kind's spikes or
/// electric bands. The cap takes the level's colour while the block is
/// enabled. The body is drawn half a cell wider next to a pipe, so the pipe
/// runs into it.
class LevelItemGround : public LevelItemSprite {
 public:
  /// Initialises a new or changed run; a block reused unchanged refreshes
  /// its strips against its new neighbours.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Sizes the body and its collider and lays out the strips.
  void SetSize(int width, int height) override;
  ItemType Type() const override { return type; }
  /// Whether a pipe cell lies directly left or right of the block on any of its rows.
  bool IsPipeMyNeighbor() const;
  /// A ground code within 1..11: 0 becomes 1, codes above 11 become 11.
  static ItemType ClampGroundType(ItemType type);
  /// The cap's colour for a level colour (the default grass without one).
  static engine::Color CapColorFor(std::optional<engine::Color> levelColor);

  /// Set by the template: the code this ground builds.
  ItemType type = ItemType::Ground;

  /// Set by the template: the top strip, made from `topTemplate` so that
  /// further stretches get copies; its local place for one cell, the width of
  /// each end cap; its one-cell size and spikes are taken at creation.
  engine::Handle<engine::SpriteRenderer> top;
  std::string topTemplate;
  engine::Vec3 topOffset{0, 1.2f, 0};
  float topBorderSize = 0;
  engine::Vec2 topSize{0};
  engine::Handle<GroundSpikeItem> topSpike;
  /// The same for the bottom strip (never copied).
  engine::Handle<engine::SpriteRenderer> bottom;
  engine::Vec3 bottomOffset{0, -1.2f, 0};
  float bottomBorderSize = 0;
  engine::Vec2 bottomSize{0};
  engine::Handle<GroundSpikeItem> bottomSpike;

  engine::Handle<engine::BoxCollider2D> collider;
  /// The uncovered stretches of the upper edge: first column (from the
  /// item's left) to length in columns.
  std::map<int, int> ups;
  /// The copies of the top strip for the second and further stretches.
  std::vector<engine::Handle<engine::GameObject>> clones;

  /// How many level colours reached this block since it was created.
  int capColorChanges() const { return capColorChanges_; }

 protected:
  void OnCreated() override;
  /// Starts following the level's colour (one handler, however often it is enabled).
  void OnEnable() override;
  void OnDisable() override;

 private:
  void LayOutTop(float widening);
  void LayOutBottom(float widening);
  void TintCap(engine::Color levelColor);
  void ApplyCap();

  engine::ScopedConnection levelColorChanged_;
  engine::Color cap_ = CapColorFor(std::nullopt);
  int capColorChanges_ = 0;
  // What the strips were last laid out for, so a reused block with the same
  // neighbours keeps its copies.
  float laidOutWidening_ = -1;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
};

}  // namespace game
