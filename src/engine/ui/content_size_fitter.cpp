/*
 * Sets one side to the minimum or preferred size the content reports, and leaves an unconstrained
 * axis alone.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void ContentSizeFitter::SetLayout(int axis) {
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (fit == FitMode::Unconstrained || !rt) return;
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  // Written only on a difference, so a settled layout is not touched again.
  if (rt->size()[axis] != size) rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine::ui
