#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace engine::ui {

class RectTransform;

/// The root of a UI tree. A root canvas covers the screen: its
/// RectTransform is sized to the window divided by its scale factor (from a
/// CanvasScaler beside it, else 1) and placed so that world units are window
/// pixels from the lower-left corner. A canvas nested in another draws inside
/// its parent's order unless `overrideSorting` is set, in which case it draws
/// on its own with its `sortingOrder`. Overlay canvases draw after the world
/// cameras, in ascending sorting order (equal orders in hierarchy order).
class Canvas : public Behaviour {
 public:
  enum class RenderMode {
    ScreenSpaceOverlay,
    /// Laid out like an overlay and drawn by `worldCamera` in its canvas pass
    /// (after its renderers, before its image effects, so that the camera's
    /// full-screen passes cover it too); drawn as an overlay while that camera
    /// does not draw. The game also converts between the camera's world and
    /// the canvas through it.
    ScreenSpaceCamera,
  };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> worldCamera;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }

  /// No enabled canvas above this one.
  bool isRootCanvas() const;
  /// The top-most enabled canvas of this one's hierarchy (itself at a root).
  Canvas* rootCanvas() const;
  /// The canvas whose batch this one draws in: itself at a root or when it
  /// overrides sorting, else its parent's.
  const Canvas* sortingCanvas() const;
  /// The sorting order it draws with (its sorting canvas's).
  int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder_; }
  /// Canvas units to window pixels (the root's).
  float scaleFactor() const;
  RectTransform& rectTransform() const;

  /// Engine side: sizes a root canvas to a window of `screen` pixels.
  void UpdateRootRect(Vec2 screen);

  /// Lays out every canvas now (positions, layout groups, fitters) instead
  /// of waiting for the UI system's next pass.
  static void ForceUpdateCanvases();
  /// The enabled canvas nearest above `object` (itself included), or null.
  static Canvas* Of(const GameObject& object);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
};

}  // namespace engine::ui
