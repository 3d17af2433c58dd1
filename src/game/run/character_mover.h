#pragma once

#include <random>
#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/run/jump_input.h"
#include "game/run/jump_record.h"

namespace engine {
class AudioSource;
class CircleCollider2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

/// The running blob, on the object whose colliders are tagged "Player". It
/// runs by itself in its running direction; the player only jumps (the
/// control held) and, with a jetpack on, lifts. It lands on ground and
/// platforms, decides its automatic deaths and carries out `Die`, the only
/// way a blob dies; it also wears the jetpack, flips its gravity, hands
/// itself to springs and is sucked into the finish tube.
///
/// Everything that decides where the blob goes happens in its fixed steps:
/// the control is read once per step (JumpInput), the timers count steps,
/// and the grounded test compares the heights of consecutive steps, so the
/// same presses at the same steps make the same run at any frame rate.
/// Squash, stretch, the jetpack's flame and sound follow the frames.
class CharacterMover : public engine::Behaviour {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kGroundTag = "Ground";
  static constexpr const char* kPlatformTag = "Platform";
  static constexpr const char* kGravityJellyTag = "gravityJelly";
  /// Moving surfaces; the paint of a death sticks to them.
  static constexpr const char* kMovingColliderTag = "MovingCollider";
  /// The sound manager's loops the blob starts or ends.
  static constexpr const char* kJellyLoopId = "gravityJelly";
  static constexpr const char* kJetPackLoopId = "JPSound";
  /// How long a death the helmet absorbed keeps the blob safe, in game seconds.
  static constexpr float kImmortalitySeconds = 0.5f;
  /// A new blob stands this long before it runs (unless it touches ground),
  /// and cannot die this long.
  static constexpr float kStartDelaySeconds = 0.4f;
  static constexpr float kSpawnImmortalSeconds = 0.5f;
  /// The lowest y the camera aims at: the grid's bottom stays in view.
  static constexpr float kCameraLowestY = 7.3499994f;
  /// Ahead of the camera in its running direction by more than this (or
  /// than half the view's width, when wider), or above it by more than
  /// kOutOfViewAbove, the blob has left the view and dies.
  static constexpr float kOutOfViewAhead = 20;
  static constexpr float kOutOfViewAbove = 50;

  /// The one way the blob dies; acts once. Nothing happens in its first
  /// moments (`immortal`), for a blob that is not the handler's current one,
  /// or (debug builds) under the invincibility switch; a worn helmet absorbs
  /// the death unless `evenKillWithHelmet`, and so does the short window
  /// after it (`currentlyInvincible`). A death sets the run's percent,
  /// raises OnGameEnding(false), keeps the farthest point of the level,
  /// clears the handler's blob and destroys the blob at the end of the frame.
  void Die(bool dieWithSoundEffect, bool evenKillWithHelmet, bool shouldSplatter);
  /// The jump: only when grounded, not already jumped and without a jetpack.
  /// Sets the vertical speed to `minJump` (against gravity). Holding the
  /// control on adds `jumpAccSpeed` per second for up to `maxJumpHoldTime`,
  /// so a hold jumps higher than a tap.
  void Jump();
  /// `currentlyInvincible` for kImmortalitySeconds of game time.
  void GrantTemporaryImmortality();
  /// Puts the jetpack on (a tiny gravity; holding lifts) or takes it off.
  /// While the blob is enabled, the jetpack pickups' OnJetPackPickUp calls it.
  void JetPackPickedUp(bool activate);
  /// Gravity up (the blob runs on ceilings) or back down.
  void InverseGravity(bool inversing);
  /// Runs the other way, its body mirrored.
  void InverseRunningDirection();
  /// The finish: the blob leaves the physics for good and is sucked into the
  /// tube from its mouth to its end.
  void SimulateSuck(engine::Vec3 tubeStartPosition, engine::Vec3 tubeEndPosition);

  bool isDead() const { return dead_; }
  /// In the finish tube: it no longer moves, touches or dies.
  bool isSucked() const { return sucked_; }
  /// Fixed steps run since the blob started; the step numbers of `inputRecord`.
  int fixedSteps() const { return steps_; }
  /// This blob's presses and releases, by step.
  const JumpRecord& inputRecord() const { return record_; }
  engine::Rigidbody2D* rigidbody() const { return rb_.Get(); }

  // Tuning; the blob template holds the values of the game.
  /// Running speed, units per second; at creation copied to `startSpeed`
  /// and set to 0 until the blob starts.
  float speed = 5;
  float startSpeed = 5;
  /// Vertical speed set by a jump, its sign following gravity.
  float minJump = 3;
  /// Upward acceleration while a jump is held (units per second squared),
  /// its sign following gravity.
  float jumpAccSpeed = 10;
  /// How long holding on keeps adding jumpAccSpeed (0: every jump is a tap).
  float maxJumpHoldTime = 0;
  /// +1 runs right, -1 left.
  int runningDirection = 1;
  float normalScaleX = 1, normalScaleY = 1;
  float minScaleX = 0.5f, minScaleY = 0.5f;
  float maxScaleX = 1.5f, maxScaleY = 1.5f;
  /// While true and the jetpack is not lifting, the steps leave the velocity alone.
  bool justReleased = false;
  /// Vertical speed while the jetpack lifts.
  float jetPackForce = 15;
  /// Gravity scale while the jetpack is worn.
  float jetPackGravityScale = 0.001f;
  /// The body's gravity scale without the jetpack (taken at creation).
  float defaultGravityScale = 1;
  /// Bounds of the jet flame's emission multiplier, and how fast it falls (x)
  /// and rises (y) per second.
  engine::Vec2 jetMinMax{0, 15};
  engine::Vec2 jetSpeedMinMax{24, 28};
  /// Clamp ranges of the jetpack loop's volume and pitch.
  engine::Vec2 jetPsoundVol{0, 0};
  engine::Vec2 jetPsoundPitch{0, 0};

  // Run state.
  bool isGrounded = false;
  bool jumping = false;
  bool jumped = false;
  /// The first kSpawnImmortalSeconds of the blob's life.
  bool immortal = false;
  bool wearingHelmet = false;
  bool currentlyInvincible = false;
  /// Consecutive steps without forward motion.
  float dieCounter = 0;
  /// The height at the last grounded test.
  float previusHeight = 0;
  bool wearingJetpack = false;
  bool usingJetpack = false;
  bool gravityInversed = false;
  /// Gravity jellies the blob is inside.
  int gravityEnterCount = 0;
  /// A spring was touched; the blob hands itself to the spring next step.
  bool springActivated = false;
  /// A spring carries the blob (set by the spring; the camera reads it).
  bool springing = false;

  // Set by the template.
  /// The blob's body shape, whose centre is where it is.
  engine::Handle<engine::CircleCollider2D> physicalCollider;
  /// Mirrored for the running direction.
  engine::Handle<engine::GameObject> body;
  /// Flipped for gravity.
  engine::Handle<engine::GameObject> bodyPivot;
  /// Squashed and stretched; sucked into the tube.
  engine::Handle<engine::GameObject> bodyScaleObject;
  /// The blob's look (the character handler puts the recipe's on it).
  engine::Handle<engine::SpriteRenderer> bodySprite;
  engine::Handle<engine::GameObject> blobTrailParticle;
  /// The burst when the blob starts running.
  engine::Handle<engine::ParticleSystem> collPS;
  engine::Handle<engine::GameObject> jetPackObject;
  engine::Handle<engine::GameObject> jetPackParticleObject;
  engine::Handle<engine::ParticleSystem> jetPS;
  engine::AudioClipRef jetPackSound;
  /// Templates of the death splash and of the tube's particles.
  std::string splashTemplate;
  std::string suckParticle;
  /// The tube: how the body shrinks into the mouth, and how the particles
  /// travel along the tube and fade.
  engine::AnimationCurve suckingGrowCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve tubeSuckCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::AnimationCurve suckingCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Places the camera at the blob, puts the helmet on (debug builds) and
  /// starts the start delay and the spawn immortality.
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  /// Control, jetpack and spring of one step; false once the blob died.
  bool StepControl();
  void StepJetPack(const JumpInput::Step& input);
  void HandOverToSpring();
  void StepStuckTest();
  void StepVelocity();
  void StepGroundedTest();
  void StartRunning();
  void SetVelocityY(float vy);
  /// +1 under normal gravity, -1 inverted.
  float GravitySign() const { return gravityInversed ? -1.0f : 1.0f; }
  void Squash(bool landing);
  engine::Routine SquashAndStretch(bool landing);
  void JetPackEffects();
  void Splash();
  void KeepRecord(engine::Vec3 at);
  engine::Routine Suck(engine::Vec3 tubeStart, engine::Vec3 tubeEnd);
  engine::Routine SuckParticle(engine::Handle<engine::GameObject> particle, engine::Vec3 from, engine::Vec3 to);
  float Random(float from, float to);

  engine::Handle<engine::Rigidbody2D> rb_;
  engine::Handle<engine::AudioSource> audio_;
  engine::ScopedConnection jetPackPickUp_;
  JumpInput input_;
  JumpRecord record_;
  engine::RoutineHandle squash_;
  int steps_ = 0;
  int startDelaySteps_ = 0;
  int immortalSteps_ = 0;
  int invincibleSteps_ = 0;
  /// Steps left in which holding on still lifts the current jump.
  int jumpHoldSteps_ = 0;
  float jetEmission_ = 0;
  float jetBaseRate_ = 0;
  bool dead_ = false;
  bool sucked_ = false;
  std::minstd_rand rng_{7};
};

}  // namespace game
