#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/foundation/camera_image_effect.h"

namespace engine {
class Material;
class Renderer;
}

namespace game {

/// The smoothed bass of the music, 0..1, that the pulsers share: the
/// analyser's curve at its start over 6, eased toward at ten per second.
class BeatPulse {
 public:
  /// The next value from `current` after `dt` seconds; `current` when there
  /// is no curve yet.
  static float Step(float current, float dt);
};

/// A background whose material pulses with the bass ("_PulseT"). On a
/// material without that value it removes itself at once.
class PulsingBackground : public engine::Behaviour {
 public:
  static constexpr const char* kPulseT = "_PulseT";
  float currentValue = 0;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::Renderer> renderer_;
};

/// A camera image effect whose material pulses with the bass ("_BeatT"). It
/// pulses a copy of the effect's material, so other cameras sharing that
/// material stay still.
class PulsingImageEffect : public engine::Behaviour {
 public:
  static constexpr const char* kBeatT = "_BeatT";
  float currentValue = 0;
  /// The effect; else the one on its object.
  engine::Handle<CameraImageEffect> imgEffect;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<engine::Material> mat_;
};

/// A UI object that swells by up to 1 % with the bass.
class CanvasPulser : public engine::Behaviour {
 public:
  float currentValue = 0;

 protected:
  void Update() override;
};

}  // namespace game
