/*
 * Draws a value within a range as a fill, with optional text and markers. The setters store their
 * input and go through Validate, which clamps the fields and then redraws through UpdateProgress.
 * `maxValue` is the length of the range and not its top, while `currenValue` is absolute. Markers
 * are separate: they are placed when created and are not moved by a redraw.
 */
#include "game/foundation/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/widget_sprites.h"

namespace game {
namespace {

using engine::Vec2;
namespace ui = engine::ui;

// Whole number with thousands separators: 1234567.4 -> "1,234,567".
std::string Grouped(float value) {
  // Rounds to the nearest whole number, halves away from zero. The sign is put back at the end, so
  // -123 can't become "-,123".
  long long whole = std::llround(value);
  std::string digits = std::to_string(std::llabs(whole));
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of 3: for 1234567, before the 2 (6 left)
    // and before the 5 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return whole < 0 ? "-" + out : out;
}

}  // namespace

ProgressBar* ProgressBar::Build(ui::RectTransform& parent, Vec2 size, engine::Color fillColor,
                                ValueDisplayType displayType) {
  using P = Palette;
  ui::RectTransform& bar = *ui::RectTransform::Create("ProgressBar", &parent);
  bar.SetSizeDelta(size);
  auto* frame = bar.gameObject().AddComponent<ui::Image>();
  WidgetSprites::MakePill(*frame, true);
  frame->SetColor(P::track);

  ui::RectTransform* fill = ui::RectTransform::Create("Fill", &bar);
  // A bar 50 high gets a border of 4; one 20 high would get 1.6 and is raised to 3.
  float border = std::max(3.0f, size.y * 0.08f);
  fill->SetSizeWithCurrentAnchors(1, size.y - 2 * border);
  auto* fillImage = fill->gameObject().AddComponent<ui::Image>();
  WidgetSprites::MakePill(*fillImage, false);
  fillImage->SetColor(fillColor);
  fillImage->raycastTarget = false;
  // The fill's upper half catches the light.
  ui::RectTransform* gloss = ui::RectTransform::Create("Gloss", fill);
  // Anchored to the fill and not to the bar, the gloss shrinks and grows with it.
  gloss->SetAnchors(Vec2(0, 0.55f), Vec2(1, 1));
  gloss->SetOffsetMin(Vec2(0));
  gloss->SetOffsetMax(Vec2(0, -size.y * 0.06f));
  auto* glossImage = gloss->gameObject().AddComponent<ui::Image>();
  WidgetSprites::MakePill(*glossImage, false);
  glossImage->SetColor(engine::Color(1, 1, 1, 0.3f));
  glossImage->raycastTarget = false;

  ui::Text* text = ui::DefaultControls::CreateText(bar, "", static_cast<int>(size.y * 0.55f), P::text);
  text->gameObject().SetName("Value");
  text->bold = true;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->rectTransform().StretchToParent();

  // The component sits on the bar's own object, whose rectangle gives UpdateProgress the full
  // size.
  auto* progress = frame->gameObject().AddComponent<ProgressBar>();
  progress->progressTransform = fill;
  progress->borderOffset = Vec2(border);
  progress->ValueDisplay = &text->gameObject();
  progress->progressText = text;
  progress->simpleValue = true;
  progress->displayType = displayType;
  // The type was written straight to the field, so the text's visibility has to be set here.
  text->gameObject().SetActive(displayType != ValueDisplayType::None);
  // Comes last because it redraws at once and needs the fill, border, text and display type in
  // place.
  progress->SetRange(0, 100, 0);
  return progress;
}

void ProgressBar::SetCurrentValue(float value) {
  currenValue = value;
  Validate();
}

void ProgressBar::SetMaxValue(float span) {
  maxValue = span;
  Validate();
}

// The span stays, so the whole range moves: with a span of 100, a new low end of 50 gives 50..150,
// and a current value of 20 is raised to 50.
void ProgressBar::SetMinValue(float value) {
  minValue = value;
  Validate();
}

// Separate setters would clamp against half-changed ranges: going from 0..100 to 200..300 with
// 250, setting the value first would cut it to 100.
void ProgressBar::SetRange(float min, float span, float current) {
  minValue = min;
  maxValue = span;
  currenValue = current;
  Validate();
}

float ProgressBar::Ratio() const { return Fraction(); }

void ProgressBar::Validate() {
  // The span is fixed before the clamp below, which needs its upper bound not to lie under the
  // lower one.
  maxValue = std::max(0.0f, maxValue);
  currenValue = std::clamp(currenValue, minValue, minValue + maxValue);
  borderOffset = glm::max(borderOffset, Vec2(0));
  UpdateProgress();
}

// An empty range gives 0 instead of dividing by zero.
float ProgressBar::Fraction() const { return maxValue > 0 ? CurrentValue() / maxValue : 0; }

void ProgressBar::UpdateProgress() {
  float fraction = Fraction();
  if (ui::RectTransform* fill = progressTransform.Get()) {
    Vec2 size = ui::RectTransform::Of(gameObject())->size();
    bool horizontal = direction == ProgressBarDirection::Horizontal;
    fill->SetAnchors(Vec2(0), Vec2(1));
    // The pivot first: changing it moves the rectangle.
    fill->SetPivot(horizontal ? Vec2(0, 0.5f) : Vec2(0.5f, 0));
    fill->SetOffsetMin(borderOffset);
    if (horizontal) {
      float inner = size.x - 2 * borderOffset.x;
      // The right edge is pulled in by the border plus the unfilled part. A bar 200 wide with a
      // border of 5 has 190 inside; at 0.25 the offset is -147.5, so the fill runs from 5 to 52.5.
      fill->SetOffsetMax(Vec2(-(borderOffset.x + (inner - fraction * inner)), -borderOffset.y));
    } else {
      float inner = size.y - 2 * borderOffset.y;
      fill->SetOffsetMax(Vec2(-borderOffset.x, -(borderOffset.y + (inner - fraction * inner))));
    }
  }
  // With type None the text keeps its last content.
  if (ui::Text* text = progressText.Get(); text && displayType != ValueDisplayType::None) {
    text->SetText(ValueString(fraction));
  }
}

std::string ProgressBar::ValueString(float fraction) const {
  if (displayType == ValueDisplayType::Percent) {
    // The cast cuts off the fraction, so 0.759 shows as "75", or "75/100" when `simpleValue` is
    // off.
    std::string percent = std::to_string(static_cast<int>(fraction * 100));
    return simpleValue ? percent : percent + "/100";
  }
  if (!simpleValue) return Grouped(currenValue) + "/" + Grouped(maxValue);
  if (currenValue == 0 && !minValueString.empty()) return minValueString;
  if (currenValue == maxValue && !maxValueString.empty()) return maxValueString;
  return Grouped(currenValue);
}

// The container is made on the first call and reused later, when only its children are replaced.
void ProgressBar::CreateMarkers(const std::vector<float>& values) {
  if (!markersTransform) {
    ui::RectTransform* container = ui::RectTransform::Create("Markers", ui::RectTransform::Of(gameObject()));
    container->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    // A point, so that a marker's anchored position is its place on the bar.
    container->SetSizeDelta(Vec2(0));
    container->SetAnchoredPosition(Vec2(0));
    markersTransform = container;
  } else {
    DestroyMarkers();
  }
  // Awake passes `markers` itself as `values`, which makes this a self-assignment that leaves the
  // list as it is.
  markers = values;
  // Without a builder the fractions are still stored, so a later call can pass them again once one
  // is set.
  if (!progressMarker) return;
  Vec2 size = ui::RectTransform::Of(gameObject())->size();
  bool horizontal = direction == ProgressBarDirection::Horizontal;
  float inner = horizontal ? size.x - 2 * borderOffset.x : size.y - 2 * borderOffset.y;
  float border = horizontal ? borderOffset.x : borderOffset.y;
  for (float v : markers) {
    // Fractions are not clamped. On a horizontal bar 200 wide with a border of 5, 0.5 gives 190 *
    // 0.5 + 5 = 100, the middle.
    float along = inner * v + border;
    Vec2 place = horizontal ? Vec2(along + markerOffset.x, markerOffset.y) : Vec2(markerOffset.x, along + markerOffset.y);
    engine::GameObject* marker = progressMarker(*markersTransform);
    if (!marker) continue;
    // A marker without a UI rectangle is placed by its plain local position instead.
    if (ui::RectTransform* rt = ui::RectTransform::Of(*marker)) {
      rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
      rt->SetAnchoredPosition(place);
    } else {
      marker->transform().SetLocalPosition(engine::Vec3(place, 0));
    }
    marker->SetActive(true);
  }
}

void ProgressBar::DestroyMarkers() {
  if (!markersTransform) return;
  const auto& children = markersTransform->transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(&(*it)->gameObject());
}

void ProgressBar::SetDisplayType(ValueDisplayType newType) {
  if (newType == displayType) return;
  displayType = newType;
  if (ValueDisplay) ValueDisplay->SetActive(displayType != ValueDisplayType::None);
}

Vec2 ProgressBar::GetWorldPosition(float ratio) const {
  ratio = std::clamp(ratio, 0.0f, 1.0f);
  Vec2 size = ui::RectTransform::Of(gameObject())->size();
  engine::Vec3 local = direction == ProgressBarDirection::Horizontal
                           ? engine::Vec3(borderOffset.x + ratio * (size.x - 2 * borderOffset.x), 0, 0)
                           : engine::Vec3(0, borderOffset.y + ratio * (size.y - 2 * borderOffset.y), 0);
  return Vec2(gameObject().transform().TransformPoint(local));
}

void ProgressBar::Awake() {
  // Builds the markers listed before waking; any made by an earlier call are replaced, not
  // doubled.
  CreateMarkers(markers);
  if (ValueDisplay) ValueDisplay->SetActive(displayType != ValueDisplayType::None);
}

}  // namespace game
