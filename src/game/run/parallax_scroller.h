#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/run/parallax_scroll.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// A strip of tiles that slides opposite to the main camera, `speed` units
/// per unit the camera moves; tiles that drift far out on the left are
/// dropped and new ones join on the right. When the camera jumps back (a
/// restart), the strip snaps home with its first tile at x 0.
class ParallaxScroller : public engine::Behaviour {
 public:
  /// Tiles overlap their left neighbour by this share of its width.
  static constexpr float kOverlap = 0.98f;
  /// A tile whose x is left of this is dropped.
  static constexpr float kDropX = -20;
  /// The strip never sinks below this y.
  static constexpr float kLowestY = -5;
  /// A strip this far right of its aim was left behind by a camera jump.
  static constexpr float kJumpBack = 5;

  /// Takes the main camera's current position as the strip's base.
  void ResetMainCamDefY();
  /// Turns the strip's direction round.
  void InverseDirection() { direction = -direction; }

  std::vector<ParallaxScroll::Tile> Elems;
  float speed = 1;
  float zoomAmount = 1;
  float ShortingOrder = 0;
  int direction = 1;
  /// Tiles go to this object layer (the background camera's).
  int objectLayer = 0;
  engine::Color tint{1, 1, 1, 1};

  /// The tiles, left to right.
  std::vector<engine::SpriteRenderer*> generatedObjects() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void AddTile();
  static float Width(const engine::SpriteRenderer& tile);

  std::vector<engine::Handle<engine::SpriteRenderer>> tiles_;
  engine::Handle<engine::Camera> mainCam_;
  float mainCamDefX_ = 0, mainCamDefY_ = 0;
  float defX_ = 0, defY_ = 0;
  engine::Vec3 defLocalScale_{1};
  bool started_ = false;
};

}  // namespace game
