#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"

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

/// Builds ready-made controls in the game's look (rounded, outlined,
/// glossy, soft shadows), sized for the 1920x1080 reference. Each returns
/// the control's main component on a new object under `parent`, centred,
/// which the caller then places. The sprites are made on first use and
/// registered as "ui/button", "ui/panel", "ui/field", "ui/knob", "ui/check"
/// and "ui/arrow".
class DefaultControls {
 public:
  /// The palette the controls are drawn in.
  struct Palette {
    static constexpr Color panel = Color(1.0f, 0.965f, 0.914f);       // cream
    static constexpr Color primary = Color(0.298f, 0.718f, 0.961f);   // sky blue
    static constexpr Color positive = Color(0.424f, 0.796f, 0.373f);  // leaf green
    static constexpr Color accent = Color(1.0f, 0.663f, 0.251f);      // orange
    static constexpr Color disabled = Color(0.72f, 0.72f, 0.75f);
    static constexpr Color text = Color(0.231f, 0.208f, 0.314f);      // ink
    static constexpr Color lightText = Color(1.0f, 0.992f, 0.96f);
    static constexpr Color track = Color(0.85f, 0.81f, 0.757f);
    static constexpr Color field = Color(1.0f, 1.0f, 0.98f);
  };

  /// A root canvas scaled from 1920x1080 (matching `matchWidthOrHeight`),
  /// with a raycaster.
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, float matchWidthOrHeight = 0.5f);
  static Image* CreatePanel(RectTransform& parent, Vec2 size = Vec2(800, 600), Color color = Palette::panel);
  static Text* CreateText(RectTransform& parent, const std::string& text, int fontSize = 44,
                          Color color = Palette::text);
  static Image* CreateImage(RectTransform& parent, Vec2 size = Vec2(100, 100));
  static RawImage* CreateRawImage(RectTransform& parent, Vec2 size = Vec2(256, 256));
  static Button* CreateButton(RectTransform& parent, const std::string& label, Color color = Palette::primary,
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
