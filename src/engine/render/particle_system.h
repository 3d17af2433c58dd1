#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

/// Particles in world space, simulated in Update (game time, or real time
/// when `useUnscaledTime`), drawn as sprites (default "shapes/circle").
/// Emission: `rateOverTime` per second while playing, plus bursts (each at a
/// time after Play, `count` particles). Each particle starts at the transform
/// with `startSpeed` in a random direction within `spreadAngle` degrees
/// around `direction`, `startSize` (world units), `startColor`, lives
/// `startLifetime` seconds, falls by `gravity` (world units/s²), and is
/// coloured by `startColor` times `colorOverLifetime`. Random values come
/// from a seeded generator, so runs repeat exactly. A system with nothing
/// alive and nothing to emit sleeps until Play or Emit.
class ParticleSystem : public Renderer {
 public:
  struct Burst {
    float time = 0;
    int count = 10;
  };

  /// Starts (or restarts the bursts of) emission; with `playOnAwake`, the
  /// system plays from its first frame.
  void Play();
  /// Stops emitting; live particles finish their lives (or vanish at once
  /// with `clear`).
  void Stop(bool clear = false);
  /// Removes every live particle.
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  bool playOnAwake = true;
  /// Stops emitting after `duration` seconds unless looping.
  float duration = 5.0f;
  bool loop = true;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  Color startColor;
  Gradient colorOverLifetime;
  /// Downward acceleration, world units per second squared.
  float gravity = 0;
  float rateOverTime = 10;
  std::vector<Burst> bursts;
  /// Degrees of the emission direction (0 = +x, 90 = up) and of its spread (360: all round).
  float direction = 90;
  float spreadAngle = 360;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  std::shared_ptr<Sprite> sprite;
  /// Seeds the random generator (same seed, same particles).
  void SetSeed(std::uint32_t seed) { rng_ = seed ? seed : 1u; }

  /// Advances the simulation by `dt` seconds (Update calls it each frame).
  void Simulate(float dt);

  Rect worldBounds() const override;
  void Submit(DrawBatcher& batcher) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age;
    float lifetime;
    float size;
  };
  float Random01();
  void Spawn();
  void FireBursts();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0;
  float emitDebt_ = 0;
  std::size_t nextBurst_ = 0;
  std::uint32_t rng_ = 0x9e3779b9u;
  Rect bounds_;
};

}  // namespace engine
