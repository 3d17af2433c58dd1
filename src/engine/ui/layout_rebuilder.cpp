/*
 * Walks a subtree twice per axis, first to collect sizes and then to apply them. The order matters
 * throughout, since each step reads what the one before it stored.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/core/game_object.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Layouts work on UI objects only; a plain object ends the subtree.
bool IsLaidOut(const GameObject& go) { return go.activeInHierarchy() && go.GetComponent<RectTransform>(); }

// Children come first because a group's totals are built from its children's, including those of
// nested groups.
void Gather(Transform& t, int axis) {
  if (!IsLaidOut(t.gameObject())) return;
  for (Transform* child : t.children()) Gather(*child, axis);
  for (LayoutGroup* g : t.gameObject().GetComponents<LayoutGroup>()) {
    if (g->enabled()) g->CalculateLayoutInput(axis);
  }
}

void Place(Transform& t, int axis) {
  GameObject& go = t.gameObject();
  if (!IsLaidOut(go)) return;
  // Fitters may change this object's own size, so they run before its groups divide that size
  // among the children.
  for (ContentSizeFitter* f : go.GetComponents<ContentSizeFitter>()) {
    if (f->enabled()) f->SetLayout(axis);
  }
  for (AspectRatioFitter* f : go.GetComponents<AspectRatioFitter>()) {
    if (f->enabled()) f->SetLayout(axis);
  }
  for (LayoutGroup* g : go.GetComponents<LayoutGroup>()) {
    if (g->enabled()) g->SetLayout(axis);
  }
  // Children come last, once their parent has given them their size on this axis.
  for (Transform* child : t.children()) Place(*child, axis);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
  for (int axis = 0; axis < 2; ++axis) {
    Gather(root.transform(), axis);
    Place(root.transform(), axis);
  }
}

}  // namespace engine::ui
