#pragma once

#include "engine/ui/scroll_rect.h"

namespace game {

/// A scroll view whose content follows a drag only while the pointer is
/// over the content; leaving it ends the drag.
class ScrolRectDrag : public engine::ui::ScrollRect {
 public:
  void OnDrag(engine::ui::PointerEventData& e) override;
};

}  // namespace game
