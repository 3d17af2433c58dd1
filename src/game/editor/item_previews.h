#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/level/item_type.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class LevelManager;
class VrelAtlas;

/// Pictures of the palette's item kinds, the items themselves: every kind
/// with a template is built once from a grid of its own, far away from the
/// level, and a camera draws them side by side into one texture in the
/// frame they are made. The next frame the stand-ins go; the pictures stay.
class ItemPreviews : public engine::Behaviour {
 public:
  /// Builds the stand-ins of the level's catalogue under a new object
  /// below `parent`; the pictures are filled when the frame is drawn (blank
  /// where nothing draws, as headless).
  static ItemPreviews* Create(engine::Transform& parent, const LevelManager& level);

  /// The picture of a kind, or null for one the catalogue does not build.
  std::shared_ptr<engine::Sprite> Preview(ItemType type) const;

  /// Each kind's square in the texture, pixels.
  static constexpr int kTilePixels = 160;
  /// Each kind's square in the world, cells: the item stands in its middle.
  static constexpr int kTileCells = 2;
  /// Kinds side by side in one row of the texture.
  static constexpr int kColumns = 8;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::map<ItemType, std::shared_ptr<engine::Sprite>> previews_;
  // The stand-ins' grids: they read their cells until they go.
  std::vector<std::shared_ptr<VrelAtlas>> grids_;
  std::shared_ptr<engine::RenderTexture> texture_;
  engine::Handle<engine::GameObject> stage_;
};

}  // namespace game
