#pragma once

#include <memory>

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// The pictures of the springs and the special platforms, painted on first
/// use (the running engine's sprite registry keeps them). Standing kinds;
/// the hanging ones draw them mirrored.
class SpringSprites {
 public:
  /// The growing platform's body: its pivot at its foot, tiled upwards.
  static std::shared_ptr<engine::Sprite> ScaleUpBody();
  /// The landing cap of a platform, white so that a tint colours it.
  static std::shared_ptr<engine::Sprite> PlatformCap();
  /// The soft shadow at the foot of what stands on the ground.
  static std::shared_ptr<engine::Sprite> ContactShadow();
  /// The soft light shown over a reached item.
  static std::shared_ptr<engine::Sprite> ReachGlow();
  static std::shared_ptr<engine::Sprite> SpringBase();
  static std::shared_ptr<engine::Sprite> SpringCoil();
  static std::shared_ptr<engine::Sprite> SpringPad();
  /// The mark of where a spring throws the blob.
  static std::shared_ptr<engine::Sprite> SpringTarget();
  /// The glass platform's frame, whole and broken, and its pane.
  static std::shared_ptr<engine::Sprite> GlassFrame();
  static std::shared_ptr<engine::Sprite> GlassFrameBroken();
  static std::shared_ptr<engine::Sprite> GlassPane();
};

}  // namespace game
