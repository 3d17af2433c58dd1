#include "game/foundation/gui_popup_data.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace game {

int GuiPopupData::currentOrder() {
  int next = kFirstOrder;
  for (const GuiPopupData* popup : shown_) next = std::max(next, popup->order_ + 1);
  return next;
}

void GuiPopupData::Awake() { canvas = GetComponent<engine::ui::Canvas>(); }

void GuiPopupData::OnEnable() {
  // A plain counter (up on show, down on hide) hands out an order that is
  // still in use once an earlier popup has closed under a later one.
  order_ = currentOrder();
  shown_.push_back(this);
  if (canvas) canvas->SetSortingOrder(order_);
}

void GuiPopupData::OnDisable() { std::erase(shown_, this); }

}  // namespace game
