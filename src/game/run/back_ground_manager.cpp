#include "game/run/back_ground_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/run/background_components.h"
#include "game/run/column_camera.h"
#include "game/run/effect_sprites.h"
#include "game/run/parallax_scroll.h"
#include "game/run/parallax_scroller.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The sky behind the hills; the glow lightens it toward the horizon.
constexpr engine::Color kSky = engine::Color::FromHex(0x9ED8F5);
// Under every other camera of the scene.
constexpr float kBackgroundDepth = -10;
constexpr int kGlowOrder = -40;
constexpr int kCloudOrder = -30;
// Units the clouds move per unit of the main camera's move.
constexpr float kCloudSpeed = 0.06f;
constexpr float kLoneCloudY = 8.6f;
constexpr float kLoneCloudCrossing = 16;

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
  // A second background made later takes this one's place.
  root->AddComponent<BackGround>();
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
  // Clouds drift slower than the farthest hills; a lone one sails across now and then.
  GameObject* clouds = GameObject::Create("Clouds", &root->transform());
  clouds->SetLayer(BackGroundManager::kBackgroundLayer);
  auto* strip = clouds->AddComponent<ParallaxScroller>();
  strip->Elems = tiles(EffectSprites::kClouds);
  strip->speed = kCloudSpeed;
  strip->ShortingOrder = -kCloudOrder;
  strip->objectLayer = BackGroundManager::kBackgroundLayer;
  GameObject* lone = GameObject::Create("Lone Cloud", &root->transform());
  lone->SetLayer(BackGroundManager::kBackgroundLayer);
  lone->transform().SetPosition(Vec3(0, kLoneCloudY, 0));
  auto* puff = lone->AddComponent<engine::SpriteRenderer>();
  puff->SetSprite(engine::Sprites::Get(EffectSprites::kCloud));
  puff->SetSortingOrder(kCloudOrder);
  puff->SetColor(engine::Color(1, 1, 1, 0.8f));
  auto* crossing = eye->AddComponent<ColumnCamera>();
  crossing->column = lone;
  crossing->travelTime = kLoneCloudCrossing;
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
