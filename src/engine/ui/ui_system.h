#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/ui/control_style.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace engine::ui {

class Canvas;
class EventSystem;
class Graphic;
class GraphicRaycaster;

/// Drives the UI each frame: before the behaviours' Update it lays out the
/// canvases and runs the event system; when drawing it lays them out again
/// and draws them in ascending sorting order: the canvases of a camera
/// (`Canvas::RenderMode::ScreenSpaceCamera`) in that camera's canvas pass,
/// the others in the screen overlay, after every camera.
class UiSystem : public EngineSystem {
 public:
  /// One step of the frame's UI draw order.
  struct DrawItem {
    enum class Kind {
      Graphic,
      /// `graphic` starts a stencil mask over what follows, until MaskEnd.
      MaskBegin,
      MaskEnd,
    };
    Kind kind = Kind::Graphic;
    Graphic* graphic = nullptr;
    /// The graphic's own (nearest) canvas.
    Canvas* canvas = nullptr;
    /// The camera whose pass draws it; null: the screen overlay.
    Camera* camera = nullptr;
    int sortingOrder = 0;
    /// The intersection of the rectangle masks above it, in window pixels.
    bool clipped = false;
    Rect clip;
    /// The groups' alpha over it.
    float alpha = 1;
  };

  UiSystem();
  ~UiSystem() override;

  /// The running engine's UI system, or null (no engine, or none added).
  static UiSystem* Find();

  EventSystem& events() { return *events_; }
  /// The window size in pixels (the configured size without a window).
  Vec2 screenSize() const;

  /// Sizes the root canvases to the window, places every RectTransform and
  /// runs the layout groups and fitters.
  void UpdateLayout();
  /// Rebuilds the draw order (also the raycasters' view of what is drawn).
  void RebuildDrawList();
  /// This frame's draw order (camera canvases first, by their cameras'
  /// drawing order, then the overlay), valid until the next rebuild and never past
  /// the end of the frame.
  const std::vector<DrawItem>& drawList() const { return drawList_; }

  /// Canvases and raycasters register themselves while enabled.
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  void Register(GraphicRaycaster* raycaster);
  void Unregister(GraphicRaycaster* raycaster);
  /// The enabled raycasters, in the order they were enabled.
  std::vector<GraphicRaycaster*> raycasters() const;

  /// The look of the ready-made controls (see DefaultControls::Style).
  const ControlStyle& controlStyle() const { return controlStyle_; }
  void SetControlStyle(const ControlStyle& style) { controlStyle_ = style; }

  void OnEvent(const SDL_Event& event) override;
  void OnPreUpdate() override;
  void OnFrameEnd() override;
  void OnShutdown() override;

 private:
  void Collect(Transform& t, DrawItem context, bool isBatchRoot);
  bool DrawsCanvases(const Camera& camera) const;
  /// Draws what `camera` draws; null: the overlay.
  void Draw(Camera* camera);

  std::vector<Handle<Canvas>> canvases_;
  std::vector<Handle<GraphicRaycaster>> raycasters_;
  std::vector<DrawItem> drawList_;
  std::unique_ptr<EventSystem> events_;
  ControlStyle controlStyle_;
  ScopedConnection overlay_;
  ScopedConnection cameraPass_;
  bool overlayConnected_ = false;
};

}  // namespace engine::ui
