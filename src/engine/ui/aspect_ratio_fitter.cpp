/*
 * Computes the dependent side, or both sides from the parent's size, on the height pass, once the
 * widths are set.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void AspectRatioFitter::SetLayout(int axis) {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (axis != 1 || !rt || aspectMode == AspectMode::None) return;
  float ratio = std::max(aspectRatio, 0.001f);
  Vec2 size = rt->size();
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight: rt->SetSizeWithCurrentAnchors(1, size.x / ratio); break;
    case AspectMode::HeightControlsWidth: rt->SetSizeWithCurrentAnchors(0, size.y * ratio); break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* parent = rt->parentRect();
      if (!parent) break;
      Vec2 p = parent->size();
      // For a parent of 200 by 100 and a ratio of 1, the full height needs a width of 100, less
      // than 200: fitting gives 100 by 100, while enveloping flips the choice and gives 200 by
      // 200.
      bool widthLimits = (p.y * ratio < p.x) == (aspectMode == AspectMode::EnvelopeParent);
      Vec2 fitted = widthLimits ? Vec2(p.x, p.x / ratio) : Vec2(p.y * ratio, p.y);
      rt->SetAnchors(Vec2(0), Vec2(1));
      rt->SetAnchoredPosition(Vec2(0));
      // The anchors span the parent, so the delta is the wanted size minus the parent's.
      rt->SetSizeDelta(fitted - p);
      break;
    }
    case AspectMode::None: break;
  }
}

}  // namespace engine::ui
