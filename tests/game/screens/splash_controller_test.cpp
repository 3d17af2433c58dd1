#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/splash_controller.h"
#include "support/test_engine.h"

namespace {

// Three images, one second each: the cover is opaque and the images swap at
// 1.5 s and 2.5 s, and the menu loads at 3 s.
TEST(SplashControllerTest, ImagesSwapUnderTheBlackCoverAndTheMenuFollows) {
  testing_support::TestEngine t;
  t.RegisterScene("mainMenu", [] {});
  std::vector<engine::GameObject*> images;
  engine::ui::Image* black = nullptr;
  t.RegisterScene("splash", [&] {
    auto* splash = engine::GameObject::Create("Splash")->AddComponent<game::SplashController>();
    for (int i = 0; i < 3; ++i) {
      images.push_back(engine::GameObject::Create("image" + std::to_string(i)));
      images.back()->SetActive(i == 0);
      splash->splashImages.emplace_back(images.back());
    }
    engine::GameObject* cover = engine::GameObject::Create("Black");
    black = cover->AddComponent<engine::ui::Image>();
    black->SetColor(engine::Color(0, 0, 0, 0));
    cover->SetActive(false);
    splash->blackImage = black;
  });
  t.LoadScene("splash");
  auto shown = [&] {
    std::string s;
    for (auto* image : images) s += image->activeSelf() ? "1" : "0";
    return s;
  };
  const double dt = 0.01;
  t.StepSeconds(1.2, dt);
  EXPECT_TRUE(black->gameObject().activeSelf());
  EXPECT_GT(black->color().a, 0.2f);
  EXPECT_EQ(shown(), "100");
  t.StepSeconds(0.35, dt);  // 1.55 s: swapped under the cover
  EXPECT_EQ(shown(), "010");
  t.StepSeconds(0.5, dt);   // 2.05 s: clear again, the next fade under way
  EXPECT_EQ(shown(), "010");
  t.StepSeconds(0.5, dt);   // 2.55 s
  EXPECT_EQ(shown(), "001");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "splash");
  t.StepSeconds(0.5, dt);   // 3.05 s
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "mainMenu");
}

}  // namespace
