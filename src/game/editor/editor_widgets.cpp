/*
 * Builds scroll views, titles and input fields from the engine's UI parts and hands each back as a
 * raw pointer to a piece already parented in the tree. Each builder only sets up components; Place
 * alone works on a rectangle that exists, so callers make a piece first and then position it. Text
 * that needs translating gets a TextLocalizer holding its key.
 */
#include "game/editor/editor_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/text_localizer.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;

constexpr float kBarWidth = 22;

}  // namespace

// Anchor and pivot are the same point, so `position` is the gap between matching corners: anchor
// (1, 1) with (-62, -176) puts the top right corner 62 left of and 176 below the parent's.
ui::RectTransform& EditorWidgets::Place(ui::RectTransform& rect, Vec2 anchor, Vec2 position) {
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  return rect;
}

ui::ScrollRect* EditorWidgets::GridScrollView(ui::RectTransform& parent, Vec2 size, Vec2 cell, int columns, Vec2 spacing) {
  ui::RectTransform* root = ui::RectTransform::Create("Scroll View", &parent);
  root->SetSizeDelta(size);
  auto* view = root->gameObject().AddComponent<ui::ScrollRect>();
  view->horizontal = false;
  ui::RectTransform* viewport = ui::RectTransform::Create("Viewport", root);
  // Keeps 30 units free at the side: 22 for the bar and a gap of 8.
  viewport->StretchToParent(0, 0, kBarWidth + 8, 0);
  viewport->gameObject().AddComponent<ui::RectMask2D>();
  // A clear face, so that a drag anywhere in the view reaches it.
  viewport->gameObject().AddComponent<ui::Image>()->SetColor(engine::Color(1, 1, 1, 0));
  ui::RectTransform* content = ui::RectTransform::Create("Content", viewport);
  // Anchored and pivoted at the top edge, so the content grows downwards as the fitter raises its
  // height and the first row stays put.
  content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
  content->SetPivot(Vec2(0.5f, 1));
  content->SetSizeDelta(Vec2(0));
  content->SetAnchoredPosition(Vec2(0));
  auto* grid = content->gameObject().AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = cell;
  grid->spacing = spacing;
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = columns;
  grid->childAlignment = ui::TextAnchor::UpperCenter;
  grid->padding = ui::RectOffset{0, 0, 10, 10};
  content->gameObject().AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
  ui::Scrollbar* bar = ui::DefaultControls::CreateScrollbar(*root, true, Vec2(kBarWidth, size.y));
  ui::RectTransform* barRect = ui::RectTransform::Of(bar->gameObject());
  // Stretched along the right edge; the zero height delta makes the bar follow the view's height.
  barRect->SetAnchors(Vec2(1, 0), Vec2(1, 1));
  barRect->SetPivot(Vec2(1, 0.5f));
  barRect->SetSizeDelta(Vec2(kBarWidth, 0));
  barRect->SetAnchoredPosition(Vec2(0));
  view->content = content;
  view->viewport = viewport;
  view->SetVerticalScrollbar(bar);
  return view;
}

ui::InputField* EditorWidgets::Field(ui::RectTransform& parent, const char* key, Vec2 size) {
  ui::InputField* field = ui::DefaultControls::CreateInputField(parent, key, size);
  // Only a placeholder that is a Text can be localized; the field is returned either way.
  if (auto* hint = dynamic_cast<ui::Text*>(field->placeholder.Get())) hint->gameObject().AddComponent<TextLocalizer>()->key = key;
  return field;
}

ui::Text* EditorWidgets::Title(ui::RectTransform& parent, const char* key, Vec2 size, int fontSize) {
  ui::Text* text = ui::DefaultControls::CreateText(parent, key, fontSize, Palette::text);
  text->gameObject().AddComponent<TextLocalizer>()->key = key;
  text->bold = true;
  text->raycastTarget = false;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->resizeTextForBestFit = true;
  // Best fit may shrink long translations to half the size, so 34 goes down to 17.
  text->resizeTextMinSize = fontSize / 2;
  text->resizeTextMaxSize = fontSize;
  text->rectTransform().SetSizeDelta(size);
  return text;
}

}  // namespace game
