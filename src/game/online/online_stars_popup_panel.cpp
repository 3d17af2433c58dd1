/*
 * Builds a popup with three purple stars, a wrapped text and an OK button, and closes it through
 * the panel manager by its id. The build function is only registered at start; the popup component
 * goes on the root first, so that the button can be tied to it.
 */
#include "game/online/online_stars_popup_panel.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_template.h"
#include "game/lab/lab_art.h"
#include "game/online/online_screen_parts.h"

namespace game {

using engine::Vec2;
using engine::ui::RectTransform;

namespace {

engine::GameObject* BuildOnlineStars() {
  RectTransform* root = ScreenTemplate::PopupRoot(OnlineStarsPopupPanel::kId, 50, "Window");
  auto* popup = root->gameObject().AddComponent<OnlineStarsPopupPanel>();
  ScreenTemplate::Attach(*root, *popup);
  RectTransform* window = OnlineScreenParts::PopupWindow(*root, Vec2(1000, 640), "ID_ONLINE_STARS_TITLE");
  // The stars stand at x -130, 0 and 130, the middle one raised to y 170 over its neighbours' 150.
  for (int i = 0; i < 3; ++i) OnlineScreenParts::PurpleStar(*window, Vec2((i - 1) * 130.0f, i == 1 ? 170 : 150), 120);
  engine::ui::Text* text =
      LabArt::Label(*window, "Text", "ID_ONLINE_STARS_TEXT", 36, LabArt::kInk, Vec2(0, -20), Vec2(860, 200));
  text->wrap = true;
  // The button keeps a handle, not the raw pointer, so a press after the popup is gone does
  // nothing.
  engine::Handle<OnlineStarsPopupPanel> self(popup);
  OnlineScreenParts::Button(*window, "Close", "ID_OK", OnlineScreenParts::kGreen, Vec2(0, -210), Vec2(400, 120), [self] {
    if (self) self->ClosePopup();
  });
  return &root->gameObject();
}

}  // namespace

void OnlineStarsPopupPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildOnlineStars); }

void OnlineStarsPopupPanel::ClosePopup() {
  if (GuiPanelManager* panels = GuiPanelManager::Instance()) panels->ClosePopup(kId);
}

}  // namespace game
