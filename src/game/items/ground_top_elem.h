#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class LevelItemGround;

/// Decorates one edge of a ground block over its width: a start piece, a
/// centre piece per inner cell and an end piece (one centre piece for a
/// one-cell block), each drawn at random from its list.
class GroundTopElem : public engine::Behaviour {
 public:
  /// Which edge: a Down edge mirrors its pieces vertically.
  enum class Align { Top = 0, Down = 1, Left = 2, Right = 3 };

  /// Runs Generate.
  void Init();
  /// Replaces the pieces made last time with new ones for the block's width.
  void Generate();

  /// Set by the template: the pieces' templates.
  Align align = Align::Top;
  std::vector<std::string> startElems;
  std::vector<std::string> centerElems;
  std::vector<std::string> endElems;
  /// The block whose width is decorated, and where the pieces go.
  engine::Handle<LevelItemGround> platform;
  engine::Handle<engine::GameObject> holder;
  /// The pieces made last time.
  std::vector<engine::Handle<engine::GameObject>> elems;

 private:
  void Place(const std::vector<std::string>& from, float x, int roll);
};

}  // namespace game
