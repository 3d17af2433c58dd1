#pragma once

#include <memory>

#include "engine/core/math_types.h"

namespace engine {
class Material;
}  // namespace engine

namespace game {

/// The full-screen passes of the screen transitions.
class TransitionShaders {
 public:
  /// The colour of the ink that covers the screen.
  static constexpr engine::Color inkColor = engine::Color(0.231f, 0.208f, 0.314f);

  /// A pass that draws the ink on its own, with straight alpha (the image it
  /// is given is ignored). "_Progress" 0..1 takes it from a clear screen to a
  /// covered one; with "_FlowOut" 1 it leaves instead (covered at 0, clear at
  /// 1). "_InkColor" is its colour.
  static std::shared_ptr<engine::Material> CreateInkMaterial();
  /// A pass that covers the image it is given with ink as "_Cutoff" goes
  /// from 0 (the image unchanged) to 1 (covered).
  static std::shared_ptr<engine::Material> CreateCutoffMaterial();
};

}  // namespace game
