#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace game {

/// Decoration that breathes: each object waits a random while, grows to
/// `scaleSize` times its size over a random time, waits, and shrinks back.
class RandomScaleObject : public engine::Behaviour {
 public:
  struct Scaler {
    engine::Handle<engine::GameObject> transforms;
    engine::Vec3 origScale{1};
    float timeGap = 0;
    float scaleTime = 1;
    float _scaleTime = 0;
    engine::Vec3 from{1};
    engine::Vec3 to{1};
    bool delay = true;
  };
  struct ScalerGroup {
    engine::Handle<engine::GameObject> parent;
    std::vector<Scaler> scalers;
  };

  std::vector<ScalerGroup> _scalers;
  engine::Vec2 timeGap{3, 3};
  engine::Vec2 scaleTime{1, 1};
  engine::Vec3 scaleSize{1, 2, 0};
  bool inited = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Step(Scaler& scaler, float dt);
};

}  // namespace game
