#pragma once

#include <memory>
#include <string_view>

#include "engine/core/math_types.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// The pictures of the pickups and collectibles, painted from shapes the
/// first time one is asked for in a running engine. All are drawn at
/// kPixelsPerUnit with their pivot in the centre.
class PickupSprites {
 public:
  static constexpr float kPixelsPerUnit = 56;

  static constexpr const char* kCoin = "items/coin";
  static constexpr const char* kRecipeSnippet = "items/dna";
  static constexpr const char* kBlueprint = "items/blueprint";
  static constexpr const char* kAntiGravity = "items/pickup-antigravity";
  static constexpr const char* kJetPack = "items/pickup-jetpack";
  /// The beams' glow (stretched over the beam), their sparkling core (tiled)
  /// and the caps on both ends.
  static constexpr const char* kAntiGravityBeam = "items/beam-antigravity";
  static constexpr const char* kJetPackBeam = "items/beam-jetpack";
  static constexpr const char* kBeamCore = "items/beam-core";
  static constexpr const char* kAntiGravityCap = "items/beam-cap-antigravity";
  static constexpr const char* kJetPackCap = "items/beam-cap-jetpack";
  /// A soft white four-point sparkle for the pickups' particles.
  static constexpr const char* kSparkle = "items/sparkle";

  /// The sprite of that name, painting the whole set first when needed.
  static std::shared_ptr<engine::Sprite> Get(std::string_view name);
  /// The vial of liquid `vialId` (0..4); other ids get the first.
  static std::shared_ptr<engine::Sprite> Vial(int vialId);

  /// The liquids' one shade each, by vial id 0..4 (liquid ids 1..5: green,
  /// blue, black, red, white), the same as the lab's. Other ids get green.
  static engine::Color LiquidColor(int vialId);
  static constexpr engine::Color kGold = engine::Color::FromHex(0xFFC93C);
  static constexpr engine::Color kAntiGravityColor = engine::Color::FromHex(0xA45CF0);
  static constexpr engine::Color kJetPackColor = engine::Color::FromHex(0xFF8A2A);
  static constexpr engine::Color kDnaColor = engine::Color::FromHex(0xFF5C9E);
};

}  // namespace game
