/*
 * Simulates particles in world space and draws each one as a quad. A step moves and removes the
 * old particles, emits new ones from bursts and from the steady rate, then works out the bounds
 * used for culling. Submit reads the resulting list and changes no particle. Play resets the
 * emission clock and wakes the component, and Update puts it to sleep once it neither plays nor
 * holds particles.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprites.h"

namespace engine {

void ParticleSystem::Start() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  // Nothing left to move or to emit: asleep until Play or Emit.
  if (!IsAlive()) SetSleeping(true);
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  // FireBursts walks the list with a single index and stops at the first burst still to come, so
  // the times must be ascending.
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  SetSleeping(false);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

// The state must never be zero, because xorshift would then return zero forever; SetSeed turns 0
// into 1.
float ParticleSystem::Random01() {
  // xorshift32: cheap, and the same seed repeats the same particles.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles || startLifetime <= 0) return;
  // The random offset is centred on the direction: direction 90 with spread 60 gives angles from
  // 60 to 120 degrees.
  float angle = (direction + (Random01() - 0.5f) * spreadAngle) * 3.14159265f / 180.0f;
  Particle p;
  p.position = Vec2(transform().position());
  p.velocity = Vec2(std::cos(angle), std::sin(angle)) * startSpeed;
  p.age = 0;
  p.lifetime = startLifetime;
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::FireBursts() {
  for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_; ++nextBurst_) Emit(bursts[nextBurst_].count);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
  if (!particles_.empty()) SetSleeping(false);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Existing particles move before new ones spawn, so a new particle is first drawn at its
  // starting point with age 0.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_) {
    float from = playTime_;
    playTime_ += dt;
    FireBursts();
    float emitting = dt;
    // Only the time before the end counts: from 4.9 with a step of 0.3 and a duration of 5,
    // emission covers 0.1 seconds.
    if (!loop && playTime_ > duration) emitting = std::max(0.0f, duration - from);
    emitDebt_ += std::max(0.0f, rateOverTime) * emitting;
    // The fraction is carried over: a rate of 10 with steps of 0.016 adds 0.16 each time, so the
    // first particle comes on the seventh step.
    int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
    if (playTime_ >= duration) {
      if (loop) {
        // A new cycle: its bursts fire again from its start.
        playTime_ = std::fmod(playTime_, std::max(duration, 1e-3f));
        nextBurst_ = 0;
        FireBursts();
      } else {
        playing_ = false;
      }
    }
  }

  if (particles_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts inside out, so the first particle sets both corners.
  Vec2 lo(1e30f), hi(-1e30f);
  for (auto& p : particles_) {
    lo = glm::min(lo, p.position - Vec2(p.size / 2));
    hi = glm::max(hi, p.position + Vec2(p.size / 2));
  }
  bounds_ = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect ParticleSystem::worldBounds() const { return bounds_; }

void ParticleSystem::Submit(DrawBatcher& batcher) {
  if (particles_.empty() || startSize <= 0) return;
  if (!sprite) sprite = Sprites::Get("shapes/circle");
  DrawState state = MakeDrawState(sprite->texture().get());
  Rect uv = sprite->uvRect();
  for (auto& p : particles_) {
    if (p.size <= 0) continue;
    Color c = startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
    float h = p.size / 2;
    Vertex* q = batcher.AddQuad(state);
    q[0] = {p.position + Vec2(-h, -h), {uv.xMin(), uv.yMin()}, c};
    q[1] = {p.position + Vec2(h, -h), {uv.xMax(), uv.yMin()}, c};
    q[2] = {p.position + Vec2(h, h), {uv.xMax(), uv.yMax()}, c};
    q[3] = {p.position + Vec2(-h, h), {uv.xMin(), uv.yMax()}, c};
  }
}

}  // namespace engine
