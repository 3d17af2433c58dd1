#pragma once

namespace game {

/// The pictures of the run's surroundings, painted from signed distances the
/// first time they are asked for in an engine, in light greys so that a
/// renderer's tint colours them: the paint splash, the background hills
/// and the icons of the boost indicator.
class EffectSprites {
 public:
  static constexpr const char* kSplat = "fx/splat";
  static constexpr const char* kDrop = "fx/drop";
  /// Hill strips of the background layers, far to near; each is a tile
  /// whose left and right edges meet the next tile's.
  static constexpr const char* kHillsFar = "fx/hills-far";
  static constexpr const char* kHillsMid = "fx/hills-mid";
  static constexpr const char* kHillsNear = "fx/hills-near";
  static constexpr const char* kSkyGlow = "fx/sky-glow";
  /// A strip of a few clouds with wide gaps, and one lone cloud.
  static constexpr const char* kClouds = "fx/clouds";
  static constexpr const char* kCloud = "fx/cloud";
  static constexpr const char* kIconAntiGravity = "fx/icon-antigravity";
  static constexpr const char* kIconJetPack = "fx/icon-jetpack";
  static constexpr const char* kIconLightSpeed = "fx/icon-lightspeed";

  /// Makes the pictures unless they exist.
  static void Register();
};

}  // namespace game
