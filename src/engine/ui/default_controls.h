#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/ui/control_style.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class RawImage;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;

/// Builds ready-made controls (rounded, outlined, glossy, soft shadows),
/// sized for the 1920x1080 reference, in the colours of the current style.
/// Each returns the control's main component on a new object under
/// `parent`, centred, which the caller then places. A colour left out is the
/// style's. The sprites are made on first use and registered as "ui/button",
/// "ui/panel", "ui/field", "ui/knob", "ui/check" and "ui/arrow".
class DefaultControls {
 public:
  /// The style the controls are drawn in: the engine's neutral one until
  /// the game sets its own. Kept by the running engine's UI system, so every
  /// engine starts neutral; controls made earlier keep their colours.
  static const ControlStyle& Style();
  static void SetStyle(const ControlStyle& style);

  /// A root canvas scaled from 1920x1080 (matching `matchWidthOrHeight`),
  /// with a raycaster.
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, float matchWidthOrHeight = 0.5f);
  /// Default colour: the style's panel.
  static Image* CreatePanel(RectTransform& parent, Vec2 size = Vec2(800, 600), std::optional<Color> color = {});
  /// Default colour: the style's text.
  static Text* CreateText(RectTransform& parent, const std::string& text, int fontSize = 44,
                          std::optional<Color> color = {});
  static Image* CreateImage(RectTransform& parent, Vec2 size = Vec2(100, 100));
  static RawImage* CreateRawImage(RectTransform& parent, Vec2 size = Vec2(256, 256));
  /// Default colour: the style's primary.
  static Button* CreateButton(RectTransform& parent, const std::string& label, std::optional<Color> color = {},
                              Vec2 size = Vec2(360, 120));
  static Toggle* CreateToggle(RectTransform& parent, const std::string& label, Vec2 size = Vec2(360, 80));
  static Slider* CreateSlider(RectTransform& parent, Vec2 size = Vec2(480, 48));
  /// Vertical when `vertical`, else horizontal.
  static Scrollbar* CreateScrollbar(RectTransform& parent, bool vertical, Vec2 size = Vec2(28, 400));
  /// A framed, clipped view with a vertical scrollbar; add items under
  /// `content` (it grows with a vertical layout and a size fitter).
  static ScrollRect* CreateScrollView(RectTransform& parent, Vec2 size = Vec2(520, 480));
  static InputField* CreateInputField(RectTransform& parent, const std::string& placeholder,
                                      Vec2 size = Vec2(520, 100));
  static Dropdown* CreateDropdown(RectTransform& parent, const std::vector<std::string>& options,
                                  Vec2 size = Vec2(420, 100));

  /// The named sprites of the look (made on first use).
  static std::shared_ptr<Sprite> ButtonSprite();
  static std::shared_ptr<Sprite> PanelSprite();
  static std::shared_ptr<Sprite> FieldSprite();
  static std::shared_ptr<Sprite> KnobSprite();
  static std::shared_ptr<Sprite> CheckSprite();
  static std::shared_ptr<Sprite> ArrowSprite();
};

}  // namespace engine::ui
