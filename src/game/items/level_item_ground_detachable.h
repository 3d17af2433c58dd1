#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/items/level_item_ground.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// A ground whose decorations repeat once per cell: the template lays them
/// out for one cell, and a wider block gets a copy of each per further cell,
/// 2.1 apart and centred on the block.
class LevelItemGroundDetachable : public LevelItemGround {
 public:
  /// One decoration of the template and the template its copies are made from.
  struct Decoration {
    engine::Handle<engine::GameObject> object;
    std::string templatePath;
  };

  /// The ground's SetSize, then SetWidth.
  void SetSize(int width, int height) override;
  /// Lays the decorations out over `width` cells.
  void SetWidth(int width);

  /// Set by the template.
  std::vector<Decoration> randomScales;
  /// The decorations' one-cell places, taken at creation.
  std::vector<engine::Vec3> origpos;
  /// The copies made for the further cells.
  std::vector<engine::Handle<engine::GameObject>> temp;

 protected:
  void OnCreated() override;
};

}  // namespace game
