/*
 * Assembles the object trees for pipes, platforms, floating platforms, spike strips and mines, and
 * registers a builder for each. A builder makes the root, adds pictures and a collider, then adds
 * the item component and fills in the fields it works with. Everything but the pipe comes upright
 * and inverse from the same function, with the sign of the vertical offsets turned. All builders
 * draw on one shared set of pictures.
 */
#include "game/items/obstacle_templates.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/hazard_motion.h"
#include "game/items/item_template_parts.h"
#include "game/items/kill_on_contact.h"
#include "game/items/level_item_catalogue.h"
#include "game/items/level_item_floating_platform.h"
#include "game/items/level_item_pipe.h"
#include "game/items/level_item_platform.h"
#include "game/items/level_item_spike_platform.h"
#include "game/items/obstacle_sprites.h"
#include "game/items/spike_floating.h"
#include "game/items/terrain_templates.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using Mode = SpriteRenderer::DrawMode;

constexpr int kBodyOrder = 0;
// Between the body and the pad, so the glow covers the body without washing out the pad.
constexpr int kGlowOrder = 1;
constexpr int kPadOrder = 2;

GameObject* BuildPipe(const ObstaclePictures& pictures) {
  GameObject* root = GameObject::Create("Pipe");
  root->SetTag(kGroundTag);
  AddPicture(*root, pictures.pipes[0].sprite, kBodyOrder);
  // The outline of the picture it starts with; each new picture brings its own.
  auto* outline = root->AddComponent<engine::PolygonCollider2D>();
  // The index is the path's number in the collider. The starting picture has a single square path;
  // pieces with arms have more.
  for (std::size_t i = 0; i < pictures.pipes[0].outline.size(); ++i) {
    outline->SetPath(static_cast<int>(i), pictures.pipes[0].outline[i]);
  }
  auto* pipe = root->AddComponent<LevelItemPipe>();
  const auto& p = pictures.pipes;
  pipe->_stanalone = p[0];
  // The index is the neighbour mask, Left 1, Right 2, Top 4, Bottom 8, so p[1] has a pipe on its
  // left and ends on the right, and p[7] is the three-way piece open to the top. These pairs must
  // agree with the masks used by PictureFor. Entry 15 needs no field, since it equals entry 0.
  pipe->_rightEnd = p[1];
  pipe->_leftEnd = p[2];
  pipe->_horizontal = p[3];
  pipe->_lowerEnd = p[4];
  pipe->_rightUp = p[5];
  pipe->_leftUp = p[6];
  pipe->_tTop = p[7];
  pipe->_topEnd = p[8];
  pipe->_rightDown = p[9];
  pipe->_leftDown = p[10];
  pipe->_tBottom = p[11];
  pipe->_vertical = p[12];
  pipe->_tLeft = p[13];
  pipe->_tRight = p[14];
  pipe->decorSprites = pictures.pipeDecor;
  return root;
}

// A platform column: its body repeats once per cell up from its foot (down
// from its head when it hangs), with the pad at its free end.
template <class Item>
GameObject* BuildColumn(const char* name, bool inverse, const std::vector<std::shared_ptr<engine::Sprite>>& bodies,
                        const std::shared_ptr<engine::Sprite>& pad, const std::shared_ptr<engine::Sprite>& glow,
                        Vec2 colliderSize, float padHeight, const char* tag) {
  const float side = inverse ? -1.0f : 1.0f;
  GameObject* root = GameObject::Create(name);
  root->SetTag(tag);
  SpriteRenderer* body = AddPicture(*root, bodies.front(), kBodyOrder, Mode::Tiled);
  body->SetSize({1.5f, 2.1f});
  body->SetFlipY(inverse);
  // The box starts 0.1 from the root: a height of 1.9 gives a centre at 1.05 and a span from 0.1
  // to 2.0, or -0.1 to -2.0 when inverse. For a one-cell platform, SetSize then adds its reach of
  // 0.2 around the same centre, which makes it 0 to 2.1.
  AddBox(*root, colliderSize, {0, side * colliderSize.y / 2 + side * 0.1f});
  GameObject* top = AddChild("Top", *root, {0, side * padHeight, 0});
  SpriteRenderer* padRenderer = AddPicture(*top, pad, kPadOrder);
  padRenderer->SetFlipY(inverse);
  // A child of the top rather than the root, so the glow travels with the pad when SetSize or a
  // dip moves it.
  GameObject* effect = AddChild("Effect", *top, {0, side * 0.25f, 0});
  AddPicture(*effect, glow, kGlowOrder);
  auto* item = root->AddComponent<Item>();
  item->inverse = inverse;
  item->top = padRenderer;
  item->effectObject = effect;
  // With a single body Variants stays empty, and Init then leaves the sprite as it is. Spike
  // strips take this path.
  if (bodies.size() > 1) item->Variants = bodies;
  return root;
}

GameObject* BuildFloating(const ObstaclePictures& pictures, bool inverse) {
  const float side = inverse ? -1.0f : 1.0f;
  GameObject* root = GameObject::Create(inverse ? "FloatingPlatformInverse" : "FloatingPlatform");
  root->SetTag(kPlatformTag);
  SpriteRenderer* body = AddPicture(*root, pictures.floatingBody, kBodyOrder, Mode::Sliced);
  body->SetFlipY(inverse);
  // The box covers 0.15 to 1.05 from the root, so its far side lies just beyond the pad's centre
  // at 1.0.
  AddBox(*root, {1.9f, 0.9f}, {0, side * 0.6f});
  GameObject* top = AddChild("Top", *root, {0, side * 1.0f, 0});
  // A narrower pad than the slab's: it reads as a board hovering under it.
  top->transform().SetLocalScale({0.84f, 1, 1});
  SpriteRenderer* pad = AddPicture(*top, pictures.platformTop, kPadOrder);
  GameObject* effect = AddChild("Effect", *top, {0, side * 0.25f, 0});
  AddPicture(*effect, pictures.platformGlow, kGlowOrder);
  auto* item = root->AddComponent<LevelItemFloatingPlatform>();
  item->inverse = inverse;
  item->top = pad;
  item->effectObject = effect;
  return root;
}

GameObject* BuildSpikeStrip(const ObstaclePictures& pictures, bool inverse) {
  GameObject* root = BuildColumn<LevelItemSpikePlatform>(inverse ? "SpikeInverse" : "Spike", inverse,
                                                         {pictures.spikeBody}, pictures.spikeCrown, pictures.spikeFlash,
                                                         {1.4f, 2.4f}, 2.46f, "Untagged");
  root->AddComponent<KillOnContact>();
  return root;
}

GameObject* BuildSpikeMine(const ObstaclePictures& pictures, bool inverse) {
  GameObject* root = GameObject::Create(inverse ? "SpikeFloatingInverse" : "SpikeFloating");
  SpriteRenderer* body = AddPicture(*root, pictures.spikeMine, kBodyOrder, Mode::Sliced);
  body->SetFlipY(inverse);
  // Centred on the root, unlike the other obstacles' boxes, so the mine turns about its own
  // middle.
  AddBox(*root, {1.2f, 1.0f}, {0, 0});
  root->AddComponent<KillOnContact>();
  auto* motion = root->AddComponent<HazardMotion>();
  motion->kind = HazardMotion::Kind::Spin;
  // Opposite signs make the two kinds spin in opposite directions at the same rate.
  motion->speed = inverse ? -35.0f : 35.0f;
  GameObject* effect = AddChild("Effect", *root, {0, 0, 0});
  AddPicture(*effect, pictures.spikeFlash, kGlowOrder);
  auto* item = root->AddComponent<SpikeFloating>();
  item->inverse = inverse;
  item->effectObject = effect;
  return root;
}

void Register(const std::string& name, std::function<GameObject*()> builder) {
  RegisterItemTemplate(ItemTemplatePath(name), std::move(builder));
}

}  // namespace

// Paints the pictures immediately, then registers nine templates: the pipe and four pairs. Each
// builder holds a share of the pictures, so they live as long as any builder does.
void RegisterObstacleTemplates() {
  // Shared, not copied: a template's builder is copied on every instantiation.
  const auto p = std::make_shared<const ObstaclePictures>(ObstaclePictures::Make());
  Register("Pipe", [p] { return BuildPipe(*p); });
  for (bool inverse : {false, true}) {
    // The flag is captured by value, because the builder runs after this loop has ended.
    Register(inverse ? "PlatformInverse" : "Platform", [p, inverse] {
      return BuildColumn<LevelItemPlatform>(inverse ? "PlatformInverse" : "Platform", inverse, p->platformBodies,
                                            p->platformTop, p->platformGlow, {1.6f, 1.9f}, 2.0f, kPlatformTag);
    });
    Register(inverse ? "FloatingPlatformInverse" : "FloatingPlatform", [p, inverse] { return BuildFloating(*p, inverse); });
    Register(inverse ? "SpikeInverse" : "Spike", [p, inverse] { return BuildSpikeStrip(*p, inverse); });
    Register(inverse ? "SpikeFloatingInverse" : "SpikeFloating", [p, inverse] { return BuildSpikeMine(*p, inverse); });
  }
}

}  // namespace game
