#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine::ui {
class Image;
}

namespace game {

/// Runs the entry scene "splash": shows each splash image for `loadingTime`
/// seconds with a black fade between images, then loads "mainMenu".
class SplashController : public engine::Behaviour {
 public:
  /// Registers the entry scene "splash": the objects that live for the whole
  /// run, then the splash screen.
  static void RegisterScene();

  engine::Handle<engine::ui::Image> blackImage;
  /// How long each image stays, and the length of one whole fade.
  float loadingTime = 1;
  /// In showing order; the first visible at the start, the others hidden.
  std::vector<engine::Handle<engine::GameObject>> splashImages;

 protected:
  void Awake() override;

 private:
  engine::Routine ShowImages();
  engine::Routine Fade(engine::Handle<engine::GameObject> from, engine::Handle<engine::GameObject> to);
  /// Blends the black image's alpha toward `alpha` over half of loadingTime
  /// of real time.
  engine::Routine BlendBlack(float alpha);
};

}  // namespace game
