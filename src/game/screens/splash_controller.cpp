/*
 * Builds the splash scene and plays its images as a timed slide show that ends by loading the main
 * menu. The scene builder creates the images and a transparent black cover, then hands them to the
 * controller, whose Awake starts the services and the show. Each change of image runs as a second
 * routine beside the show's own timer: the cover darkens, the images swap behind it, and it clears
 * again.
 */
#include "game/screens/splash_controller.h"

#include <algorithm>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/scene_names.h"
#include "game/screens/backdrop.h"
#include "game/screens/game_logo.h"
#include "game/screens/game_scenes.h"
#include "game/services/analytics_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

using engine::ui::RectTransform;

void BuildSplashScreen() {
  auto* canvas = engine::ui::DefaultControls::CreateCanvas("SplashCanvas");
  RectTransform& root = *RectTransform::Of(canvas->gameObject());
  Backdrop::BuildSky(root);

  auto* splash = engine::GameObject::Create("Splash")->AddComponent<SplashController>();
  // The logo first: the last image is only seen while the cover lifts.
  RectTransform* logo = Backdrop::FullScreen("GameLogo", root);
  GameLogo::BuildLogo(*logo);
  RectTransform* mascot = Backdrop::FullScreen("Mascot", root);
  GameLogo::BuildBlob(*mascot, 420, GameLogo::kBlobGreen);
  // Hidden until Fade activates it under the black cover.
  mascot->gameObject().SetActive(false);
  splash->splashImages = {&logo->gameObject(), &mascot->gameObject()};

  // Created after the images under the same root, so that it draws over them.
  auto* black = Backdrop::FullScreen("Black", root)->gameObject().AddComponent<engine::ui::Image>();
  black->SetColor(engine::Color(0, 0, 0, 0));
  black->gameObject().SetActive(false);
  splash->blackImage = black;
}

}  // namespace

void SplashController::RegisterScene() {
  engine::SceneManager::Register(SceneNames::kSplash, [] {
    GameScenes::EnsurePersistentObjects();
    BuildSplashScreen();
  });
}

void SplashController::Awake() {
  AnalyticsManager::Initialize();
  ProgressionAnalytics::Initialize();
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->TEAModuleConversion(0, "初始化");
    bridge->TEATutorialAction(1, "1_启动游戏");
    bridge->SendDataToTrelmBI("login", "game_boot");
    bridge->SendRegionInfo();
    bridge->LoginPublisherSdk();
  }
  StartRoutine(ShowImages());
}

engine::Routine SplashController::ShowImages() {
  // The image list is first read after this wait, so the builder can fill it after adding the
  // component.
  co_await engine::Seconds{loadingTime};
  // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
  // round. Two images give one pass.
  for (std::size_t i = 0; i + 1 < splashImages.size(); ++i) {
    // Not awaited: the fade runs during the wait below, which is just as long, so the fade adds no
    // time of its own.
    StartRoutine(Fade(splashImages[i], splashImages[i + 1]));
    co_await engine::Seconds{loadingTime};
  }
  engine::SceneManager::LoadScene(SceneNames::kMainMenu);
}

engine::Routine SplashController::Fade(engine::Handle<engine::GameObject> from, engine::Handle<engine::GameObject> to) {
  if (!blackImage) co_return;
  blackImage->gameObject().SetActive(true);
  co_await BlendBlack(1);
  // The cover is fully black here, which hides the swap.
  if (from) from->SetActive(false);
  if (to) to->SetActive(true);
  co_await BlendBlack(0);
}

engine::Routine SplashController::BlendBlack(float alpha) {
  const float half = loadingTime * 0.5f;
  const engine::Color start = blackImage ? blackImage->color() : engine::Color();
  const engine::Color end = start.WithAlpha(alpha);
  float timer = 0;
  while (timer <= half) {
    // Real time keeps the blend moving whatever the time scale. With loadingTime 1, half is 0.5,
    // so a timer of 0.25 gives a factor of 0.5, and min stops the last step from overshooting.
    timer += engine::Time::unscaledDeltaTime();
    // Checked on each pass, because the image can be destroyed while the routine is suspended.
    if (!blackImage) co_return;
    blackImage->SetColor(engine::Color::Lerp(start, end, half > 0 ? std::min(1.0f, timer / half) : 1.0f));
    co_await engine::NextFrame{};
  }
}

}  // namespace game
