/*
 * Five independent behaviours that dress a run with colour, particles, sound and sprites; they
 * share no state. The trail and particle ones work every frame, the sprite choice happens once at
 * start, and the two sounds wait for a trigger or an outside call. A missing component, sound
 * manager or config makes the effect do nothing.
 */
#include "game/run/effect_components.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"

namespace game {
namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kBlue{0, 0, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};

}  // namespace

void TrailColorChanger::Start() {
  myTrailRenderer_ = GetComponent<engine::TrailRenderer>();
  color = kRed;
  if (engine::TrailRenderer* trail = myTrailRenderer_.Get()) {
    // Only the head colour changes; the tail is read back from the gradient's far end and written
    // again unchanged.
    trail->SetColors(color, trail->colorGradient().Evaluate(1));
  }
}

void TrailColorChanger::Update() {
  if (t < 1) {
    t += engine::Time::deltaTime() / std::max(duration, 1e-4f);
  } else {
    t = 0;
    // The exact comparisons work because t is clamped to 1 below, so a leg's last frame lands on
    // its end colour. After red to blue, colour equals kBlue and leg 1 starts from blue at t 0.
    if (color == kBlue) nextColor = 1;
    else if (color == kGreen) nextColor = 2;
    else if (color == kRed) nextColor = 0;
  }
  static constexpr engine::Color kFrom[3] = {kRed, kBlue, kGreen};
  static constexpr engine::Color kTo[3] = {kBlue, kGreen, kRed};
  const int leg = std::clamp(nextColor, 0, 2);
  color = engine::Color::Lerp(kFrom[leg], kTo[leg], std::clamp(t, 0.0f, 1.0f));
  if (engine::TrailRenderer* trail = myTrailRenderer_.Get()) {
    trail->SetColors(color, trail->colorGradient().Evaluate(1));
  }
}

void UnscaledTimeParticle::Update() {
  if (engine::Time::timeScale() >= kPaused) return;
  for (engine::ParticleSystem* ps : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
    // Systems already on unscaled time are skipped, or they would advance twice a frame.
    if (!ps->useUnscaledTime) ps->Simulate(engine::Time::unscaledDeltaTime());
  }
}

void SingObject::OnTriggerEnter2D(engine::Collider2D&) {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}

void SpriteRandomizer::Start() {
  auto* look = GetComponent<engine::SpriteRenderer>();
  if (!look || sprites.empty()) return;
  look->SetSprite(sprites[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))]);
}

void StarSound::PlaySound() {
  SoundManager* sounds = SoundManager::Instance();
  const AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  if (sounds && config) sounds->CreateOneShot(config->gainedStarSound);
}

}  // namespace game
