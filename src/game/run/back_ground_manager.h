#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

/// Puts the level's background under itself when it first runs, and lets
/// the scene's main camera draw the level over it: the background has a
/// camera and an object layer of its own, which the main camera leaves out.
class BackGroundManager : public engine::Behaviour {
 public:
  /// The background template of the level scene.
  static constexpr const char* kLevelBackground = "LevelBackground";
  /// The object layer only the background camera draws.
  static constexpr int kBackgroundLayer = 8;
  /// The background camera's half height, in its own units.
  static constexpr float kViewSize = 5;
  /// Far to near: how many units of the main camera's move make one of a layer's.
  static constexpr int kDistances[3] = {8, 4, 2};

  /// Registers kLevelBackground: the sky and three hill layers.
  static void RegisterTemplate();

  std::string background = kLevelBackground;

 protected:
  void Start() override;
};

}  // namespace game
