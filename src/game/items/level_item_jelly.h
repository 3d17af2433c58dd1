#pragma once

#include <memory>

#include "engine/core/object.h"
#include "game/level/level_item.h"

namespace engine {
class BoxCollider2D;
class Material;
class MeshRenderer;
struct Mesh;
}  // namespace engine

namespace game {

/// A block of gravity jelly: a lattice mesh one vertex per cell corner,
/// reaching a little beyond its cells, drawn by the jelly material (which
/// sways the lattice and outlines the block from the cell coordinates) and a
/// trigger over the whole block.
class LevelItemJelly : public LevelItem {
 public:
  /// The per-renderer value the jelly material reads beside the mesh's cell
  /// coordinates: (width, height) in cells and the mesh's size in world units.
  static constexpr const char* kCellsProperty = "_JellyCells";
  /// The most vertices a block's mesh has: the builder stops merging before a mesh would pass it.
  static constexpr int kMaxVertices = 32767;

  /// A new or changed run gets a new mesh.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Centres the object on the covered cells.
  void SetPosition(int x, int y) override;
  ItemType Type() const override { return ItemType::Jelly; }
  /// The lattice for the item's size: (w + 1) * (h + 1) vertices row by row
  /// from the bottom, cell coordinates (column, row), two triangles per cell.
  std::shared_ptr<engine::Mesh> Generate() const;

  /// A jelly material: sways and outlines the block; its program is made once per engine.
  static std::shared_ptr<engine::Material> CreateMaterial();

  /// Set by the template.
  int sortingOrder = 0;
  /// How far the mesh reaches beyond the cells, in world units per axis in total.
  float overSize = 1.05f;
  engine::Handle<engine::MeshRenderer> renderer;
  engine::Handle<engine::BoxCollider2D> collider;

 protected:
  void Awake() override;
};

}  // namespace game
