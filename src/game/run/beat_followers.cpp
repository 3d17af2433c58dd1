/*
 * Turns the audio analyser's buffered band values into UI alpha, object scale and extra particle
 * time, afresh each frame. A selectedBuffer other than -1 names the band directly; otherwise the
 * alpha and scale followers use the shared draw in BeatBands, and the particles use their own
 * buffer.
 */
#include "game/run/beat_followers.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/audio_peer.h"

namespace game {

BeatBands* BeatBands::Instance() {
  return FindInstanceOr([] {
    engine::GameObject* object = engine::GameObject::Create("BeatBands");
    object->AddComponent<BeatBands>();
    return object;
  });
}

void BeatBands::OnAwake() {
  // A draw of 0 gives band 1 and a draw of 6 gives band 7, so band 0 is left out.
  alfaBand = engine::Random::Range(0, 7) + 1;
  followerBand = engine::Random::Range(0, 7) + 1;
}

float BeatBands::Band(int band) {
  // Followers pass selectedBuffer on unchecked, so this guard keeps a bad setting from indexing
  // past the bands.
  if (band < 0 || band >= AudioPeer::kBandCount) return 0;
  return AudioPeer::_bandBuffer[static_cast<std::size_t>(band)];
}

void BeetAlfa::Awake() {
  if (!group) group = GetComponent<engine::ui::CanvasGroup>();
  if (engine::ui::CanvasGroup* g = group.Get()) alpha = g->alpha;
}

void BeetAlfa::Update() {
  engine::ui::CanvasGroup* g = group.Get();
  if (!g) return;
  const int band = selectedBuffer != -1 ? selectedBuffer : BeatBands::Instance()->alfaBand;
  // At the default factor of 2, a band of 0.3 gives alpha 0.6, and from 0.5 up the group is fully
  // opaque.
  g->alpha = std::clamp(BeatBands::Band(band) * scaleMuliplier, 0.0f, 1.0f);
}

void BeetFollower::Awake() {
  const engine::Vec3 s = transform().localScale();
  startScale = {s.x, s.y};
}

void BeetFollower::Update() {
  const int band = selectedBuffer != -1 ? selectedBuffer : BeatBands::Instance()->followerBand;
  const float v = BeatBands::Band(band) * scaleMuliplier;
  const engine::Vec3 s = transform().localScale();
  // Adding to startScale rather than the current scale keeps the growth from piling up. An axis
  // switched off is reset to its start value every frame.
  transform().SetLocalScale({scaleX ? v + startScale.x : startScale.x, scaleY ? v + startScale.y : startScale.y, s.z});
}

void BeetSpeed::Start() {
  if (!particle) particle = GetComponent<engine::ParticleSystem>();
  if (buffer == -1) buffer = engine::Random::Range(0, AudioPeer::kBandCount);
}

void BeetSpeed::Update() {
  engine::ParticleSystem* ps = particle.Get();
  if (!ps) return;
  // A band of 0.4 in a 0.02 s frame adds 0.012 s of simulation.
  const float v = BeatBands::Band(selectedBuffer != -1 ? selectedBuffer : buffer);
  // The system runs its own frame; the extra share runs it faster.
  ps->Simulate(engine::Time::deltaTime() * v * 1.5f);
}

}  // namespace game
