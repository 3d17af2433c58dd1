// The blob's special movements: the jetpack, the gravity flip, the mirrored
// running direction, the hand-off to a spring and the finish tube.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/level/level_item.h"
#include "game/player/config_database.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/input_manager.h"
#include "game/run/spring_target.h"
#include "game/run/tube_suck_camera.h"

namespace game {
namespace {

// Handles the blob's special ways of moving and its exit through the tube. StepJetPack turns input
// into lift and keeps usingJetpack, which JetPackEffects reads to ramp particles, volume and
// pitch. The trigger methods count overlapping jellies, turning gravity over on the way in and
// back when the last one is left. SimulateSuck ends normal movement: it latches sucked_, takes the
// body out of physics and starts Suck, which squeezes the body into the tube and then starts a
// SuckParticle routine for each particle it creates.
constexpr float kSuckSeconds = 0.15f;
constexpr float kSuckWiden = 1.2f;
constexpr float kSuckFlatten = 0.8f;
constexpr float kParticleSway = 2;

// Goes through the handle each time, so an unset or destroyed object is skipped instead of
// dereferenced.
void ShowObject(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

float Fraction(float value) { return value - std::floor(value); }

}  // namespace

void CharacterMover::JetPackPickedUp(bool activate) {
  // The sign is applied to either scale, so picking up or losing the jetpack while gravity is
  // turned over does not turn it back.
  if (rb_) rb_->SetGravityScale((activate ? jetPackGravityScale : defaultGravityScale) * GravitySign());
  wearingJetpack = activate;
  if (activate) {
    ShowObject(jetPackObject, true);
    // The flame stays hidden until the jetpack first lifts; JetPackEffects shows it then.
    ShowObject(jetPackParticleObject, false);
    input_.ForgetPress(InputManager::IsInputEnabled());
  } else {
    // Clearing this along with wearingJetpack keeps an unfinished lift from resuming when another
    // jetpack is picked up.
    usingJetpack = false;
    ShowObject(jetPackObject, false);
  }
}

void CharacterMover::StepJetPack(const JumpInput::Step& input) {
  if (!wearingJetpack) return;
  if (input.pressed) usingJetpack = true;
  // The speed is set, not added, so the climb is steady however long the press lasts. Because this
  // sits between the two input checks, a press and release within one step still gives one step of
  // lift.
  if (usingJetpack) SetVelocityY(jetPackForce * GravitySign());
  // Let go: the lift ends after this step; the tiny gravity keeps the height.
  if (input.released) usingJetpack = false;
}

void CharacterMover::JetPackEffects() {
  engine::AudioSource* source = audio_.Get();
  if (!wearingJetpack) {
    // The source is stopped only while it holds the jetpack's clip, so another sound playing
    // through it is left alone.
    if (source && jetPackSound && source->clip() == jetPackSound) {
      source->Stop();
      source->SetClip(nullptr);
    }
    return;
  }
  const float dt = engine::Time::deltaTime();
  const bool shown = jetPackObject && jetPackObject->activeInHierarchy();
  // A jetpack that is worn but neither firing nor visible needs no particle or sound work.
  if (!usingJetpack && !shown) return;
  if (usingJetpack) {
    ShowObject(jetPackObject, true);
    ShowObject(jetPackParticleObject, true);
    // The emission factor climbs to jetMinMax.y while firing and sinks to jetMinMax.x otherwise,
    // each at its own rate per second. It multiplies the base rate below: a base of 20 with a
    // factor of 1.5 emits 30 per second.
    jetEmission_ = std::min(jetMinMax.y, jetEmission_ + dt * jetSpeedMinMax.y);
  } else {
    jetEmission_ = std::max(jetMinMax.x, jetEmission_ - dt * jetSpeedMinMax.x);
  }
  if (engine::ParticleSystem* jet = jetPS.Get()) jet->rateOverTime = jetBaseRate_ * jetEmission_;
  if (!source || !jetPackSound) return;
  if (source->clip() != jetPackSound) source->SetClip(jetPackSound);
  source->SetLoop(true);
  if (!source->isPlaying()) source->Play();
  // Volume fades three times as fast as it builds, and pitch falls twice as fast as it rises. With
  // a frame of 0.02 s, volume gains 0.02 while firing and loses 0.06 after release. The clamps
  // below keep a quiet idle sound when the lower bounds are above zero, since the clip keeps
  // looping.
  const float volumeStep = usingJetpack ? dt : -3 * dt;
  const float pitchStep = usingJetpack ? 3 * dt : -6 * dt;
  source->SetVolume(std::clamp(source->volume() + volumeStep, jetPsoundVol.x, jetPsoundVol.y));
  source->SetPitch(std::clamp(source->pitch() + pitchStep, jetPsoundPitch.x, jetPsoundPitch.y));
}

// Safe to call twice with the same value: each quantity is rebuilt from its absolute value and the
// sign. With a sign of -1, a minJump of 5 becomes -5 and stays -5 on a second call.
void CharacterMover::InverseGravity(bool inversing) {
  // The surface the blob stood on no longer holds it once gravity turns, so the grounded state is
  // dropped at once.
  isGrounded = false;
  gravityInversed = inversing;
  const float s = GravitySign();
  minJump = s * std::abs(minJump);
  jumpAccSpeed = s * std::abs(jumpAccSpeed);
  // The magnitude stays, so a worn jetpack keeps its tiny gravity.
  if (rb_) rb_->SetGravityScale(s * std::abs(rb_->gravityScale()));
  if (engine::GameObject* pivot = bodyPivot.Get()) {
    const engine::Vec3 scale = pivot->transform().localScale();
    pivot->transform().SetLocalScale({scale.x, s * std::abs(scale.y), 1});
  }
}

// A toggle, unlike InverseGravity: a second call restores the first direction. The body is
// mirrored by negating its x scale, which keeps its size.
void CharacterMover::InverseRunningDirection() {
  runningDirection = -runningDirection;
  if (engine::GameObject* mirrored = body.Get()) {
    const engine::Vec3 scale = mirrored->transform().localScale();
    mirrored->transform().SetLocalScale({-scale.x, scale.y, scale.z});
  }
}

void CharacterMover::OnTriggerEnter2D(engine::Collider2D& other) {
  if (dead_ || sucked_ || !other.gameObject().CompareTag(kGravityJellyTag)) return;
  // Entering a second jelly while gravity is already turned only raises the count, so the flip and
  // the looped sound are not started again.
  if (!gravityInversed) {
    InverseGravity(true);
    const AudioConfigDatabase* config = AudioConfigDatabase::Instance();
    SoundManager* sounds = SoundManager::Instance();
    if (config && sounds) sounds->LoopUntilStopped(config->inJelly, kJellyLoopId);
  }
  // With two overlapping jellies the count goes 1, 2 on entry; leaving one brings it to 1 with
  // gravity still turned, and leaving the other passes the check for 1 in the exit method.
  ++gravityEnterCount;
}

void CharacterMover::OnTriggerExit2D(engine::Collider2D& other) {
  if (dead_ || sucked_ || !other.gameObject().CompareTag(kGravityJellyTag) || gravityEnterCount <= 0) return;
  // Leaving the last jelly brings gravity back, whatever turned it.
  if (gravityEnterCount == 1) {
    InverseGravity(false);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->StopLoopedSound(kJellyLoopId);
  }
  --gravityEnterCount;
}

void CharacterMover::HandOverToSpring() {
  if (!springActivated) return;
  // The flag is consumed before anything can return, so one activation causes one hand-off. Even
  // without a spring point the blob has left the ground and lost its vertical speed.
  springActivated = false;
  CharacterHandler* handler = CharacterHandler::Instance();
  isGrounded = false;
  SetVelocityY(0);
  if (!handler || !handler->springPoint) return;
  // The stored object is used only if it implements ISpringTarget; anything else ends the hand-off
  // here.
  if (auto* spring = dynamic_cast<ISpringTarget*>(handler->springPoint->spring.Get())) {
    spring->SpringCharToTarget(1.0f, gameObject());
  }
}

void CharacterMover::SimulateSuck(engine::Vec3 tubeStartPosition, engine::Vec3 tubeEndPosition) {
  if (sucked_) return;
  // The latch makes later calls return early and also makes the jelly triggers ignore the blob.
  sucked_ = true;
  usingJetpack = false;
  if (rb_) {
    // The body is stopped and removed from the simulation before the routine starts, so physics
    // does not compete with the positions Suck writes.
    rb_->SetVelocity({0, 0});
    rb_->SetIsKinematic(true);
    rb_->SetSimulated(false);
  }
  if (engine::GameObject* trail = blobTrailParticle.Get()) {
    if (auto* particles = trail->GetComponent<engine::ParticleSystem>()) particles->Stop();
  }
  if (TubeSuckCamera* ride = TubeSuckCamera::Instance()) ride->ShowRide(true);
  if (gameObject().activeInHierarchy()) StartRoutine(Suck(tubeStartPosition, tubeEndPosition));
}

engine::Routine CharacterMover::Suck(engine::Vec3 tubeStart, engine::Vec3 tubeEnd) {
  engine::GameObject* shrinking = bodyScaleObject.Get();
  if (!shrinking) co_return;
  const engine::Vec3 from = shrinking->transform().position();
  const engine::Vec3 size = shrinking->transform().localScale();
  // The target shape is 1.2 times as wide and 0.8 times as high, relative to the size at the
  // start.
  const engine::Vec3 squeezed{kSuckWiden * size.x, kSuckFlatten * size.y, size.z};
  for (float t = 0; t <= kSuckSeconds;) {
    // The object may be destroyed while the routine waits for a frame, so the handle is resolved
    // again on each pass.
    shrinking = bodyScaleObject.Get();
    if (!shrinking) co_return;
    t += engine::Time::deltaTime();
    // Progress is capped because the last step usually overshoots. With frames of 0.1 s, t is 0.1
    // and then 0.2, giving 0.67 and then 1 instead of 1.33.
    const float k = suckingGrowCurve.Evaluate(std::min(1.0f, t / kSuckSeconds));
    shrinking->transform().SetPosition(glm::mix(from, tubeStart, k));
    shrinking->transform().SetLocalScale(glm::mix(size, squeezed, k));
    co_await engine::EndOfFrame{};
  }
  shrinking = bodyScaleObject.Get();
  if (!shrinking) co_return;
  // Zero scale hides the body without deactivating it, and its position still serves as the mouth
  // from which the particles start.
  shrinking->transform().SetLocalScale({0, 0, 0});
  if (suckParticle.empty() || !engine::Resources::HasTemplate(suckParticle)) co_return;
  const ConfigDatabase* config = ConfigDatabase::Instance();
  const int count = config ? config->numberOfSuckParticles : 10;
  const engine::Vec3 mouth = shrinking->transform().position();
  const engine::SpriteRenderer* look = bodySprite.Get();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* particle =
        engine::Resources::Instantiate(suckParticle, mouth, engine::Quat(1, 0, 0, 0), &transform());
    if (!particle) continue;
    if (auto* sprite = particle->GetComponentInChildren<engine::SpriteRenderer>(); sprite && look) {
      sprite->SetColor(look->color());
    }
    StartRoutine(SuckParticle(particle, mouth, tubeEnd));
  }
}

engine::Routine CharacterMover::SuckParticle(engine::Handle<engine::GameObject> particle, engine::Vec3 from,
                                             engine::Vec3 to) {
  const ConfigDatabase* config = ConfigDatabase::Instance();
  // Each particle's time varies by up to ten percent either way, so the swarm does not arrive in
  // step.
  const float duration = (config ? config->suckInTime : 1.0f) * Random(0.9f, 1.1f);
  if (!particle) co_return;
  const engine::Vec3 size = particle->transform().localScale() * Random(1, 3);
  // Separate random phases for the two axes give each particle its own looping path around the
  // line to the tube's end.
  const float o1 = Random(0, 1);
  const float o2 = Random(0, 1);
  const float widen = Random(1.5f, 2);
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  for (float t = 0; t <= duration; t += engine::Time::deltaTime()) {
    engine::GameObject* p = particle.Get();
    if (!p) co_return;
    const float u = t / duration;
    const float c = suckingCurve.Evaluate(u);
    const engine::Vec3 sway{kParticleSway * std::sin(kTurn * Fraction(u + o2)),
                            kParticleSway * std::sin(kTurn * Fraction(u + o1)), 0};
    p->transform().SetPosition(glm::mix(from, to, tubeSuckCurve.Evaluate(u)) + sway);
    // The curve value c scales the whole particle, while 1 - c stretches it sideways and thins it.
    // For a unit size with widen 2 and c at 0.5, x is 1.5 * 0.5 = 0.75 and y is 0.75 * 0.5 =
    // 0.375; at c = 1 it has its plain size.
    p->transform().SetLocalScale(
        engine::Vec3(glm::mix(size.x, size.x * widen, 1 - c), glm::mix(size.y, size.y / widen, 1 - c), size.z) * c);
    co_await engine::NextFrame{};
  }
}

}  // namespace game
