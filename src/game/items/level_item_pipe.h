#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/level/level_item.h"

namespace engine {
class PolygonCollider2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// One picture of a pipe piece with its physics outline: closed paths in
/// the picture's own units around its pivot, one per outline shape.
struct PipePicture {
  std::shared_ptr<engine::Sprite> sprite;
  std::vector<std::vector<engine::Vec2>> outline;
};

/// How many pipes of one level took the horizontal picture: every fifth gets
/// a decoration. Kept on the object the pipes are built under, so a level
/// (or an editor group) counts its own pipes and a new scene starts at 0.
class PipeDecorCounter : public engine::Component {
 public:
  int horizontalCount = 0;
};

/// A one-cell pipe piece that joins its pipe neighbours into tubes: its
/// picture and outline collider follow which of its four neighbours are
/// pipes (the lone piece and the four-way crossing share the standalone
/// picture).
class LevelItemPipe : public LevelItem {
 public:
  static constexpr int kDecorEvery = 5;

  /// Takes the neighbour mask of its cell; a reused pipe changes only when
  /// the mask did.
  void Init(VrelAtlas& grid, int x, int y, int w, int h) override;
  /// Scales the picture to fill exactly one cell.
  void SetSize(int w, int h) override;
  /// Places the picture over its cell.
  void SetPosition(int x, int y) override;
  ItemType Type() const override { return ItemType::Pipe; }
  /// Applies `neighbor`: the picture, the decoration and the collider.
  void UpdateByNeighbors();
  /// The picture of a neighbour mask (Left 1, Right 2, Top 4, Bottom 8);
  /// null above 15.
  const PipePicture* PictureFor(int mask) const;

  /// Set by the template: the fifteen pictures.
  PipePicture _stanalone, _leftEnd, _rightEnd, _topEnd, _lowerEnd, _horizontal, _vertical, _rightUp, _leftUp,
      _rightDown, _leftDown, _tBottom, _tTop, _tLeft, _tRight;
  /// Set by the template: the decorations a horizontal pipe may carry.
  std::vector<std::shared_ptr<engine::Sprite>> decorSprites;
  /// The current decoration's renderer, or none.
  engine::Handle<engine::SpriteRenderer> decor;
  /// Which neighbours are pipes.
  int neighbor = 0;
  engine::Handle<engine::SpriteRenderer> active;
  engine::Handle<engine::PolygonCollider2D> polygonCollider;

 protected:
  void Awake() override;

 private:
  int NextHorizontalCount();
};

}  // namespace game
