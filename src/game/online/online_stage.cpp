/*
 * Keeps a stage's size and the places of its registered blocks matched to the window's
 * orientation. PlaceUpright records two centre-anchored places for a block, and Apply, run at
 * start and on each update, picks one of them by comparing the parent's height with its width.
 */
#include "game/online/online_stage.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

using engine::Vec2;
using engine::ui::RectTransform;

void OnlineStage::PlaceUpright(RectTransform& block, Vec2 portrait) {
  // The landscape place, from the block's own anchors on the landscape stage.
  const Vec2 anchor = block.anchorMin();
  // An anchor is a fraction of the stage, so landscapeSize must be set before this call. On a
  // 1920x1080 stage, anchor (0.5, 1) with position (0, -100) becomes (0, 440).
  const Vec2 landscape = block.anchoredPosition() + (anchor - Vec2(0.5f)) * landscapeSize;
  block.SetAnchors(Vec2(0.5f), Vec2(0.5f));
  block.SetAnchoredPosition(upright_ ? portrait : landscape);
  blocks.push_back({&block, landscape, portrait});
}

void OnlineStage::Apply() {
  auto* stage = RectTransform::Of(gameObject());
  RectTransform* room = stage ? stage->parentRect() : nullptr;
  if (!room) return;
  const Vec2 space = room->size();
  // A square room counts as landscape.
  upright_ = space.y > space.x;
  const Vec2 size = upright_ ? portraitSize : landscapeSize;
  if (stage->sizeDelta() != size) stage->SetSizeDelta(size);
  for (const Block& block : blocks) {
    if (!block.rect) continue;
    const Vec2 at = upright_ ? block.portrait : block.landscape;
    if (block.rect->anchoredPosition() != at) block.rect->SetAnchoredPosition(at);
  }
}

}  // namespace game
