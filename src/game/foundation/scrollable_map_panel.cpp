/*
 * Places the map panel and its backgrounds by canvas width on waking, and later glides the panel
 * back to that same stored offset. SnapToDefault starts the glide as a routine, which moves only
 * the horizontal offsets.
 */
#include "game/foundation/scrollable_map_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace game {
namespace {

using engine::Vec2;
namespace ui = engine::ui;

}  // namespace

void ScrollableMapPanel::OnAwake() {
  scrRect_ = GetComponent<ui::ScrollRect>();
  canvas_ = engine::FindObjectOfType<ui::Canvas>();
  float width = canvas_ ? canvas_->rectTransform().size().x : 0;
  defHorizontalOffset = 2.5f * width;
  if (panelRect) {
    // Equal left and right offsets shift the panel without changing the width its anchors give it:
    // a canvas 800 wide puts both at 2000.
    panelRect->SetOffsetMin(Vec2(defHorizontalOffset, panelRect->offsetMin().y));
    panelRect->SetOffsetMax(Vec2(defHorizontalOffset, panelRect->offsetMax().y));
  }
  if (backgrPanelRect) {
    backgrPanelRect->SetOffsetMin(Vec2(-width / 2, backgrPanelRect->offsetMin().y));
    backgrPanelRect->SetOffsetMax(Vec2(-width / 2, backgrPanelRect->offsetMax().y));
  }
  for (const auto& bg : bgs) {
    if (!bg) continue;
    bg->preferredWidth = width;
    bg->minWidth = width;
  }
}

Vec2 ScrollableMapPanel::velocity() const { return scrRect_ ? scrRect_->velocity() : Vec2(0); }

void ScrollableMapPanel::SnapToDefault() {
  ui::Canvas::ForceUpdateCanvases();
  // Two glides at once would both write the offsets and pull against each other.
  StopRoutine(glide_);
  glide_ = StartRoutine(Glide(0.5f));
}

engine::Routine ScrollableMapPanel::Glide(float seconds) {
  if (!panelRect) co_return;
  float fromMin = panelRect->offsetMin().x;
  float fromMax = panelRect->offsetMax().x;
  float elapsed = 0;
  while (elapsed < seconds) {
    co_await engine::NextFrame{};
    // The panel may have been destroyed during the wait.
    if (!panelRect) co_return;
    elapsed += engine::Time::deltaTime();
    // The last step uses exactly 1, so the panel lands on the default even when a frame
    // overshoots.
    float t = elapsed < seconds ? elapsed / seconds : 1.0f;
    // The vertical offset is read again each frame, so other changes to it survive the glide.
    panelRect->SetOffsetMin(Vec2(fromMin + (defHorizontalOffset - fromMin) * t, panelRect->offsetMin().y));
    panelRect->SetOffsetMax(Vec2(fromMax + (defHorizontalOffset - fromMax) * t, panelRect->offsetMax().y));
  }
}

}  // namespace game
