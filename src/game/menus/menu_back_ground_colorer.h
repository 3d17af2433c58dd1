#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class Material;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// The menu's rolling hills behind every panel. While the level map is the
/// current panel, the hills take a colour per map section, the borders
/// following the star gates as the map scrolls.
class MenuBackGroundColorer : public engine::SingletonBehaviour<MenuBackGroundColorer, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep}> {
 public:
  static constexpr int kSections = 12;
  /// Past every screen: a border that no section reaches.
  static constexpr float kFarBorder = 90000;
  static constexpr const char* sectionColoringEnabledProperty = "_EnableSectionColoring";
  static constexpr const char* first4SectionProperty = "_SectionScreenPositionsZeroToFour";
  static constexpr const char* second4SectionProperty = "_SectionScreenPositionsFourToEight";
  static constexpr const char* third4SectionProperty = "_SectionScreenPositionsEightToTwelve";
  static const std::array<const char*, kSections> sectionColorProperties;

  /// The hills over the whole of `parent`, behind what comes after them.
  static MenuBackGroundColorer* Build(engine::ui::RectTransform& parent);
  static MenuBackGroundColorer* Instance() { return FindInstance(); }

  /// The twelve section borders for gate positions (map units) on a map
  /// scrolled to `scrollX`, in units from the screen's centre: 0, then one
  /// per gate (at most eleven), then `kFarBorder`.
  static std::array<float, kSections> SectionBorders(const std::vector<float>& gatePositions, float scrollX,
                                                     float halfScreenWidth);
  /// Section i's colour: the configuration's colour i, going round when it
  /// has fewer than twelve; a soft green without any.
  static engine::Color SectionColor(const std::vector<engine::Color>& colors, int section);

  engine::Handle<engine::ui::Image> composedBackground;
  std::vector<float> sectionPositions;
  std::array<float, kSections> sectionScreenPositions{};
  std::shared_ptr<engine::Material> mat;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
