#include "game/editor/editor_screen_layout.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;

constexpr float kAny = std::numeric_limits<float>::max();
// Where the editor's bottom row starts and what it keeps clear of.
constexpr float kToolsLeft = 24;
constexpr float kPaletteRight = 62;
constexpr float kSettingsBottom = 60;
constexpr float kZoomRight = 70;
constexpr float kScrollBottom = 16;
constexpr float kScrollHeight = 30;
constexpr float kScrollRight = 90;
constexpr float kNameLeft = 196;
constexpr float kNameTop = -38;
constexpr float kNameWidth = 300;
constexpr float kPortraitNameWidth = 560;
// Below this a group would be too small to press; it overflows instead.
constexpr float kSmallest = 0.5f;

// The even scale at which `rect` fits `room`, never above its design size.
float Fit(const ui::RectTransform& rect, Vec2 room) {
  const Vec2 design = rect.sizeDelta();
  if (design.x <= 0 || design.y <= 0) return 1;
  return std::clamp(std::min(room.x / design.x, room.y / design.y), kSmallest, 1.0f);
}

void Put(ui::RectTransform* rect, Vec2 anchor, Vec2 position, float scale = 1) {
  if (!rect) return;
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(position);
  rect->transform().SetLocalScale({scale, scale, 1});
}

// A bar along the bottom edge between two margins.
void AlongTheBottom(ui::RectTransform* rect, float left, float right) {
  if (!rect) return;
  rect->SetAnchors(Vec2(0, 0), Vec2(1, 0));
  rect->SetPivot(Vec2(0.5f, 0));
  rect->SetOffsetMin(Vec2(left, kScrollBottom));
  rect->SetOffsetMax(Vec2(-right, kScrollBottom + kScrollHeight));
}

float HeightOf(const ui::RectTransform* rect) { return rect ? rect->sizeDelta().y : 0; }

// A row that closes up towards `alignment` when some of its buttons hide.
void Align(ui::RectTransform* rect, ui::TextAnchor alignment) {
  if (auto* row = rect ? rect->gameObject().GetComponent<ui::HorizontalLayoutGroup>() : nullptr) {
    row->childAlignment = alignment;
  }
}

}  // namespace

void EditorScreenLayout::Start() { Update(); }

void EditorScreenLayout::Update() {
  const ui::RectTransform* screen = ui::RectTransform::Of(gameObject());
  if (!screen) return;
  const Vec2 size = screen->size();
  if (size.x <= 0 || size.y <= 0 || size == arranged_) return;
  Arrange(size);
}

void EditorScreenLayout::Arrange(Vec2 screen) {
  arranged_ = screen;
  const float w = screen.x;
  const float h = screen.y;
  ui::RectTransform* name = levelName.Get();
  ui::RectTransform* row = actions.Get();
  ui::RectTransform* bar = tools.Get();
  ui::RectTransform* items = palette.Get();
  ui::RectTransform* picked = selection.Get();
  ui::RectTransform* level = settings.Get();
  ui::RectTransform* lens = zoom.Get();
  ui::RectTransform* note = hint.Get();
  const float zoomWidth = lens ? lens->sizeDelta().x : 0;
  const float toolsWidth = bar ? bar->sizeDelta().x : 0;
  const bool portrait = h > w;

  float below = kRowTop - kRowHeight - kRowGap;
  if (!portrait) {
    // One line: the back button, the name, then the actions to the right edge.
    if (name) name->SetSizeDelta(Vec2(kNameWidth, name->sizeDelta().y));
    const float room = w - (kNameLeft + kNameWidth) - 2 * kMargin;
    Put(name, Vec2(0, 1), Vec2(kNameLeft, kNameTop));
    Put(row, Vec2(1, 1), Vec2(-kMargin, kRowTop), row ? Fit(*row, Vec2(room, kAny)) : 1);
    Align(row, ui::TextAnchor::MiddleRight);
    Put(bar, Vec2(0, 1), Vec2(kToolsLeft, below), bar ? Fit(*bar, Vec2(kAny, h + below - kScrollBottom)) : 1);
    // The palette stops above the zoom, which shares the right edge.
    const float paletteRoom = h + below - (kSettingsBottom + HeightOf(lens)) - kMargin / 2;
    Put(items, Vec2(1, 1), Vec2(-kPaletteRight, below), items ? Fit(*items, Vec2(kAny, paletteRoom)) : 1);
    Put(picked, Vec2(0.5f, 1), Vec2(100, below), picked ? Fit(*picked, Vec2(w - 400, kAny)) : 1);
    const float settingsLeft = kToolsLeft + toolsWidth + kMargin;
    const float settingsRoom = w - settingsLeft - (kZoomRight + zoomWidth) - kMargin;
    Put(level, Vec2(0, 0), Vec2(settingsLeft, kSettingsBottom),
        level ? Fit(*level, Vec2(settingsRoom, kAny)) : 1);
    Put(lens, Vec2(1, 0), Vec2(-kZoomRight, kSettingsBottom));
    AlongTheBottom(across.Get(), settingsLeft, kScrollRight);
    Put(note, Vec2(0.5f, 0), Vec2(0, 270), note ? Fit(*note, Vec2(w - 2 * kMargin, kAny)) : 1);
  } else {
    // Two lines at the top: the back button and the name, then the actions
    // across the whole width; the level's settings and the zoom at the foot.
    if (name) name->SetSizeDelta(Vec2(std::min(kPortraitNameWidth, w - kNameLeft - kMargin), name->sizeDelta().y));
    Put(name, Vec2(0, 1), Vec2(kNameLeft, kNameTop));
    const float rowScale = row ? Fit(*row, Vec2(w - 2 * kMargin, kAny)) : 1;
    Put(row, Vec2(0.5f, 1), Vec2(0, kRowTop - kRowHeight - kRowGap), rowScale);
    Align(row, ui::TextAnchor::MiddleCenter);
    below = kRowTop - 2 * (kRowHeight + kRowGap) + kRowHeight * (1 - rowScale);
    const float settingsScale = level ? Fit(*level, Vec2(w - 2 * kMargin, kAny)) : 1;
    Put(level, Vec2(0.5f, 0), Vec2(0, kSettingsBottom + kMargin / 2), settingsScale);
    const float zoomBottom = kSettingsBottom + kMargin / 2 + HeightOf(level) * settingsScale + kMargin;
    Put(lens, Vec2(1, 0), Vec2(-kZoomRight, zoomBottom));
    const float footTop = zoomBottom + HeightOf(lens) + kMargin;
    Put(bar, Vec2(0, 1), Vec2(kToolsLeft, below), bar ? Fit(*bar, Vec2(kAny, h + below - footTop)) : 1);
    Put(items, Vec2(1, 1), Vec2(-kPaletteRight, below), items ? Fit(*items, Vec2(kAny, h + below - footTop)) : 1);
    const float selectionRoom = w - (kToolsLeft + toolsWidth + kMargin) - kMargin;
    Put(picked, Vec2(1, 1), Vec2(-kMargin, below), picked ? Fit(*picked, Vec2(selectionRoom, kAny)) : 1);
    AlongTheBottom(across.Get(), kMargin, kScrollRight);
    Put(note, Vec2(0.5f, 0), Vec2(0, footTop), note ? Fit(*note, Vec2(w - 2 * kMargin, kAny)) : 1);
  }
  for (const auto& window : windows) {
    if (ui::RectTransform* rect = window.Get()) {
      const float scale = Fit(*rect, screen - Vec2(2 * kMargin));
      rect->transform().SetLocalScale({scale, scale, 1});
    }
  }
}

}  // namespace game
