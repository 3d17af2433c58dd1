#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// One paint splash: it flies a little way out of the dead blob, grows
/// along `splatterCurve` over `time` seconds with a burst of drops, and then
/// stays, drawn only where its stencil value was written.
class SplatterObject : public engine::Behaviour {
 public:
  enum class SplatterTypes { Simple = 0, DistanceSplash = 1 };
  struct SplatterSprites {
    std::shared_ptr<engine::Sprite> sprite;
    SplatterTypes splatterType = SplatterTypes::Simple;
  };

  /// Registers the "splatter" template.
  static void RegisterTemplate();

  /// Starts the splash from the blob's centre `from`: the picture of the
  /// type, the size from zero, the flight and the drops. `color` and
  /// `stencil` are set before. A splash at the blob's very centre grows
  /// where it is.
  void Initialize(SplatterTypes type, engine::Vec3 from);
  /// The normalized x-y direction from `from` to `to`; zero when they meet.
  static engine::Vec3 FlightDirection(engine::Vec3 from, engine::Vec3 to);

  engine::Color color;
  int stencil = 0;
  engine::Vec3 defLocalScale{1};
  bool inited = false;
  float time = 0.35f;
  engine::AnimationCurve splatterCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::Handle<engine::ParticleSystem> ps;
  engine::Handle<engine::SpriteRenderer> sprite;
  std::vector<SplatterSprites> splatterSprites;

 private:
  engine::Routine Splash(engine::Vec3 from);

  engine::RoutineHandle splash_;
};

}  // namespace game
