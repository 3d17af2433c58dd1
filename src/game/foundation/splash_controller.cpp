/*
 * Steps through the splash images behind a black overlay, then loads the main menu. One routine
 * sets the pace and starts a separate fade for each neighbouring pair of images.
 */
#include "game/foundation/splash_controller.h"

#include <algorithm>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace game {

void SplashController::Awake() { StartRoutine(ShowImages()); }

engine::Routine SplashController::ShowImages() {
  co_await engine::Seconds{loadingTime};
  // Three images give two fades. Writing `i + 1 < size` keeps an empty list from wrapping the
  // unsigned size.
  for (std::size_t i = 0; i + 1 < splashImages.size(); ++i) {
    StartRoutine(Fade(splashImages[i], splashImages[i + 1]));
    co_await engine::Seconds{loadingTime};
  }
  engine::SceneManager::LoadScene("mainMenu");
}

engine::Routine SplashController::Fade(engine::Handle<engine::GameObject> from, engine::Handle<engine::GameObject> to) {
  if (!blackImage) co_return;
  blackImage->gameObject().SetActive(true);
  co_await BlendBlack(1);
  // The swap waits for full black, so the change of image is hidden.
  if (from) from->SetActive(false);
  if (to) to->SetActive(true);
  co_await BlendBlack(0);
}

engine::Routine SplashController::BlendBlack(float alpha) {
  const float half = loadingTime * 0.5f;
  const engine::Color start = blackImage ? blackImage->color() : engine::Color();
  const engine::Color end = start.WithAlpha(alpha);
  float timer = 0;
  // The last pass has `timer` beyond `half` and clamps to 1, so the blend ends exactly on `end`.
  while (timer <= half) {
    timer += engine::Time::unscaledDeltaTime();
    if (!blackImage) co_return;
    blackImage->SetColor(engine::Color::Lerp(start, end, half > 0 ? std::min(1.0f, timer / half) : 1.0f));
    co_await engine::NextFrame{};
  }
}

}  // namespace game
