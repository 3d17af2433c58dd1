#pragma once

#include <string>

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace game {

class GuiAnimatorControlledByPanel;
class LabLayout;

/// What the two lab screens share: they open and close at once for the
/// screen framework, while their content still fades in, and a round back
/// button in the upper left.
namespace LabScreen {

void OpenAtOnce(GuiAnimatorControlledByPanel& screen);
void CloseAtOnce(GuiAnimatorControlledByPanel& screen);
engine::ui::Button* BackButton(engine::ui::RectTransform& window);

/// The content every lab screen starts with, under its root.
struct Frame {
  /// Full-screen; what the opening scales.
  engine::ui::RectTransform* window;
  engine::ui::Button* back;
  /// Places the screen's groups for the window's shape.
  LabLayout* layout;
};
/// The window with the lab's room, the title of `titleKey` and the back
/// button, under a screen's root.
Frame Furnish(engine::ui::RectTransform& root, const char* titleKey);
/// "Shop Popup" on its page `type`.
void OpenShop(int type);
/// Shows or hides the glass of the current carousel's selected glass.
void ToggleSelectedGlass();

}  // namespace LabScreen

}  // namespace game
