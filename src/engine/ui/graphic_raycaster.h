#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

class Canvas;

/// Beside a Canvas: lets the pointer hit that canvas's graphics (not those of
/// canvases nested in it, which need their own raycaster). Adding, removing,
/// enabling and disabling it takes effect from the next frame's events.
class GraphicRaycaster : public Behaviour {
 public:
  /// Appends the graphics of its canvas under `screenPoint` that take
  /// raycasts, in any order.
  void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out) const;
  Canvas* canvas() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
