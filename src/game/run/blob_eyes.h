#pragma once

#include <random>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class CharacterMover;

/// The blob's eyes: the pupils look where it runs, up while it rises and
/// down while it falls, and the eyes blink now and then. Only the look; the
/// run never reads it.
class BlobEyes : public engine::Behaviour {
 public:
  /// How far a pupil moves from its eye's centre, in the eye's local units.
  float lookReach = 0.07f;
  engine::Handle<CharacterMover> mover;
  std::vector<engine::Handle<engine::GameObject>> eyes;
  std::vector<engine::Handle<engine::GameObject>> pupils;

 protected:
  void LateUpdate() override;

 private:
  float Random(float from, float to) { return std::uniform_real_distribution<float>(from, to)(rng_); }

  float untilBlink_ = 1.2f;
  float closedFor_ = 0;
  std::minstd_rand rng_{3};
};

}  // namespace game
