#include "game/run/back_ground_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/run/effect_sprites.h"
#include "game/run/parallax_scroll.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The sky behind the hills; the glow lightens it toward the horizon.
constexpr engine::Color kSky = engine::Color::FromHex(0x9ED8F5);
// Under every other camera of the scene.
constexpr float kBackgroundDepth = -10;
constexpr int kGlowOrder = -40;

// The camera stands with its view's lower edge on y 0.
constexpr Vec3 kCameraAt{0, BackGroundManager::kViewSize, -10};

ParallaxScroll* Layer(GameObject& root, engine::Camera& camera, const char* name, int distance,
                      std::vector<ParallaxScroll::Tile> tiles) {
  GameObject* object = GameObject::Create(name, &root.transform());
  object->SetLayer(BackGroundManager::kBackgroundLayer);
  auto* layer = object->AddComponent<ParallaxScroll>();
  layer->renderCamera = &camera;
  layer->distance = distance;
  layer->objectLayer = BackGroundManager::kBackgroundLayer;
  layer->Elems = std::move(tiles);
  return layer;
}

GameObject* BuildBackground() {
  EffectSprites::Register();
  GameObject* root = GameObject::Create(BackGroundManager::kLevelBackground);
  root->SetLayer(BackGroundManager::kBackgroundLayer);
  GameObject* eye = GameObject::Create("Background Camera", &root->transform());
  eye->transform().SetPosition(kCameraAt);
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(BackGroundManager::kViewSize);
  camera->SetBackgroundColor(kSky);
  camera->SetDepth(kBackgroundDepth);
  camera->SetCullingMask(1u << BackGroundManager::kBackgroundLayer);
  // The haze above the horizon stays with the camera.
  GameObject* glow = GameObject::Create("Horizon Glow", &root->transform());
  glow->SetLayer(BackGroundManager::kBackgroundLayer);
  auto* haze = glow->AddComponent<engine::SpriteRenderer>();
  haze->SetSprite(engine::Sprites::Get(EffectSprites::kSkyGlow));
  haze->SetSortingOrder(kGlowOrder);
  // Wide enough for a 21:9 view, over the lower part of it.
  glow->transform().SetPosition(Vec3(0, 0, 0));
  glow->transform().SetLocalScale(Vec3(100, 1.5f, 1));
  const auto tiles = [](const char* sprite) {
    return std::vector<ParallaxScroll::Tile>{{engine::Sprites::Get(sprite), 1}};
  };
  Layer(*root, *camera, "Hills Far", BackGroundManager::kDistances[0], tiles(EffectSprites::kHillsFar));
  Layer(*root, *camera, "Hills Mid", BackGroundManager::kDistances[1], tiles(EffectSprites::kHillsMid));
  Layer(*root, *camera, "Hills Near", BackGroundManager::kDistances[2], tiles(EffectSprites::kHillsNear));
  return root;
}

}  // namespace

void BackGroundManager::RegisterTemplate() { engine::Resources::RegisterTemplate(kLevelBackground, BuildBackground); }

void BackGroundManager::Start() {
  if (background.empty() || !engine::Resources::HasTemplate(background)) return;
  engine::Resources::Instantiate(background, &transform());
  if (engine::Camera* main = engine::Camera::main()) {
    main->SetClearFlags(engine::Camera::ClearFlags::StencilOnly);
    main->SetCullingMask(main->cullingMask() & ~(1u << kBackgroundLayer));
  }
}

}  // namespace game
