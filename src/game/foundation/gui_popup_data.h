#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/foundation/gui_panel_data_container.h"

namespace engine::ui {
class Canvas;
}  // namespace engine::ui

namespace game {

/// Marks a popup template: its layer (higher layers stand over lower ones)
/// and the canvas that takes its sorting order. Whenever the popup's object
/// becomes active its canvas gets the next sorting order, one above every
/// popup shown at that moment (200 when none is shown), so two popups on
/// screen never share an order.
class GuiPopupData final : public GuiPanelDataContainer {
 public:
  static constexpr int kFirstOrder = 200;

  int layer = 0;
  engine::Handle<engine::ui::Canvas> canvas;

  /// The order the next popup shown would get.
  static int currentOrder();
  int sortingOrder() const { return order_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The popups on screen, of every scene: the next order is above theirs.
  static inline std::vector<const GuiPopupData*> shown_;
  int order_ = 0;
};

}  // namespace game
