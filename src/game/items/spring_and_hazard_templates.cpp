#include "game/items/spring_and_hazard_templates.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/bear_trap.h"
#include "game/items/circular_saw.h"
#include "game/items/glass_platform.h"
#include "game/items/hazard_sprites.h"
#include "game/items/item_template_parts.h"
#include "game/items/kill_on_contact.h"
#include "game/items/level_item_catalogue.h"
#include "game/items/scale_up_platform.h"
#include "game/items/spike_blob_eater.h"
#include "game/items/spring_sprites.h"
#include "game/items/target_spring.h"
#include "game/items/wheel_rotating.h"
#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using Mode = SpriteRenderer::DrawMode;

constexpr const char* kPlatformTag = "Platform";
constexpr const char* kGroundTag = "Ground";

// Draw order within the items: saws sit half inside the ground, so they go
// behind it; the eater's plant rises from behind its pot.
constexpr int kBehindGround = -3;
constexpr int kShadowOrder = -3;
constexpr int kGlowOrder = -2;
constexpr int kBehindBody = -1;
// The plant waits below the floor and stands in its pot once out.
constexpr float kPlantDepth = -1.27f;
constexpr float kPlantRise = 1.54f;
constexpr float kJaws = 1.73f;
constexpr int kBody = 0;
constexpr int kFront = 1;
constexpr int kMarker = 3;

// Hanging items show their pictures upside down.
SpriteRenderer* Picture(GameObject& object, const std::shared_ptr<engine::Sprite>& sprite, int order, bool mirrored = false,
                        Mode mode = Mode::Simple) {
  SpriteRenderer* renderer = AddPicture(object, sprite, order, mode);
  renderer->SetFlipY(mirrored);
  return renderer;
}


// The soft light over a reached item, hidden until then.
GameObject* ReachEffect(GameObject& parent, Vec3 local) {
  GameObject* glow = AddChild("Effect", parent, local);
  Picture(*glow, SpringSprites::ReachGlow(), kGlowOrder);
  glow->SetActive(false);
  return glow;
}

// A soft shadow where something stands on the ground; hanging things cast none.
void ContactShadow(GameObject& parent, bool inverse, float width = 1) {
  if (inverse) return;
  GameObject* shadow = AddChild("Shadow", parent, Vec3(0));
  shadow->transform().SetLocalScale({width, 1, 1});
  Picture(*shadow, SpringSprites::ContactShadow(), kShadowOrder);
}

// Puts the foot of a platform's picture (its pivot) on the edge of its cell:
// the sprite item centres the picture on its cells otherwise.
void FootOnCellEdge(LevelItemSprite& item, const SpriteRenderer& picture, bool inverse) {
  item.posOffset.y = (inverse ? -1.0f : 1.0f) * (picture.size().y / 2 - LevelManager::GRID_HALF_SIZE);
}

void Register(const char* name, std::function<GameObject*()> build) {
  RegisterItemTemplate(ItemTemplatePath(name), std::move(build));
}

// A one-cell column of violet that grows to its full height; its foot is the
// object's position, the cap at its free end.
GameObject* ScaleUp(const char* name, bool inverse) {
  const float s = inverse ? -1.0f : 1.0f;
  GameObject* o = GameObject::Create(name);
  o->SetTag(kPlatformTag);
  auto* picture = Picture(*o, SpringSprites::ScaleUpBody(), kBody, inverse, Mode::Tiled);
  ContactShadow(*o, inverse, 0.95f);
  auto* body = AddBox(*o, {1.9f, 1.9f}, {0, s * 0.95f});
  // From the waiting top up to a cell and a half above it.
  auto* zone = AddBox(*o, {1.6f, 1.6f}, {0, s * 2.8f}, true);
  GameObject* cap = AddChild("Top", *o, {0, s * 1.8f, 0});
  auto* capPicture = Picture(*cap, SpringSprites::PlatformCap(), kFront, inverse);
  GameObject* glow = ReachEffect(*cap, {0, s * 0.3f, 0});
  auto* item = o->AddComponent<ScaleUpPlatform>();
  item->inverse = inverse;
  FootOnCellEdge(*item, *picture, inverse);
  item->collider = body;
  item->upTrigger = zone;
  item->top = capPicture;
  item->effectObject = glow;
  return o;
}

std::shared_ptr<const engine::AnimatorController> SpringAnimation() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddBool("Active");
  engine::AnimatorLayer& layer = controller->layer(0);
  layer.AddState("Idle", 1, true).AddTrack<Vec3>("Spring").AddKey(0, Vec3(1)).BindLocalScale();
  engine::AnimatorState& launch = layer.AddState("Launch", 0.3f);
  launch.AddTrack<Vec3>("Spring")
      .AddKey(0, Vec3(1))
      .AddKey(0.06f, Vec3(1.08f, 0.7f, 1))
      .AddKey(0.16f, Vec3(0.92f, 1.65f, 1))
      .AddKey(0.3f, Vec3(1, 1.3f, 1))
      .BindLocalScale();
  layer.state(layer.FindState("Idle")).AddTransition("Launch").If("Active");
  launch.AddTransition("Idle").IfNot("Active");
  return controller;
}

// A coral pad on a coil on a steel plate, and the mark of where it throws.
GameObject* ThrowUp(const char* name, bool inverse, const std::shared_ptr<const engine::AnimatorController>& animation) {
  const float s = inverse ? -1.0f : 1.0f;
  GameObject* o = GameObject::Create(name);
  o->SetTag(kPlatformTag);
  auto* picture = Picture(*o, SpringSprites::SpringBase(), kBody, inverse, Mode::Sliced);
  GameObject* spring = AddChild("Spring", *o, {0, s * 0.3f, 0});
  Picture(*spring, SpringSprites::SpringCoil(), kBehindBody, inverse);
  GameObject* pad = AddChild("Pad", *spring, {0, s * 0.9f, 0});
  Picture(*pad, SpringSprites::SpringPad(), kFront, inverse);
  ContactShadow(*o, inverse);
  auto* body = AddBox(*o, {1.9f, 0.95f}, {0, s * 0.47f});
  AddBox(*o, {1.7f, 0.7f}, {0, s * 1.35f}, true);
  GameObject* glow = ReachEffect(*o, {0, s * 1.4f, 0});
  o->AddComponent<engine::Animator>(animation);

  GameObject* mark = AddChild("Target", *o, Vec3(0));
  Picture(*mark, SpringSprites::SpringTarget(), kMarker)->SetColor(engine::Color(1, 1, 1, 0.75f));
  auto* target = mark->AddComponent<LevelItemChild>();

  auto* item = o->AddComponent<TargetSpring>();
  item->inverse = inverse;
  FootOnCellEdge(*item, *picture, inverse);
  item->collider = body;
  item->effectObject = glow;
  item->child = target;
  // Rises fast and eases into the top of the arc, then falls the same way.
  item->springAnimationCurve = engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}});
  return o;
}

// A frame holding a pane of glass in the half of the cell the blob meets.
GameObject* Glass(const char* name, bool inverse) {
  GameObject* o = GameObject::Create(name);
  o->SetTag(kGroundTag);
  auto* frame = Picture(*o, SpringSprites::GlassFrame(), kFront, inverse, Mode::Sliced);
  GameObject* paneObject = AddChild("Glass", *o, Vec3(0));
  auto* pane = Picture(*paneObject, SpringSprites::GlassPane(), kBody, inverse);
  AddBox(*o, frame->size(), Vec2(0));
  auto* item = o->AddComponent<GlassPlatform>();
  item->inverse = inverse;
  item->posOffset = Vec3(0, inverse ? -0.55f : 0.55f, 0);
  item->normalGlassPlatfrom = SpringSprites::GlassFrame();
  item->damagedGlassPlatfrom = SpringSprites::GlassFrameBroken();
  item->glassRender = pane;
  return o;
}

// A blade turning behind the ground it cuts into; its round trigger kills.
GameObject* Saw(const char* name, bool big) {
  GameObject* o = GameObject::Create(name);
  GameObject* blade = AddChild("Blade", *o, Vec3(0));
  Picture(*blade, HazardSprites::SawBlade(big), kBehindGround);
  blade->AddComponent<WheelRotating>()->speed = big ? -5.0f : -8.0f;
  // Paint on a saw turns with its blade.
  o->SetTag(CharacterMover::kMovingColliderTag);
  o->AddComponent<engine::CircleCollider2D>()->SetRadius(big ? 1.3f : 0.8f);
  o->GetComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  auto* item = o->AddComponent<CircularSaw>();
  item->big = big;
  return o;
}

// A pot whose plant waits below its rim until something comes near.
GameObject* BlobEater() {
  GameObject* o = GameObject::Create("SpikeBlobEater");
  o->SetTag(kPlatformTag);
  auto* picture = Picture(*o, HazardSprites::EaterPot(), kBody, false, Mode::Sliced);
  ContactShadow(*o, false, 0.9f);
  auto* pot = AddBox(*o, {1.6f, 0.85f}, {0, 0.42f});
  // The zone reaches three cells back, where the blob comes from.
  AddBox(*o, {6.0f, 4.2f}, {-2.2f, 2.1f}, true);
  GameObject* plant = AddChild("Plant", *o, {0, kPlantDepth, 0});
  Picture(*plant, HazardSprites::EaterPlant(), kBehindGround);
  // Paint on the plant rises and sinks with it.
  plant->SetTag(CharacterMover::kMovingColliderTag);
  auto* jaws = plant->AddComponent<engine::CircleCollider2D>();
  jaws->SetRadius(0.5f);
  jaws->SetOffset({0, kJaws});
  jaws->SetIsTrigger(true);
  plant->AddComponent<KillOnContact>();
  GameObject* warning = AddChild("Warning", *o, {0, 1.75f, 0});
  auto* sign = Picture(*warning, HazardSprites::EaterWarning(), kMarker);
  GameObject* burstObject = AddChild("Leaves", *plant, {0, kJaws, 0});
  auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
  burst->playOnAwake = false;
  burst->loop = false;
  burst->duration = 0.1f;
  burst->rateOverTime = 0;
  burst->bursts = {{0, 10}};
  burst->startLifetime = 0.6f;
  burst->startSpeed = 3;
  burst->startSize = 0.3f;
  burst->gravity = 6;
  burst->sprite = HazardSprites::Leaf();
  burst->SetSortingOrder(kMarker);
  auto* item = o->AddComponent<SpikeBlobEater>();
  FootOnCellEdge(*item, *picture, false);
  item->collider = pot;
  item->plant = plant;
  item->colorAble = sign;
  item->pS = burst;
  item->effectObject = ReachEffect(*o, {0, 1.2f, 0});
  item->randomGrowDelay = {0.5f, 0.8f};
  item->warnTime = 0.5f;
  item->randomGrowTime = {0.12f, 0.2f};
  item->growHeight = kPlantRise;
  return o;
}

GameObject* BearTrapDecoration() {
  GameObject* o = GameObject::Create("BearTrap");
  Picture(*o, HazardSprites::BearTrapOpen(), kBody);
  ContactShadow(*o, false, 1.05f);
  AddBox(*o, {1.6f, 0.7f}, {0, 0.35f}, true);
  o->AddComponent<BearTrap>()->activatedSprite = HazardSprites::BearTrapShut();
  return o;
}

GameObject* SpinningWheel() {
  GameObject* o = GameObject::Create("SpinningWheel");
  Picture(*o, HazardSprites::SpikedWheel(), kBody);
  o->SetTag(CharacterMover::kMovingColliderTag);
  auto* zone = o->AddComponent<engine::CircleCollider2D>();
  zone->SetRadius(0.8f);
  zone->SetIsTrigger(true);
  o->AddComponent<WheelRotating>()->speed = 3;
  return o;
}

}  // namespace

void RegisterSpringAndHazardTemplates() {
  Register("PlatformMoveUp", [] { return ScaleUp("PlatformMoveUp", false); });
  Register("PlatformMoveUpInverse", [] { return ScaleUp("PlatformMoveUpInverse", true); });
  // One controller for every spring: it holds no state of a spring's own.
  const auto animation = SpringAnimation();
  Register("PlatformThrowUp", [animation] { return ThrowUp("PlatformThrowUp", false, animation); });
  Register("PlatformThrowUpInverse", [animation] { return ThrowUp("PlatformThrowUpInverse", true, animation); });
  Register("GlassPlatform", [] { return Glass("GlassPlatform", false); });
  Register("GlassPlatformInverse", [] { return Glass("GlassPlatformInverse", true); });
  Register("CircuralSaw", [] { return Saw("CircuralSaw", false); });
  Register("CircuralSawBig", [] { return Saw("CircuralSawBig", true); });
  Register("SpikeBlobEater", [] { return BlobEater(); });
  engine::Resources::RegisterTemplate(kBearTrapTemplate, [] { return BearTrapDecoration(); });
  engine::Resources::RegisterTemplate(kSpinningWheelTemplate, [] { return SpinningWheel(); });
}

}  // namespace game
