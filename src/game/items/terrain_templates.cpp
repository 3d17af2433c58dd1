/*
 * Builds the ground blocks, their top strips and the jelly as game objects, and registers a
 * builder for each under a template path. The pictures are painted once and shared by the ground
 * builders, which run later, whenever a template is instantiated. A block is a body with a Top and
 * a Bottom child; either strip may carry a hazard. BuildTopStrip serves both the blocks and the
 * separate strip templates, so a strip made from the path in topTemplate matches the one its block
 * was built with.
 */
#include "game/items/terrain_templates.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/ground_spike_item.h"
#include "game/items/hazard_motion.h"
#include "game/items/item_template_parts.h"
#include "game/items/kill_on_contact.h"
#include "game/items/level_item_catalogue.h"
#include "game/items/level_item_ground.h"
#include "game/items/level_item_jelly.h"
#include "game/items/obstacle_templates.h"
#include "game/items/terrain_sprites.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;


/// What rides on a strip of a ground kind.
enum class Strip { Plain, Spikes, MovingSpikes, Electric };

// One row of the table below. The name is used twice, as the name of the built object and as the
// last part of its template path.
struct GroundKind {
  const char* name;
  ItemType type;
  Strip top;
  Strip bottom;
};

// The spellings are part of the template paths, so changing one changes where that kind is found.
constexpr GroundKind kGroundKinds[] = {
    {"Ground", ItemType::Ground, Strip::Plain, Strip::Plain},
    {"GroundWithTopSpikes", ItemType::GroundWithTopSpikes, Strip::Spikes, Strip::Plain},
    {"GroundWithBottomSpikes", ItemType::GroundWithBottomSpikes, Strip::Plain, Strip::Spikes},
    {"GroundWithBoothSpikes", ItemType::GroundWithBoothSpikes, Strip::Spikes, Strip::Spikes},
    {"GroundWithTopSpikesMoving", ItemType::GroundWithTopSpikesMoving, Strip::MovingSpikes, Strip::Plain},
    {"GroundWithBottomSpikesMoving", ItemType::GroundWithBottomSpikesMoving, Strip::Plain, Strip::MovingSpikes},
    {"GroundWithBothSpikesMoving", ItemType::GroundWithBothSpikesMoving, Strip::MovingSpikes, Strip::MovingSpikes},
    {"GroundTopElectrick", ItemType::GroundTopElectrick, Strip::Electric, Strip::Plain},
    {"GroundBottomElectrick", ItemType::GroundBottomElectrick, Strip::Plain, Strip::Electric},
    {"GroundBothElectrick", ItemType::GroundBothElectrick, Strip::Electric, Strip::Electric},
};

// Draw orders of the terrain: the lip and its shadow under everything,
// hazards over the cap they stand on.
constexpr int kBottomOrder = -2;
constexpr int kBodyOrder = 0;
constexpr int kCapOrder = 2;
constexpr int kHazardOrder = 3;
// Above the highest order of the ground, 3, so the jelly covers blocks and hazards.
constexpr int kJellyOrder = 8;

// Measured from the centre of a block 2.1 units high, whose edges lie at 1.05 and -1.05: the cap
// sits 0.2 inside the upper edge, the lip 0.1 beyond the lower one.
constexpr Vec3 kTopOffset{0, 0.85f, 0};
constexpr Vec3 kBottomOffset{0, -1.15f, 0};

// A strip's hazard: spikes (pointing away from the block) or an electric band.
void AddHazard(GameObject& strip, const TerrainPictures& pictures, Strip kind, bool onTop) {
  // A plain strip keeps just its own picture: no child, trigger or motion.
  if (kind == Strip::Plain) return;
  const bool electric = kind == Strip::Electric;
  GameObject* hazard = GameObject::Create(electric ? "Electric" : "Spikes", &strip.transform());
  const auto& sprite = electric ? pictures.electric : (onTop ? pictures.spikesUp : pictures.spikesDown);
  SpriteRenderer* renderer = AddPicture(*hazard, sprite, kHazardOrder, SpriteRenderer::DrawMode::Tiled);
  // Half the picture's height for the electric band: 42 pixels at about 63.8 per unit are 0.66
  // units, so its lower edge meets the strip's centre when it stands on top.
  const float lift = electric ? 0.33f : 0.62f;
  // Under the block the hazard sits 0.2 nearer to its strip: spikes at -0.42 instead of 0.62, the
  // band at -0.13 instead of 0.33.
  hazard->transform().SetLocalPosition({0, onTop ? lift : -lift + 0.2f, 0});
  auto* box = hazard->AddComponent<engine::BoxCollider2D>();
  box->SetIsTrigger(true);
  // A little narrower than the 2.1 units of a cell, so the trigger ends short of the cell's sides.
  box->SetSize(electric ? Vec2(1.95f, 0.4f) : Vec2(1.85f, 0.5f));
  box->SetOffset({0, onTop ? 0.02f : -0.02f});
  hazard->AddComponent<GroundSpikeItem>();
  // A helmet does not save the blob from the current.
  hazard->AddComponent<KillOnContact>()->evenWithHelmet = electric;
  if (kind == Strip::MovingSpikes) {
    auto* motion = hazard->AddComponent<HazardMotion>();
    motion->kind = HazardMotion::Kind::Poke;
    // The sign follows the side, as the picture and the box offset do, so the motion is mirrored
    // under the block.
    motion->amount = onTop ? 0.22f : -0.22f;
    motion->speed = 1.4f;
  } else if (electric) {
    auto* motion = hazard->AddComponent<HazardMotion>();
    motion->kind = HazardMotion::Kind::Flicker;
    // The flicker is given the band's renderer to work on; the poking spikes above get no target.
    motion->target = renderer;
    motion->amount = 0.75f;
    motion->speed = 0.9f;
  }
}

// The one source of the strip paths. Registration and BuildGround both call it, so the path stored
// in a block is one that has been registered.
std::string TopStripTemplate(Strip kind) {
  switch (kind) {
    case Strip::Plain: return ItemTemplatePath("Parts/GroundTop");
    case Strip::Spikes: return ItemTemplatePath("Parts/GroundTopSpikes");
    case Strip::MovingSpikes: return ItemTemplatePath("Parts/GroundTopSpikesMoving");
    case Strip::Electric: return ItemTemplatePath("Parts/GroundTopElectrick");
  }
  return {};
}

// The parent is null when the strip is made from its own template. Its position is left alone, so
// the caller places it.
GameObject* BuildTopStrip(const TerrainPictures& pictures, Strip kind, engine::Transform* parent) {
  GameObject* strip = GameObject::Create("Top", parent);
  // The cap is painted in light greys, so the colour has to come from this tint; nullopt passes no
  // value to choose it by.
  AddPicture(*strip, pictures.groundTop, kCapOrder, SpriteRenderer::DrawMode::Tiled)
      ->SetColor(LevelItemGround::CapColorFor(std::nullopt));
  AddHazard(*strip, pictures, kind, true);
  return strip;
}

GameObject* BuildGround(const TerrainPictures& pictures, const GroundKind& kind) {
  GameObject* root = GameObject::Create(kind.name);
  root->SetTag(kGroundTag);
  AddPicture(*root, pictures.groundBody, kBodyOrder, SpriteRenderer::DrawMode::Tiled)->SetSize({2.1f, 2.1f});
  // Lower than the picture: the solid top lies at 0.8, just under the cap's centre at 0.85, so
  // what stands on the block sinks slightly into the cap.
  root->AddComponent<engine::BoxCollider2D>()->SetSize({2.1f, 1.6f});

  GameObject* top = BuildTopStrip(pictures, kind.top, &root->transform());
  top->transform().SetLocalPosition(kTopOffset);
  GameObject* bottom = GameObject::Create("Bottom", &root->transform());
  bottom->transform().SetLocalPosition(kBottomOffset);
  AddPicture(*bottom, pictures.groundBottom, kBottomOrder, SpriteRenderer::DrawMode::Tiled);
  AddHazard(*bottom, pictures, kind.bottom, false);

  // The component gets the same offsets that placed the strips above. Change them through the
  // constants, or the two will disagree.
  auto* ground = root->AddComponent<LevelItemGround>();
  ground->type = kind.type;
  ground->top = top->GetComponent<SpriteRenderer>();
  ground->topTemplate = TopStripTemplate(kind.top);
  ground->topOffset = kTopOffset;
  // In world units: 18 pixels come to about 0.28 here, and the 13 of the bottom border to about
  // 0.20.
  ground->topBorderSize = TerrainPictures::kTopBorder;
  ground->bottom = bottom->GetComponent<SpriteRenderer>();
  ground->bottomOffset = kBottomOffset;
  ground->bottomBorderSize = TerrainPictures::kBottomBorder;
  return root;
}

// Material and bubble texture are shared between jellies. The box gets no size here, unlike those
// of the ground.
GameObject* BuildJelly(const std::shared_ptr<engine::Material>& material, const std::shared_ptr<engine::Texture>& bubbles) {
  GameObject* root = GameObject::Create("Jelly");
  root->SetTag(kGravityJellyTag);
  auto* renderer = root->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(material);
  renderer->SetTexture(bubbles);
  auto* box = root->AddComponent<engine::BoxCollider2D>();
  box->SetIsTrigger(true);
  auto* jelly = root->AddComponent<LevelItemJelly>();
  jelly->sortingOrder = kJellyOrder;
  return root;
}


}  // namespace

void RegisterTerrainTemplates() {
  // Shared, not copied: a template's builder is copied on every instantiation.
  const auto pictures = std::make_shared<const TerrainPictures>(TerrainPictures::Make());
  for (Strip kind : {Strip::Plain, Strip::Spikes, Strip::MovingSpikes, Strip::Electric}) {
    // The kind is captured by value because the loop variable is gone by the time the builder
    // runs.
    RegisterItemTemplate(TopStripTemplate(kind), [pictures, kind] { return BuildTopStrip(*pictures, kind, nullptr); });
  }
  for (const GroundKind& kind : kGroundKinds) {
    RegisterItemTemplate(ItemTemplatePath(kind.name), [pictures, kind] { return BuildGround(*pictures, kind); });
  }
  auto material = LevelItemJelly::CreateMaterial();
  // Captures the bubbles alone, so this builder does not hold on to the whole set of pictures.
  RegisterItemTemplate(ItemTemplatePath("Jelly"), [material, bubbles = pictures->jellyBubbles] { return BuildJelly(material, bubbles); });
  RegisterObstacleTemplates();
}

}  // namespace game
