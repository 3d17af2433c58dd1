#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

/// The cover that hides scene changes: the ink transition implements it. The
/// menu scene's manager hides it once the scene stands.
class SceneCover : public engine::Behaviour {
 public:
  /// Plays the cover off the screen and turns input back on; ignored while a
  /// transition runs.
  virtual void Hide() = 0;
  /// Plays the cover over the screen, then loads `scene`; ignored while a
  /// transition runs.
  virtual void LoadSceneWithTransition(const std::string& scene) = 0;

  /// The first one in the loaded scenes (it survives scene loads), or null.
  static SceneCover* Find();
};

}  // namespace game
