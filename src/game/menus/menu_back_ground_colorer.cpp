/*
 * Draws the hills behind the menu and feeds their material. Build makes the image and hands it to
 * the component, Start takes the material from it and writes the twelve section colours once, and
 * Update refreshes size, scroll and borders on each call. The scroll and gate positions come from
 * the level selector, and just while its panel is the current one; otherwise section colouring is
 * switched off.
 */
#include "game/menus/menu_back_ground_colorer.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/menu_materials.h"
#include "game/player/config_database.h"

namespace game {

// The index here is the section's index, which Start pairs with SectionColor. The strings name
// material properties, so the two must be changed together.
const std::array<const char*, MenuBackGroundColorer::kSections> MenuBackGroundColorer::sectionColorProperties = {
    "_FirstSectionColor",   "_SecondSectionColor", "_ThirdSectionColor",    "_FourthSectionColor",
    "_FifthSectionColor",   "_SixthSectionColor",  "_SeventhSectionColor",  "_EighthSectionColor",
    "_NinthSectionColor",   "_TenthSectionColor",  "_EleventhSectionColor", "_TwelvfthSectionColor"};

MenuBackGroundColorer* MenuBackGroundColorer::Build(engine::ui::RectTransform& parent) {
  engine::ui::Image* hills = engine::ui::DefaultControls::CreateImage(parent);
  hills->gameObject().SetName("MenuBackground");
  hills->rectTransform().StretchToParent();
  hills->raycastTarget = false;
  hills->material = MenuMaterials::SectionHills();
  auto* colorer = hills->gameObject().AddComponent<MenuBackGroundColorer>();
  // Has to be set before Start runs, because Start takes the material from this image.
  colorer->composedBackground = hills;
  return colorer;
}

std::array<float, MenuBackGroundColorer::kSections> MenuBackGroundColorer::SectionBorders(
    const std::vector<float>& gatePositions, float scrollX, float halfScreenWidth) {
  std::array<float, kSections> borders{};
  borders[0] = 0;
  // Gate i opens section i + 1, so gates beyond the eleventh are ignored. With gates {1000, 2500},
  // scrollX -600 and a half width of 960, the borders are 0, -560, 940 and then kFarBorder.
  for (int i = 0; i + 1 < kSections; ++i) {
    borders[static_cast<std::size_t>(i + 1)] = i < static_cast<int>(gatePositions.size())
                                                   ? gatePositions[static_cast<std::size_t>(i)] + scrollX - halfScreenWidth
                                                   : kFarBorder;
  }
  return borders;
}

// `section` must not be negative, since it is cast to an unsigned index. Five colours give section
// 7 the colour 7 % 5 = 2; the check for an empty list also prevents a division by zero.
engine::Color MenuBackGroundColorer::SectionColor(const std::vector<engine::Color>& colors, int section) {
  if (colors.empty()) return engine::Color(0.49f, 0.8f, 0.42f);
  return colors[static_cast<std::size_t>(section) % colors.size()];
}

void MenuBackGroundColorer::Start() {
  if (composedBackground) mat = composedBackground->material;
  // Without a material Update returns early as well, so the component stays idle.
  if (!mat) return;
  std::vector<engine::Color> colors;
  // Read once: later changes to the configuration's colours do not reach the hills. Without a
  // configuration the list stays empty and the sections all turn the default green.
  if (ConfigDatabase* config = ConfigDatabase::Instance()) {
    for (const BGColor& color : config->bgColors) colors.push_back(color.color);
  }
  for (int i = 0; i < kSections; ++i) {
    mat->SetColor(sectionColorProperties[static_cast<std::size_t>(i)], SectionColor(colors, i));
  }
}

void MenuBackGroundColorer::Update() {
  if (!mat || !composedBackground) return;
  const engine::Vec2 size = composedBackground->rectTransform().size();
  // Sent before the panel check, because the size is passed on whether or not sections are
  // coloured.
  mat->SetVector("_CanvasSize", engine::Vec4(size.x, size.y, 0, 0));
  GuiPanelManager* manager = GuiPanelManager::Instance();
  LevelSelectorPanel* selector = LevelSelectorPanel::Instance();
  // The order matters: manager, selector and scroll transform are tested before they are used.
  const bool enabled = manager && selector && selector->scrollTransform &&
                       manager->GetCurrentlyOpenPanelID() == LevelSelectorPanel::kId;
  mat->SetFloat(sectionColoringEnabledProperty, enabled ? 1.0f : 0.0f);
  if (!enabled) {
    // Puts the hills back to their unscrolled position. The old borders remain in the material,
    // with the colouring flag at 0.
    mat->SetFloat("_ScrollOffset", 0);
    return;
  }
  const float scrollX = selector->scrollTransform->anchoredPosition().x;
  mat->SetFloat("_ScrollOffset", scrollX);
  sectionPositions = selector->GetGatePositions();
  sectionScreenPositions = SectionBorders(sectionPositions, scrollX, size.x / 2);
  const auto& b = sectionScreenPositions;
  // The twelve borders travel as three vectors of four, in order: 0 to 3, 4 to 7 and 8 to 11.
  mat->SetVector(first4SectionProperty, engine::Vec4(b[0], b[1], b[2], b[3]));
  mat->SetVector(second4SectionProperty, engine::Vec4(b[4], b[5], b[6], b[7]));
  mat->SetVector(third4SectionProperty, engine::Vec4(b[8], b[9], b[10], b[11]));
}

}  // namespace game
