#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine::ui {
class Canvas;
class LayoutElement;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace game {

/// The world map's scroll view: sizes the map panel and its backgrounds to
/// the canvas when created, and glides back to its default place. The first
/// to wake is the instance; a later one stays, unrecorded.
class ScrollableMapPanel : public engine::SingletonBehaviour<ScrollableMapPanel, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::Active}> {
 public:
  /// The recorded instance, else the first active one in the loaded scenes.
  static ScrollableMapPanel* Instance() { return FindInstance(); }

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
  void OnAwake() override;

 private:
  engine::Routine Glide(float seconds);

  engine::Handle<engine::ui::ScrollRect> scrRect_;
  engine::Handle<engine::ui::Canvas> canvas_;
  engine::RoutineHandle glide_;
};

}  // namespace game
