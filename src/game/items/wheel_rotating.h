#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace game {

/// A turning wheel: it turns by `speed` degrees about its own z axis every
/// physics step, and the blob dies when it enters a trigger on its object.
/// On an object without a collider it only turns (a saw's blade), and only
/// while a camera sees its picture: it sleeps meanwhile and takes up the
/// turns it missed when it comes into view.
class WheelRotating : public engine::Behaviour {
 public:
  /// Set by the template: degrees per physics step, counter-clockwise.
  float speed = 1;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void Show(bool shown);

  double hiddenAt_ = 0;  // fixed time at which it fell asleep
  engine::ScopedConnection shown_;
  engine::ScopedConnection hidden_;
};

}  // namespace game
