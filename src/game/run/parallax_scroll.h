#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// One background layer: a row of random tiles across a background
/// camera's view, tinted with the level's background colour, shifted by the
/// main camera's movement divided by `distance` (so far layers move less),
/// and recycled at the view's edges, so a long level needs no more tiles
/// than a short one. It reads the scene's main camera late in each frame.
class ParallaxScroll : public engine::Behaviour {
 public:
  /// A tile template: its picture (standing on its lower-left corner) and scale.
  struct Tile {
    std::shared_ptr<engine::Sprite> sprite;
    float scale = 1;
  };
  /// Tiles overlap their neighbours by this share of their width.
  static constexpr float kOverlap = 0.994f;
  /// The smoothing time of the layer's moves, in seconds.
  static constexpr float kSmoothTime = 0.005f;

  /// One step after the main camera moved to `cameraPosition`.
  void DoScroll(engine::Vec3 cameraPosition);
  /// Tints every tile.
  void ChangeColor(engine::Color color);

  engine::Handle<engine::Camera> renderCamera;
  std::vector<Tile> Elems;
  int distance = 2;
  /// The layer's objects go to this layer (the one only the background camera draws).
  int objectLayer = 0;
  engine::Rect visibleArea;
  float sizeY = 3.4028235e38f;
  engine::Vec3 previousPos{0};
  engine::Color actualColor{1, 1, 1, 1};
  engine::Vec3 velocity{0};

  /// The tiles, left to right.
  std::vector<engine::SpriteRenderer*> generatedObjects() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  float Width(const engine::SpriteRenderer& tile) const;
  engine::SpriteRenderer* AddTile(float localX);
  void FillForward(float localX);
  void FillBackward(float localX);
  void Recycle(engine::SpriteRenderer& tile);
  /// One smoothing step toward `aim_`, then KeepCovered.
  void Settle();
  /// Recycles the tiles that left the view and fills the edges they no
  /// longer reach.
  void KeepCovered();

  std::vector<engine::Handle<engine::SpriteRenderer>> tiles_;
  std::vector<engine::Handle<engine::SpriteRenderer>> spare_;
  engine::Vec3 aim_{0};
  engine::ScopedConnection colorChanged_;
  bool started_ = false;
};

}  // namespace game
