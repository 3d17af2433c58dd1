#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Slider;
}  // namespace engine::ui

namespace game {

/// A grid scroll view with a separate scroll bar. The bar follows the view
/// every frame; `SliderChange` and `SetContentHeight` are bound to UI events.
class DynamicScrollView : public engine::Behaviour {
 public:
  /// Moves the view to the scroll bar's value.
  void SliderChange();
  /// Sizes the content to the grid's active children.
  void SetContentHeight();

  engine::Handle<engine::ui::GridLayoutGroup> gridLayout;
  engine::Handle<engine::ui::RectTransform> scrollContent;
  engine::Handle<engine::ui::Slider> slider;
  engine::Handle<engine::ui::ScrollRect> scrRect;
  engine::Handle<engine::ui::Scrollbar> scrollBar;

 protected:
  void Update() override;
};

}  // namespace game
