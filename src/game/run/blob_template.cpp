/*
 * Assembles three object templates in code and registers a builder function for each under its
 * name. The blob's builder creates a physics root with the mover on it, hangs a tree of visual
 * parts below, and gives the mover handles to the parts it is to animate, light or play. The mover
 * knows the splash and the suck particle only by template name, so the three builders don't depend
 * on the order of registration. Numbers that shape the run come from the header's constants; the
 * look is set here.
 */
#include "game/run/blob_template.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/trail_renderer.h"
#include "game/foundation/audio_config_database.h"
#include "game/run/background_components.h"
#include "game/run/blob_eyes.h"
#include "game/run/blob_sprites.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/object_parts.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Drawing order within the level: the blob stands in front of the items.
constexpr int kTrailOrder = 60;
// The flame uses kJetPackOrder - 1, which is 60, so it shares the trail's layer behind the
// jetpack. Inserting an order here means checking that subtraction.
constexpr int kJetPackOrder = 61;
constexpr int kBodyOrder = 62;
constexpr int kGlossOrder = 63;
constexpr int kEyeOrder = 64;
constexpr int kPupilOrder = 65;
constexpr int kEffectOrder = 66;

// A mint jelly until the recipe tints it.
constexpr Color kDefaultBody = Color::FromHex(0x5CCB4E);



// The gradient stays white and only its alpha falls from 1 to 0, so particles fade out without
// changing hue. Emission, speed and lifetime are left to the caller.
engine::ParticleSystem* Particles(GameObject& object, Color color, int order) {
  auto* particles = object.AddComponent<engine::ParticleSystem>();
  particles->startColor = color;
  particles->colorOverLifetime = engine::Gradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  particles->SetSortingOrder(order);
  return particles;
}

// One eye with its pupil, in the body's frame.
void Eye(GameObject& parent, const char* name, Vec3 at, float size, BlobEyes& eyes) {
  // The pupil is a child of the eye without an offset, so it takes on the eye's scale. Eye and
  // pupil are pushed together, which keeps equal indices in the two lists a pair.
  GameObject* eye = NewChild(name, parent, at);
  eye->transform().SetLocalScale(Vec3(size, size, 1));
  AddSprite(*eye, BlobSprites::kEye, kEyeOrder);
  GameObject* pupil = NewChild("Pupil", *eye);
  AddSprite(*pupil, BlobSprites::kPupil, kPupilOrder);
  eyes.eyes.push_back(eye);
  eyes.pupils.push_back(pupil);
}

GameObject* BuildBlob() {
  BlobSprites::Register();
  constexpr float r = BlobTemplate::kColliderRadius;
  GameObject* root = GameObject::Create(CharacterHandler::kCharacterTemplate);
  root->SetTag(CharacterMover::kPlayerTag);
  auto* rb = root->AddComponent<engine::Rigidbody2D>();
  rb->SetGravityScale(BlobTemplate::kGravityScale);
  // A circle pushed along the ground would roll, and every picture below the root would turn with
  // it.
  rb->SetFreezeRotation(true);
  auto* shape = root->AddComponent<engine::CircleCollider2D>();
  shape->SetRadius(r);
  // The run sets the speed every step; friction would only eat into it.
  shape->SetFriction(0);
  root->AddComponent<engine::AudioSource>();
  auto* mover = root->AddComponent<CharacterMover>();
  // The ground tiles' shader lights the ground around the blob.
  root->AddComponent<GroundTileShaderPos>();
  mover->speed = BlobTemplate::kRunSpeed;
  mover->minJump = BlobTemplate::kJumpSpeed;
  mover->jumpAccSpeed = BlobTemplate::kJumpHoldAcceleration;
  mover->maxJumpHoldTime = BlobTemplate::kJumpHoldSeconds;
  // A jelly squash that reads at phone size without turning into a puddle.
  mover->minScaleX = 0.78f;
  mover->minScaleY = 0.72f;
  mover->maxScaleX = 1.3f;
  mover->maxScaleY = 1.25f;
  mover->jetPsoundVol = {0, 0.6f};
  mover->jetPsoundPitch = {0.8f, 1.3f};
  mover->physicalCollider = shape;
  // A template name, not an object; it has to match the one BlobTemplate::Register uses.
  mover->splashTemplate = BlobTemplate::kSplash;
  mover->suckParticle = BlobTemplate::kSuckParticle;
  // Without the audio database the mover keeps its default jetpack sound.
  if (const AudioConfigDatabase* audio = AudioConfigDatabase::Instance()) {
    mover->jetPackSound = audio->jetPackLoopSound.audioClip();
  }

  GameObject* body = NewChild("Body", *root);
  GameObject* pivot = NewChild("BodyPivot", *body);
  // Squash and stretch keep the feet where they are.
  GameObject* scaled = NewChild("BodyScale", *pivot, {0, -r, 0});
  // 0.8 / 0.9 * 1.06 is about 0.942, so the drop is drawn with a radius of about 0.848 and reaches
  // slightly past its 0.8 collider.
  const float lookScale = r / BlobSprites::kBodyRadius * 1.06f;
  // Undoes the parent's offset, so at scale 1 the picture is centred on the root. With BodyScale
  // at y 0.72 the centre sinks to -0.8 + 0.8 * 0.72 = -0.224, while the point at -0.8 stays put.
  GameObject* look = NewChild("Look", *scaled, {0, r, 0});
  look->transform().SetLocalScale(Vec3(lookScale, lookScale, 1));
  // Only the body gets the tint colour; gloss, eyes and jetpack are added without one. The mover
  // keeps this renderer.
  mover->bodySprite = AddSprite(*look, BlobSprites::kBody, kBodyOrder, kDefaultBody);
  GameObject* gloss = NewChild("Gloss", *look);
  AddSprite(*gloss, BlobSprites::kGloss, kGlossOrder);
  auto* eyes = NewChild("Eyes", *look)->AddComponent<BlobEyes>();
  eyes->mover = mover;
  // Ahead of the middle, away from the highlight on the upper left.
  Eye(*look, "EyeBack", {0.2f, 0.2f, 0}, 0.92f, *eyes);
  Eye(*look, "EyeFront", {0.56f, 0.16f, 0}, 1.0f, *eyes);

  // On its back, mostly clear of the body so that it reads at phone size.
  GameObject* jetPack = NewChild("JetPack", *pivot, {-0.98f, 0.1f, 0});
  // Parented to the pivot and not to BodyScale, so squash and stretch don't deform it.
  jetPack->transform().SetLocalScale(Vec3(1.5f, 1.5f, 1));
  AddSprite(*jetPack, BlobSprites::kJetPack, kJetPackOrder);
  jetPack->SetActive(false);
  GameObject* flame = NewChild("JetFlame", *jetPack, {0, -0.45f, 0});
  auto* jet = Particles(*flame, Color::FromHex(0xFFB23F), kJetPackOrder - 1);
  jet->direction = 270;
  jet->spreadAngle = 25;
  jet->startSpeed = 6;
  jet->startLifetime = 0.25f;
  jet->startSize = 0.32f;
  jet->rateOverTime = 4;  // per unit of the jetpack's emission multiplier
  // Off separately from the jetpack: activating the jetpack alone leaves the flame dark until this
  // object is activated too.
  flame->SetActive(false);
  mover->body = body;
  mover->bodyPivot = pivot;
  mover->bodyScaleObject = scaled;
  mover->jetPackObject = jetPack;
  mover->jetPackParticleObject = flame;
  mover->jetPS = jet;

  GameObject* trail = NewChild("Trail", *root, {-0.2f, -0.1f, 0});
  auto* strip = trail->AddComponent<engine::TrailRenderer>();
  // At the run speed of 7 units per second, 0.22 s leaves a strip about 1.5 units long. It tapers
  // from 0.88 units to nothing.
  strip->SetTime(0.22f);
  strip->SetWidth(1.1f * r, 0);
  strip->SetColors(Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0));
  strip->SetSortingOrder(kTrailOrder);
  mover->blobTrailParticle = trail;

  GameObject* dust = NewChild("StartBurst", *root, {0, -r, 0});
  auto* burst = Particles(*dust, Color(0.95f, 0.95f, 0.92f, 0.9f), kEffectOrder);
  // With no play on awake, no loop and a rate of 0, the burst stays silent until the holder of
  // collPS makes it emit.
  burst->playOnAwake = false;
  burst->loop = false;
  burst->rateOverTime = 0;
  burst->direction = 90;
  burst->spreadAngle = 150;
  burst->startSpeed = 3;
  burst->startLifetime = 0.4f;
  burst->startSize = 0.16f;
  burst->gravity = 10;
  mover->collPS = burst;
  return root;
}

// One shot: the single burst entry releases 26 drops at time 0 and the rate adds none. The drops
// live 0.7 s, well past the 0.1 s duration. Unlike the start burst, playOnAwake is left at its
// default.
GameObject* BuildSplash() {
  GameObject* root = GameObject::Create(BlobTemplate::kSplash);
  auto* drops = Particles(*root, kDefaultBody, kEffectOrder);
  drops->loop = false;
  drops->duration = 0.1f;
  drops->rateOverTime = 0;
  drops->bursts = {{0, 26}};
  drops->startSpeed = 7;
  drops->startLifetime = 0.7f;
  drops->startSize = 0.34f;
  drops->gravity = 18;
  return root;
}

// The object is just a small tinted circle with no body or behaviour, so whoever spawns it has to
// move and remove it.
GameObject* BuildSuckParticle() {
  BlobSprites::Register();
  GameObject* root = GameObject::Create(BlobTemplate::kSuckParticle);
  root->transform().SetLocalScale(Vec3(0.18f, 0.18f, 1));
  AddSprite(*root, "shapes/circle", kEffectOrder, kDefaultBody);
  return root;
}

}  // namespace

// Passes the builder functions themselves; no object is created here.
void BlobTemplate::Register() {
  engine::Resources::RegisterTemplate(CharacterHandler::kCharacterTemplate, BuildBlob);
  engine::Resources::RegisterTemplate(kSplash, BuildSplash);
  engine::Resources::RegisterTemplate(kSuckParticle, BuildSuckParticle);
}

}  // namespace game
