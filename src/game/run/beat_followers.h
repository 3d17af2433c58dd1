#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class CanvasGroup;
}

namespace game {

/// The spectrum bands the scene's beat followers share: every BeetAlfa
/// follows one band and every BeetFollower another, drawn once per scene
/// from bands 1 to 7 when the first follower asks.
class BeatBands : public engine::SingletonBehaviour<BeatBands, engine::SingletonRules{
    .search = engine::SingletonSearch::None}> {
 public:
  /// The scene's choice, made on first use.
  static BeatBands* Instance();
  /// The buffered value of a band (0 when out of range).
  static float Band(int band);

  int alfaBand = 1;
  int followerBand = 1;

 protected:
  void OnAwake() override;
};

/// A UI group whose alpha follows a band of the music.
class BeetAlfa : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::CanvasGroup> group;
  float scaleMuliplier = 2;
  /// -1: the scene's shared band.
  int selectedBuffer = -1;
  float alpha = 1;

 protected:
  void Awake() override;
  void Update() override;
};

/// An object whose x and y scale follow a band of the music from its start scale.
class BeetFollower : public engine::Behaviour {
 public:
  float scaleMuliplier = 2;
  bool scaleX = true;
  bool scaleY = true;
  int selectedBuffer = -1;
  engine::Vec2 startScale{1, 1};

 protected:
  void Awake() override;
  void Update() override;
};

/// Particles that run faster with a band of the music: 1 + 1.5 x its value
/// times their normal speed.
class BeetSpeed : public engine::Behaviour {
 public:
  engine::Handle<engine::ParticleSystem> particle;
  int selectedBuffer = -1;
  /// -1 asks for a random band of the eight at the first frame.
  int buffer = 0;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
