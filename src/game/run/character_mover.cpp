/*
 * Moves the running blob in fixed steps and ends the run when it dies. Update notes the frame's
 * input and FixedUpdate uses it in a set order: timers, control with jump, spring and jetpack,
 * stuck test, velocity, grounded test. Collisions start the run, clear the jump flags or kill. Die
 * returns early if one of its guards holds; otherwise it splashes paint, sets the percent, ends
 * the game, keeps the record and destroys the blob. The record reaches the character handler
 * through the player prefs, as "x;y;".
 */
#include "game/run/character_mover.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_item.h"
#include "game/level/level_manager.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/camera_follow_target.h"
#include "game/run/character_handler.h"
#include "game/run/development_cheats.h"
#include "game/run/input_manager.h"
#include "game/run/splatter_handler.h"
#include "game/run/splatter_object.h"
#include "game/services/plugin_manager.h"

namespace game {
namespace {

constexpr float kGlobalGravity = -9.8f;
constexpr float kLevelTolerance = 0.02f;      // per grounded test
constexpr float kStuckVelocity = 0.001f;
constexpr float kStuckSteps = 3;              // dies on the step after the third
constexpr float kSideHitNormal = 0.5f;
constexpr float kPlatformSpeedScale = 0.125f;
constexpr float kPlatformNudge = 0.2f;
constexpr float kPhaseSeconds = 0.1f;
constexpr int kStartBurst = 30;
constexpr float kSplashSeconds = 1.5f;
// How far around the blob its paint finds surfaces.
constexpr float kSplashRadius = 7;
// The camera's lead when the blob first runs: 0.4 of the view's width.
constexpr float kCameraLead = 0.4f;

// Rounds to the nearest whole step: with steps of 0.02 s, 0.5 s is 25 steps. The result is at
// least 1, because 0 means a timer that is not running.
int StepsFor(float seconds) {
  return std::max(1, static_cast<int>(std::lround(seconds / engine::Time::fixedDeltaTime())));
}

// The tag may sit on the collider's own object or on the object the collision reports, so both are
// asked.
bool IsTagged(const engine::Collision2D& collision, const char* tag) {
  return collision.collider->gameObject().CompareTag(tag) || collision.gameObject().CompareTag(tag);
}

void PlaySound(CustomClip AudioConfigDatabase::*sound) {
  const AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  SoundManager* sounds = SoundManager::Instance();
  if (config && sounds) sounds->CreateOneShot(config->*sound);
}

// to_chars writes the shortest text that reads back as the same float, with a point whatever the
// locale, so from_chars restores a record exactly.
std::string FloatText(float value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

void CharacterMover::Awake() {
  rb_ = GetComponent<engine::Rigidbody2D>();
  audio_ = GetComponent<engine::AudioSource>();
  if (!physicalCollider) physicalCollider = GetComponent<engine::CircleCollider2D>();
  if (rb_) defaultGravityScale = rb_->gravityScale();
  engine::Physics2D::SetGravity({0, kGlobalGravity});
  // The template's speed waits in startSpeed while speed stays 0 until the run starts.
  // StepStuckTest ignores a speed of 0, so the standing blob does not count as stuck.
  startSpeed = speed;
  speed = 0;
  if (engine::ParticleSystem* jet = jetPS.Get()) jetBaseRate_ = jet->rateOverTime;
}

void CharacterMover::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    jetPackPickUp_ = state->OnJetPackPickUp().Add(this, &CharacterMover::JetPackPickedUp);
  }
}

void CharacterMover::OnDisable() { jetPackPickUp_.Disconnect(); }

void CharacterMover::Start() {
  const engine::Vec3 at = transform().position();
  if (CameraFollowTarget* follow = CameraFollowTarget::Instance()) {
    follow->PlaceAt(at, runningDirection);
  } else if (engine::Camera* camera = engine::Camera::main()) {
    engine::Transform& view = camera->gameObject().transform();
    // With an orthographic size of 10 and an aspect of 2 the view is 40 wide and the lead is 16.
    const float lead = 2 * camera->orthographicSize() * camera->aspect() * kCameraLead;
    view.SetPosition({at.x + lead, std::max(at.y, kCameraLowestY), view.position().z});
  }
  if constexpr (kDevelopmentCheats) {
    if (Profile* profile = Profile::Instance()) wearingHelmet = profile->GetPlayerData().godMode;
  }
  isGrounded = false;
  previusHeight = at.y;
  startDelaySteps_ = StepsFor(kStartDelaySeconds);
  // Immortality outlasts the start delay: with steps of 0.02 s the blob runs on step 20 at the
  // latest and becomes mortal on step 25.
  immortal = true;
  immortalSteps_ = StepsFor(kSpawnImmortalSeconds);
}

void CharacterMover::StartRunning() {
  speed = startSpeed;
  if (rb_) rb_->SetVelocity({startSpeed * static_cast<float>(runningDirection), rb_->velocity().y});
  if (engine::ParticleSystem* burst = collPS.Get()) burst->Emit(kStartBurst);
}

void CharacterMover::FixedUpdate() {
  if (sucked_ || dead_ || !rb_) return;
  // Each of the three timers acts on the step that takes it from 1 to 0 and then rests at 0.
  if (startDelaySteps_ > 0 && --startDelaySteps_ == 0) StartRunning();
  if (immortalSteps_ > 0 && --immortalSteps_ == 0) immortal = false;
  if (invincibleSteps_ > 0 && --invincibleSteps_ == 0) currentlyInvincible = false;
  const GameStateController* state = GameStateController::Instance();
  if (!state || state->currentGameState() != GameState::GameEnded) {
    if (!StepControl()) return;
  }
  // The stuck test has to come before StepVelocity: it reads the speed the physics left after a
  // collision, which StepVelocity overwrites with the full running speed. Once the game has ended,
  // control is skipped but these steps go on.
  StepStuckTest();
  if (dead_) return;
  StepVelocity();
  StepGroundedTest();
  ++steps_;
}

bool CharacterMover::StepControl() {
  const engine::Vec3 at = transform().position();
  if (const engine::Camera* camera = engine::Camera::main()) {
    const engine::Vec3 view = camera->gameObject().transform().position();
    // Ahead in the way it runs: the camera leads that way, on a wide screen
    // by more than kOutOfViewAhead, and swings over when the blob turns round.
    const float ahead = (at.x - view.x) * static_cast<float>(runningDirection);
    // Half the view's width counts once it is above 20: size 12 and aspect 2 give a reach of 24,
    // while size 8 and aspect 2 give 20 rather than 16.
    const float reach = std::max(kOutOfViewAhead, camera->orthographicSize() * camera->aspect());
    if (at.y > view.y + kOutOfViewAbove || ahead > reach) Die(true, true, true);
    // Die may refuse, for instance while the blob is immortal, so dead_ decides whether the step
    // goes on.
    if (dead_) return false;
  }
  const JumpInput::Step input = input_.ReadStep(InputManager::IsInputEnabled());
  // Recorded whether or not a jump follows. steps_ is raised at the end of FixedUpdate, so a press
  // in the very first step gets the number 0.
  if (input.pressed) record_.Press(steps_);
  if (input.released) record_.Release(steps_);
  // Letting go ends the lift of this jump for good; pressing again in the air cannot resume it.
  if (!input.held) jumpHoldSteps_ = 0;
  if (input.held && !wearingJetpack) {
    // Tested before Jump is called, so the lift begins on the step after the take-off. With
    // jumpAccSpeed 10 and steps of 0.02 s it adds 0.2 per step, and it pauses when the blob no
    // longer moves against gravity.
    if (jumping && jumpHoldSteps_ > 0 && rb_->velocity().y * GravitySign() > 0) {
      --jumpHoldSteps_;
      SetVelocityY(rb_->velocity().y + jumpAccSpeed * engine::Time::fixedDeltaTime());
    }
    // Called on each held step, so a control held through a landing makes the blob jump again.
    Jump();
  }
  // The spring's hand-off stops the fall; a lifting jetpack still wins.
  HandOverToSpring();
  StepJetPack(input);
  return !dead_;
}

void CharacterMover::Jump() {
  // `jumped` is tested besides isGrounded because near the top of a jump the height barely changes
  // and StepGroundedTest reports ground again. A landing in OnCollisionEnter2D clears it.
  if (!isGrounded || jumped || wearingJetpack || !rb_) return;
  if (engine::Time::timeScale() <= 0) {
    LevelManager* level = LevelManager::Instance();
    if (!level || level->ActualLevel().levelNumber != 1) return;
  }
  PlaySound(&AudioConfigDatabase::characterJumpUPSound);
  jumping = jumped = true;
  SetVelocityY(minJump);
  jumpHoldSteps_ = maxJumpHoldTime > 0 ? StepsFor(maxJumpHoldTime) : 0;
  isGrounded = false;
  Squash(false);
}

void CharacterMover::SetVelocityY(float vy) { rb_->SetVelocity({rb_->velocity().x, vy}); }

void CharacterMover::StepStuckTest() {
  // The velocity is measured along the running direction, so being pushed back counts as stuck
  // too. The counter restarts when Die is called, so after a refused death four more stuck steps
  // have to pass.
  if (rb_->velocity().x * static_cast<float>(runningDirection) < kStuckVelocity && speed > 0) {
    if (++dieCounter > kStuckSteps) {
      dieCounter = 0;
      Die(true, true, true);
    }
  } else if (dieCounter > 0) {
    dieCounter = 0;
  }
}

void CharacterMover::StepVelocity() {
  if (justReleased && !usingJetpack) return;
  rb_->SetVelocity({speed * static_cast<float>(runningDirection), rb_->velocity().y});
}

void CharacterMover::StepGroundedTest() {
  const float y = transform().position().y;
  // A drop of more than 0.02 in one step means airborne, which at 0.02 s steps is a fall faster
  // than 1 unit per second. A clear rise leaves isGrounded alone, and so does any height change
  // with the jetpack on or gravity inverted.
  if (!wearingJetpack && !gravityInversed) {
    const float dy = y - previusHeight;
    if (dy < -kLevelTolerance) {
      isGrounded = false;
    } else if (dy < kLevelTolerance) {
      isGrounded = true;
    }
  }
  // Updated even when the test is skipped, so the first test afterwards still compares
  // neighbouring steps.
  previusHeight = y;
}

void CharacterMover::Update() {
  const float scale = engine::Time::timeScale();
  LevelManager* level = LevelManager::Instance();
  const bool tapThroughPause = level && level->ActualLevel().levelNumber == 1;
  // While time stands still, the second argument is true just for level number 1, the same
  // exception Jump makes.
  input_.NoteFrame(InputManager::IsInputEnabled(), scale > 0 || tapThroughPause);
  if (sucked_ || dead_) return;
  const GameStateController* state = GameStateController::Instance();
  if (state && state->currentGameState() == GameState::GameEnded) return;
  if constexpr (kDevelopmentCheats) {
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) {
      Die(false, false, true);
      return;
    }
  }
  JetPackEffects();
}

void CharacterMover::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (sucked_ || dead_) return;
  const GameStateController* state = GameStateController::Instance();
  if (state && state->currentGameState() == GameState::GameEnded) return;
  const bool ground = IsTagged(collision, kGroundTag);
  const bool platform = !ground && IsTagged(collision, kPlatformTag);
  if (!ground && !platform) return;
  if (ground) {
    // Ground starts the run at once, with the start's burst; a later touch
    // only gives the running speed back.
    if (startDelaySteps_ > 0) {
      // Ends the countdown, which would otherwise make FixedUpdate call StartRunning a second
      // time.
      startDelaySteps_ = 0;
      StartRunning();
    } else {
      speed = startSpeed;
      if (rb_) rb_->SetVelocity({startSpeed * static_cast<float>(runningDirection), rb_->velocity().y});
    }
  } else {
    // A contact normal has length 1, so a y between -0.5 and 0.5 means a face steeper than 60
    // degrees, which counts as a wall. Without contact points, 1 is taken, so the touch counts as
    // a landing.
    const float ny = collision.contactCount() > 0 ? collision.GetContact(0).normal.y : 1.0f;
    if (ny > -kSideHitNormal && ny < kSideHitNormal) {
      Die(true, true, true);
    } else if (jumped) {
      const engine::Vec3 at = transform().position();
      const float d = (collision.transform().position().x - at.x) * kPlatformSpeedScale;
      // Landing beside the platform's centre changes the speed until a later touch resets it. A
      // centre 0.8 to the right gives d = 0.1, a speed of startSpeed * (1 + 0.1 / GRID_SIZE) and a
      // shift of 0.2 to the right. StepVelocity carries the speed to the body.
      speed = startSpeed * (d + LevelManager::GRID_SIZE) / LevelManager::GRID_SIZE;
      transform().SetPosition({at.x + (d > 0 ? kPlatformNudge : -kPlatformNudge), at.y, at.z});
      PlaySound(&AudioConfigDatabase::characterGroundSplashSound);
    }
  }
  if (!isGrounded) Squash(true);
  isGrounded = true;
  jumping = jumped = false;
}

void CharacterMover::Squash(bool landing) {
  if (!bodyScaleObject || !gameObject().activeInHierarchy()) return;
  // Two routines at once would pull the same scale to different aims. The new one starts from the
  // scale reached so far.
  StopRoutine(squash_);
  squash_ = StartRoutine(SquashAndStretch(landing));
}

engine::Routine CharacterMover::SquashAndStretch(bool landing) {
  const engine::Vec2 aims[2] = {landing ? engine::Vec2(maxScaleX, minScaleY) : engine::Vec2(minScaleX, maxScaleY),
                                {normalScaleX, normalScaleY}};
  for (const engine::Vec2 aim : aims) {
    for (float left = kPhaseSeconds; left > 0;) {
      engine::GameObject* target = bodyScaleObject.Get();
      if (!target) co_return;
      const float dt = engine::Time::deltaTime();
      // Taking dt / left of the remaining way gives an even motion. With 0.1 s and frames of 0.04
      // s the shares are 0.4, 2/3 and 1, so a scale going from 1 to 1.5 passes 1.2 and 1.4 and
      // ends exactly on 1.5. A frame of 0 s changes nothing, so the squash waits out a pause.
      const float share = left > dt ? dt / left : 1.0f;
      const engine::Vec3 s = target->transform().localScale();
      target->transform().SetLocalScale({s.x + (aim.x - s.x) * share, s.y + (aim.y - s.y) * share, s.z});
      left -= dt;
      co_await engine::NextFrame{};
    }
  }
}

// A new grant restarts the countdown rather than adding to it.
void CharacterMover::GrantTemporaryImmortality() {
  currentlyInvincible = true;
  invincibleSteps_ = StepsFor(kImmortalitySeconds);
}

void CharacterMover::Die(bool dieWithSoundEffect, bool evenKillWithHelmet, bool shouldSplatter) {
  if (dead_ || immortal) return;
  CharacterHandler* handler = CharacterHandler::Instance();
  // A blob that Spawn has replaced may still be touched before it is destroyed; it must not end
  // the new run.
  if (handler && handler->ActualCharacter() != this) return;
  if (wearingHelmet && !evenKillWithHelmet) {
    GrantTemporaryImmortality();
    return;
  }
  if (kDevelopmentCheats && PluginManager::invincible()) return;
  if (currentlyInvincible && !evenKillWithHelmet) return;
  // Set before the calls below, so a Die reached from one of them returns at once.
  dead_ = true;
  if (engine::Time::timeScale() != 1) {
    if (Profile* profile = Profile::Instance()) {
      profile->TimeScaler(1);
    } else {
      engine::Time::SetTimeScale(1);
    }
  }
  if (shouldSplatter) {
    Splash();
    if (dieWithSoundEffect) PlaySound(&AudioConfigDatabase::characterDeathSplashSound);
  }
  if (SoundManager* sounds = SoundManager::Instance()) {
    sounds->StopLoopedSound(kJellyLoopId);
    sounds->StopLoopedSound(kJetPackLoopId);
  }
  const engine::Vec3 at = transform().position();
  GameStateController* state = GameStateController::Instance();
  LevelManager* level = LevelManager::Instance();
  if (state) {
    const engine::GameObject* finish = level ? level->FinalPoint() : nullptr;
    const float finishX = finish ? finish->transform().position().x : 0;
    // A finish at or left of the start (an unfinished own level) gives no share.
    const float share = finishX > 0 ? at.x / finishX * 100 : 0;
    // A finish at 200 and a death at 150.5 give 75.25, so 75 percent; the clamp holds a death left
    // of the origin at 0 and one past the finish at 100. Set before EndGame, so what that call
    // triggers finds this run's value.
    state->percent = static_cast<int>(std::clamp(std::floor(share), 0.0f, 100.0f));
    state->EndGame(false);
  }
  KeepRecord(at);
  if (handler) handler->actualCharacter = nullptr;
  engine::Destroy(&gameObject());
  // Online levels carry the number -1 and so do not use up a fail.
  if (state && level && level->ActualLevel().levelNumber >= 1) --state->failsLeftUntilSkip;
}

void CharacterMover::KeepRecord(engine::Vec3 at) {
  LevelManager* level = LevelManager::Instance();
  if (!level || level->ActualLevel().levelName.empty()) return;
  const std::string key = GameStateController::LevelKey(level->ActualLevel().levelName, GameStateController::kRecordKey);
  const std::string stored = ProtectedPlayerPrefs::GetString(key, "0;0");
  const std::string first = stored.substr(0, stored.find(';'));
  float farthest = 0;
  auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), farthest);
  if (error != std::errc() || end != first.data() + first.size()) {
    engine::Log::Warning("Level record '", stored, "' under ", key, " is no record; it is replaced");
    // Minus infinity lets any finite position beat an unreadable record, even one left of the
    // origin.
    farthest = -std::numeric_limits<float>::infinity();
  }
  // The x alone decides; y goes along for the marker that CharacterHandler::PlaceRecordPoint sets.
  // With "12.5;3;" stored, a death at x 10 changes nothing and one at x 14 replaces both numbers.
  if (farthest < at.x) ProtectedPlayerPrefs::SetString(key, FloatText(at.x) + ";" + FloatText(at.y) + ";");
}

void CharacterMover::Splash() {
  const engine::Collider2D* shape = physicalCollider.Get();
  const engine::Vec3 at = shape ? shape->bounds().center : transform().position();
  // Whole degrees from 0 to 359; the remainder turns a draw rounded up to 360 into 0. The
  // particles and the paint share this turn.
  const int turn = static_cast<int>(std::floor(Random(0, 360))) % 360;
  if (!splashTemplate.empty() && engine::Resources::HasTemplate(splashTemplate)) {
    engine::GameObject* splash = engine::Resources::Instantiate(
        splashTemplate, at, glm::angleAxis(glm::radians(static_cast<float>(turn)), engine::Vec3(0, 0, 1)));
    if (splash) {
      engine::Destroy(splash, kSplashSeconds);
      if (const engine::SpriteRenderer* look = bodySprite.Get()) {
        for (auto* drops : splash->GetComponentsInChildren<engine::ParticleSystem>()) drops->startColor = look->color();
      }
    }
  }
  SplatterHandler* paint = SplatterHandler::Instance();
  if (!paint) return;
  // The paint lands on what is near: still surfaces share one splash, every
  // moving one gets its own.
  std::vector<engine::Transform*> surfaces;
  std::vector<engine::Transform*> moving;
  for (engine::Collider2D* near : engine::Physics2D::OverlapCircleAll(engine::Vec2(at), kSplashRadius)) {
    engine::GameObject& object = near->gameObject();
    // Tested first, so the player tag and takesNoPaint do not filter moving surfaces.
    if (object.CompareTag(kMovingColliderTag)) {
      moving.push_back(&object.transform());
      continue;
    }
    if (object.CompareTag(kPlayerTag) || (paint->takesNoPaint && paint->takesNoPaint(object))) continue;
    // An item's collider may sit beside its pictures: the paint takes the whole item.
    LevelItem* item = object.GetComponentInParent<LevelItem>();
    const engine::GameObject& owner = item ? item->gameObject() : object;
    for (auto* look : owner.GetComponentsInChildren<engine::Renderer>()) {
      if (dynamic_cast<engine::ParticleSystem*>(look)) continue;
      // Several colliders of one item lead to the same pictures; the search keeps each picture in
      // the list once.
      if (std::find(surfaces.begin(), surfaces.end(), &look->transform()) == surfaces.end()) {
        surfaces.push_back(&look->transform());
      }
    }
  }
  const int type = static_cast<int>(SplatterObject::SplatterTypes::Simple);
  // The paint lands on the ground the blob hit, not in the air at its centre,
  // where no surface carries the splash's stencil value.
  const engine::Vec3 landing = SplatterHandler::LandingPoint(at);
  paint->CreateStaticSplash(surfaces, landing, at, turn, type);
  for (engine::Transform* object : moving) paint->CreateDynamicSplash(*object, landing, at, turn, type);
}

// rng_ starts from a fixed seed, so each new blob draws the same sequence.
float CharacterMover::Random(float from, float to) {
  return std::uniform_real_distribution<float>(from, to)(rng_);
}

}  // namespace game
