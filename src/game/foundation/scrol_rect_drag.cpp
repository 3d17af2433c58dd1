#include "game/foundation/scrol_rect_drag.h"

#include "engine/ui/rect_transform.h"

namespace game {

void ScrolRectDrag::OnDrag(engine::ui::PointerEventData& e) {
  if (content && content->ContainsWorldPoint(e.position)) {
    ScrollRect::OnDrag(e);
    return;
  }
  // Off the content: the drag ends here, so the view springs back and no
  // longer counts as dragged.
  OnEndDrag(e);
  e.pointerDrag.Reset();
}

}  // namespace game
