#pragma once

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace game {

class GuiAnimatorControlledByPanel;

/// What the two lab screens share: they open and close at once for the
/// screen framework, while their content still fades in, and a round back
/// button in the upper left.
namespace LabScreen {

void OpenAtOnce(GuiAnimatorControlledByPanel& screen);
void CloseAtOnce(GuiAnimatorControlledByPanel& screen);
engine::ui::Button* BackButton(engine::ui::RectTransform& window);

}  // namespace LabScreen

}  // namespace game
