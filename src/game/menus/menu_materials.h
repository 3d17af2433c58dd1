#pragma once

#include <memory>

namespace engine {
class Material;
}  // namespace engine

namespace game {

/// The shaders the menus draw with, each compiled once and shared; every
/// call hands out a new material on it.
class MenuMaterials {
 public:
  /// A level's glass tube over a UI image's rectangle: "_IsFilledTube" (0 or
  /// 1), "_FillAmount" (share of the tube filled), "_CloseAmount" (1 closed
  /// under its cork, 0 open), "_ExpandingT" (how far the tube swells as the
  /// blob passes, 0..1), "_Highlight" (a glow for the tutorial), the
  /// liquid's "_LiquidColor" and the rectangle's "_Aspect" (width / height).
  static std::shared_ptr<engine::Material> LevelTube();
  /// Rolling hills over the whole menu background, in up to twelve colour
  /// sections: "_EnableSectionColoring", the borders in
  /// "_SectionScreenPositionsZeroToFour" .. "EightToTwelve" (canvas units
  /// from the screen's centre), the twelve "_...SectionColor"s, the
  /// "_CanvasSize" and the map's "_ScrollOffset" (parallax).
  static std::shared_ptr<engine::Material> SectionHills();
};

}  // namespace game
