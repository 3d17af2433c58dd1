#pragma once

#include <string>

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class GuiPanel;

/// The common frame of the screens' templates. A screen's template builder
/// (next to the screen's class) makes the root with one of these, adds its
/// behaviour, hands it over with `Attach`, and builds its content under the
/// root.
class ScreenTemplate {
 public:
  /// A full-screen root with a CanvasGroup and the open and close animation
  /// (scaling the child at `scalePath`, e.g. "Window"; empty: only a fade).
  static engine::ui::RectTransform* AnimatedRoot(const std::string& name, const std::string& scalePath);
  /// An animated root marked as a panel.
  static engine::ui::RectTransform* PanelRoot(const std::string& name, const std::string& scalePath);
  /// The same, marked as a popup of `layer`, with its own canvas (which
  /// takes the popup's sorting order) and raycaster.
  static engine::ui::RectTransform* PopupRoot(const std::string& name, int layer, const std::string& scalePath);
  /// Names `screen` in the root's container and gives it the root's animator.
  static void Attach(engine::ui::RectTransform& root, GuiPanel& screen);
  /// A full-screen image that dims what lies below and catches every touch.
  static void AddBackdrop(engine::ui::RectTransform& root, float alpha);
};

}  // namespace game
