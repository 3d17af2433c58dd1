#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/foundation/camera_image_effect.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Sprite;
class TrailRenderer;
}  // namespace engine

namespace game {

/// Cycles a trail's colour red, blue, green and back to red, one leg every
/// `duration` seconds.
class TrailColorChanger : public engine::Behaviour {
 public:
  float duration = 2;
  float t = 0;
  /// The leg under way: 0 red to blue, 1 blue to green, 2 green to red.
  int nextColor = 0;
  engine::Color color{1, 0, 0, 1};

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::TrailRenderer> myTrailRenderer_;
};

/// Keeps its particles moving on real time while the game is paused.
class UnscaledTimeParticle : public engine::Behaviour {
 public:
  /// Below this time scale the game counts as paused.
  static constexpr float kPaused = 0.01f;

 protected:
  void Update() override;
};

/// Plays its object's audio source when anything enters its trigger.
class SingObject : public engine::Behaviour {
 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

/// Shows one of `sprites` on its object's sprite renderer, drawn on its
/// first frame.
class SpriteRandomizer : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;

 protected:
  void Start() override;
};

/// Passes its camera's image through `mat` on the way to the camera's output.
class ImageEffectToRenderTexture : public CameraImageEffect {};

/// The sound of a star won, for the animations and buttons that carry it.
class StarSound : public engine::Behaviour {
 public:
  void PlaySound();
};

}  // namespace game
