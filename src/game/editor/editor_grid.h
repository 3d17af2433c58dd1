#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
struct Mesh;
}  // namespace engine

namespace game {

/// The grid lines over the level while the editor shows: w + 1 vertical and
/// h + 1 horizontal lines, 2.1 world units apart from the origin, every
/// tenth a little stronger and the level's border strongest. One mesh, made
/// again only when the grid's size changes or the view's scale moves
/// enough to thin or thicken the lines on screen, so they stay about one
/// and a half pixels wide with a smooth edge at any zoom.
class EditorGrid : public engine::Behaviour {
 public:
  /// A grid object under `parent`, drawn in world units from the origin.
  static EditorGrid* Create(engine::Transform& parent);

  void CreateGrid(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  /// The lines' width in pixels of the main camera the mesh was made for.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const engine::Mesh* mesh() const;

  bool showGrid = true;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Build();

  engine::Handle<engine::MeshRenderer> renderer_;
  int width_ = 0;
  int height_ = 0;
  float pixelsPerUnit_ = 0;
};

}  // namespace game
