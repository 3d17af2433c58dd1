#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class Canvas;
class LayoutElement;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

/// The world map's scroll view: sizes the map panel and its backgrounds to
/// the canvas when created, and glides back to its default place.
class ScrollableMapPanel : public engine::Behaviour {
 public:
  /// The recorded instance, else the first in the loaded scenes.
  static ScrollableMapPanel* Instance();

  /// The map's current scroll velocity (canvas units per second).
  engine::Vec2 velocity() const;
  /// Refreshes the canvases and glides the map panel's horizontal offsets
  /// to their default over 0.5 s of game time.
  void SnapToDefault();

  engine::Handle<engine::ui::RectTransform> panelRect;
  engine::Handle<engine::ui::RectTransform> backgrPanelRect;
  std::vector<engine::Handle<engine::ui::LayoutElement>> bgs;
  float defHorizontalOffset = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Glide(float seconds);

  engine::Handle<engine::ui::ScrollRect> scrRect_;
  engine::Handle<engine::ui::Canvas> canvas_;
  engine::RoutineHandle glide_;
};

}  // namespace game
