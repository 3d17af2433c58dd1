/*
 * Registers the builders that make the pickups' game objects, one path per row of kPickups.
 * RegisterPickupTemplate first checks that the pickup has a cell code, then stores a builder
 * holding its own copy of the row. When a builder runs, it creates a root with the item's
 * component and a round trigger, then hangs a hovering picture below it; modifiers also get a beam
 * with its own trigger. Sprites are fetched inside the builders, so registering paints nothing by
 * itself. Vials register a second template, the splash, which they refer to by path.
 */
#include "game/items/pickup_templates.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/blueprint.h"
#include "game/items/coin.h"
#include "game/items/fly_up.h"
#include "game/items/game_play_modifier_pick_up_child.h"
#include "game/items/hover.h"
#include "game/items/item_template_parts.h"
#include "game/items/level_item_catalogue.h"
#include "game/items/pickup_sprites.h"
#include "game/items/recipe_snippet.h"
#include "game/items/vial.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

using Kind = PickupTemplate::Kind;
using Types = GamePlayModifierPickUp::GamePlayModifierPickUpTypes;
using Functionality = GamePlayModifierPickUp::ModifierFunctionality;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

constexpr float kCell = LevelManager::GRID_SIZE;
// Drawn over the terrain; beams behind their pickups and the collectibles.
constexpr int kBeamOrder = 15;
// Beams use orders 15 to 17 and burst sparkles use this order plus one, so keep those gaps when
// changing either number.
constexpr int kItemOrder = 20;

// The name becomes the template's path as well as the object's name. The third column is the vial
// id; in the modifier rows it is just a filler before the modifier type.
constexpr PickupTemplate kPickups[] = {
    {"PickupAntiGravity", Kind::Modifier, 0, Types::AntiGravity},
    {"PickupJetPack", Kind::Modifier, 0, Types::JetPack},
    {"PickupCoin", Kind::Coin},
    {"PickupVial0", Kind::Vial, 0},
    {"PickupVial1", Kind::Vial, 1},
    {"PickupVial2", Kind::Vial, 2},
    {"PickupVial3", Kind::Vial, 3},
    {"PickupVial4", Kind::Vial, 4},
    {"RecipeSnippet", Kind::RecipeSnippet},
    {"Blueprint", Kind::Blueprint},
};

GameObject* Part(GameObject& parent, const char* name) {
  GameObject* part = GameObject::Create(name);
  part->transform().SetParent(&parent.transform(), false);
  return part;
}

SpriteRenderer* Picture(GameObject& object, std::shared_ptr<engine::Sprite> sprite, int order) {
  auto* renderer = object.AddComponent<SpriteRenderer>();
  renderer->SetSprite(std::move(sprite));
  renderer->SetSortingOrder(order);
  return renderer;
}

// The picture a pickup shows, floating over its cell.
SpriteRenderer* FloatingPicture(GameObject& root, std::shared_ptr<engine::Sprite> sprite) {
  GameObject* part = Part(root, "Picture");
  // Hover goes on the child, while the trigger circle sits on the root, so the picture and the
  // area that collects it are separate objects.
  part->AddComponent<Hover>();
  return Picture(*part, std::move(sprite), kItemOrder);
}

void Trigger(GameObject& object, float radius) {
  auto* trigger = object.AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(radius);
  trigger->SetIsTrigger(true);
}

// A one-off burst of sparkles in the item's colour, falling as it fades.
engine::ParticleSystem* Burst(GameObject& object, engine::Color color, int count) {
  auto* ps = object.AddComponent<engine::ParticleSystem>();
  // Nothing plays by itself: the system waits until it is started from outside.
  ps->playOnAwake = false;
  ps->loop = false;
  ps->duration = 0.6f;
  // With no steady rate, the sparkles come only from the single burst at time 0. They live 0.55
  // seconds, just within the duration of 0.6.
  ps->rateOverTime = 0;
  ps->bursts = {{0, count}};
  ps->startLifetime = 0.55f;
  ps->startSpeed = 4.5f;
  ps->startSize = 0.45f;
  ps->startColor = color;
  // White from start to end, so only the alpha changes and the colour stays that of startColor.
  ps->colorOverLifetime = engine::Gradient(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0));
  ps->gravity = 7;
  ps->sprite = PickupSprites::Get(PickupSprites::kSparkle);
  ps->SetSortingOrder(kItemOrder + 1);
  return ps;
}

GameObject* BuildCoin(const PickupTemplate& pickup) {
  GameObject* root = GameObject::Create(pickup.name);
  auto* coin = root->AddComponent<Coin>();
  // The coin's outline is 39 pixels in radius, about 0.70 units at 56 pixels per unit, so the
  // trigger ends slightly inside the visible rim.
  Trigger(*root, 0.62f);
  // The coin keeps the sprite itself, whereas the vial and the recipe snippet keep the renderer
  // that shows it.
  coin->sprite = FloatingPicture(*root, PickupSprites::Get(PickupSprites::kCoin))->sprite();
  // The burst sits on a child of its own and belongs to the coin's object tree. The vial instead
  // names a separate template for its burst.
  coin->collPS = Burst(*Part(*root, "Sparkles"), PickupSprites::kGold, 12);
  return root;
}

// BuildVial stores this path and RegisterPickupTemplate registers the splash under it, so both
// must get it from here.
std::string SplashPath(const PickupTemplate& pickup) { return ItemTemplatePath(pickup.name) + "Splash"; }

GameObject* BuildVial(const PickupTemplate& pickup) {
  GameObject* root = GameObject::Create(pickup.name);
  auto* vial = root->AddComponent<Vial>();
  vial->id = pickup.vialId;
  Trigger(*root, 0.66f);
  vial->render = FloatingPicture(*root, PickupSprites::Vial(pickup.vialId));
  vial->collPS = SplashPath(pickup);
  return root;
}

GameObject* BuildSplash(const PickupTemplate& pickup) {
  GameObject* splash = GameObject::Create(std::string(pickup.name) + "Splash");
  // The splash takes the liquid's shade by the same id that picks the vial's picture.
  Burst(*splash, PickupSprites::LiquidColor(pickup.vialId), 14);
  return splash;
}

GameObject* BuildRecipeSnippet(const PickupTemplate& pickup) {
  GameObject* root = GameObject::Create(pickup.name);
  auto* snippet = root->AddComponent<RecipeSnippet>();
  Trigger(*root, 0.7f);
  snippet->render = FloatingPicture(*root, PickupSprites::Get(PickupSprites::kRecipeSnippet));
  return root;
}

GameObject* BuildBlueprint(const PickupTemplate& pickup) {
  GameObject* root = GameObject::Create(pickup.name);
  root->AddComponent<Blueprint>();
  Trigger(*root, 0.72f);
  FloatingPicture(*root, PickupSprites::Get(PickupSprites::kBlueprint));
  return root;
}

// The beam: a trigger strip with a stretched glow, a tiled sparkling core
// and a cap on each end, all measured by the beam after every build.
GamePlayModifierPickUpChild* BuildBeam(GameObject& root, bool jetpack) {
  GameObject* object = Part(root, "Beam");
  auto* beam = object->AddComponent<GamePlayModifierPickUpChild>();
  // The beam switches the modifier off and the root item in BuildModifier switches it on; the two
  // values have to stay opposite.
  beam->functionality = Functionality::Deactivator;
  beam->visualSize = {kCell, kCell};
  auto* box = object->AddComponent<engine::BoxCollider2D>();
  // The trigger is only half a unit wide, much narrower than the glow of 2 units, so touching the
  // outer light does not count as entering the beam.
  box->SetSize({0.5f, kCell});
  box->SetIsTrigger(true);
  auto stretched = [&](const char* name, const char* sprite, float width, SpriteRenderer::DrawMode mode, int order,
                       float border) {
    GameObject* part = Part(*object, name);
    SpriteRenderer* renderer = Picture(*part, PickupSprites::Get(sprite), order);
    renderer->SetDrawMode(mode);
    renderer->SetSize({width, kCell});
    // Only the glow and the core are listed here. The caps are not stretched and are handed over
    // through top and bottom instead.
    beam->visualEffects.push_back({part, renderer, 0, border, false});
  };
  stretched("Glow", jetpack ? PickupSprites::kJetPackBeam : PickupSprites::kAntiGravityBeam, 2.0f,
            SpriteRenderer::DrawMode::Sliced, kBeamOrder, 0.1f);
  stretched("Core", PickupSprites::kBeamCore, 0.5f, SpriteRenderer::DrawMode::Tiled, kBeamOrder + 1, 0);
  const char* cap = jetpack ? PickupSprites::kJetPackCap : PickupSprites::kAntiGravityCap;
  GameObject* top = Part(*object, "Top");
  // Caps lie above the core and the glow, hiding the ends of both, yet still below the pickup's
  // own picture.
  Picture(*top, PickupSprites::Get(cap), kBeamOrder + 2);
  GameObject* bottom = Part(*object, "Bottom");
  Picture(*bottom, PickupSprites::Get(cap), kBeamOrder + 2);
  beam->top = top;
  beam->bottom = bottom;
  return beam;
}

GameObject* BuildModifier(const PickupTemplate& pickup) {
  // Whatever is not a jetpack gets the anti-gravity pictures, so a further modifier type would
  // need its own choice here and in BuildBeam.
  const bool jetpack = pickup.modifier == Types::JetPack;
  GameObject* root = GameObject::Create(pickup.name);
  auto* item = root->AddComponent<GamePlayModifierPickUp>();
  item->pickUpType = pickup.modifier;
  item->functionality = Functionality::Activator;
  // Built by hand rather than through Trigger, because the item needs the collider's pointer and
  // Trigger returns none.
  auto* trigger = root->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(0.78f);
  trigger->SetIsTrigger(true);
  item->pickUpCollider = trigger;
  SpriteRenderer* body = FloatingPicture(*root, PickupSprites::Get(jetpack ? PickupSprites::kJetPack : PickupSprites::kAntiGravity));
  // The item gets the picture's object, not the root, so it can treat the visible body apart from
  // the beam.
  item->activatorObject = &body->gameObject();
  item->child = BuildBeam(*root, jetpack);
  return root;
}

// Coins, recipe snippets and blueprints have a fixed code, while modifiers and vials may have
// none. RegisterPickupTemplate only tests whether a code exists and does not use its value.
std::optional<ItemType> CodeOf(const PickupTemplate& pickup) {
  switch (pickup.kind) {
    case Kind::Modifier: return GamePlayModifierPickUp::CodeOf(pickup.modifier);
    case Kind::Vial: return Vial::VialCode(pickup.vialId);
    case Kind::Coin: return ItemType::PickupCoin;
    case Kind::RecipeSnippet: return ItemType::RecipeSnippet;
    case Kind::Blueprint: return ItemType::Blueprint;
  }
  return std::nullopt;
}

}  // namespace

bool RegisterPickupTemplate(const PickupTemplate& pickup) {
  // Checked before anything is registered, so a false return means that neither the pickup nor its
  // splash was added.
  if (!CodeOf(pickup)) {
    if (pickup.kind == Kind::Vial) {
      engine::Log::Error("Pickups: '", pickup.name, "' is a vial of id ", pickup.vialId,
                         ", which has no cell code (0 to 4); its template is left out");
    } else {
      engine::Log::Error("Pickups: '", pickup.name, "' is a light-speed pickup, which has no cell code; its template is left out");
    }
    return false;
  }
  // The builders run after this call has returned, so they capture a copy rather than the
  // reference, which might no longer be valid by then.
  const PickupTemplate copy = pickup;
  const std::string path = ItemTemplatePath(pickup.name);
  switch (pickup.kind) {
    case Kind::Modifier: engine::Resources::RegisterTemplate(path, [copy] { return BuildModifier(copy); }); break;
    case Kind::Coin: RegisterItemTemplate(path, [copy] { return BuildCoin(copy); }); break;
    case Kind::Vial:
      RegisterItemTemplate(path, [copy] { return BuildVial(copy); });
      // Without this second template the path stored in the vial's collPS would lead nowhere.
      engine::Resources::RegisterTemplate(SplashPath(pickup), [copy] { return BuildSplash(copy); });
      break;
    case Kind::RecipeSnippet:
      RegisterItemTemplate(path, [copy] { return BuildRecipeSnippet(copy); });
      break;
    case Kind::Blueprint: RegisterItemTemplate(path, [copy] { return BuildBlueprint(copy); }); break;
  }
  return true;
}

void RegisterPickupTemplates() {
  // The result is not needed: a refused row has already logged its error, and the loop goes on
  // with the next.
  for (const PickupTemplate& pickup : kPickups) RegisterPickupTemplate(pickup);
  FlyUp::RegisterTemplates();
}

}  // namespace game
