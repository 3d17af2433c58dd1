/*
 * Builds ready-made controls as small trees of RectTransforms with graphics on them, then hands
 * the parts to the behaviour that drives them. The sprites are drawn in code on first use and kept
 * by name in the Sprites registry, so later controls share them. Colours that are neither passed
 * in nor fixed here come from the style current at creation. Margins given to StretchToParent run
 * left, bottom, right, top, while image rows count down from the top, so a shadow lies at a
 * positive y.
 */
#include "engine/ui/default_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

// Without a running UI system (no engine), the neutral style.
constexpr ControlStyle kNeutralStyle;

// Draws `src` over `dst` (straight alpha) with its top-left corner at (x, y).
void Over(engine::Image& dst, const engine::Image& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    for (int sx = 0; sx < src.width; ++sx) {
      int dx = x + sx, dy = y + sy;
      // Pixels that land outside `dst` are dropped, so a layer may hang over an edge.
      if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      const std::uint8_t* s = src.Pixel(sx, sy);
      std::uint8_t* d = dst.Pixel(dx, dy);
      float sa = s[3] / 255.0f, da = d[3] / 255.0f;
      // Colours are not premultiplied: each is weighted by its share of the alpha, and the sum is
      // divided by the resulting alpha. White at alpha 128 over opaque black gives oa = 1 and a
      // channel of 128.
      float oa = sa + da * (1 - sa);
      for (int c = 0; c < 3; ++c) {
        // Where both layers are clear, oa is 0 and the division is skipped.
        float v = oa > 0 ? (s[c] * sa + d[c] * da * (1 - sa)) / oa : 0;
        d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
      }
      d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
  }
}

// Returns the sprite already registered under `name`, dropping `image`, or registers a new one.
// Arguments are built before this check runs, so the sprite functions look the name up themselves
// first to avoid drawing for nothing.
std::shared_ptr<Sprite> Make(const std::string& name, engine::Image image, Vec4 border) {
  if (auto existing = Sprites::Find(name)) return existing;
  auto sprite = Sprite::Create(Texture::FromImage(std::move(image)), {}, Vec2(0.5f), 100, border);
  Sprites::Register(name, sprite);
  return sprite;
}

// A rounded face with an outline, a glossy band on its upper edge and a soft
// shadow below; grey enough that the tint shows and the band stays lighter.
engine::Image RaisedShape(int width, int height, float radius, int shadow, float outline) {
  // The extra rows at the bottom hold the part of the shadow that shows below the face.
  engine::Image out(width, height + shadow);
  Over(out, Shapes::RoundedRectangle(width, height, radius, Color(0, 0, 0, 0.22f)), 0, shadow);
  Over(out, Shapes::RoundedRectangle(width, height, radius, Color(0.9f, 0.9f, 0.9f), outline, Color(0.58f, 0.58f, 0.6f)),
       0, 0);
  // Keeps the band clear of the outline: with an outline of 4 the inset is 7, so a 96 px wide face
  // gets a band 82 px wide.
  int inset = static_cast<int>(outline) + 3;
  Over(out, Shapes::RoundedRectangle(width - 2 * inset, static_cast<int>(radius), radius * 0.6f, Color(1, 1, 1, 0.85f)),
       inset, inset);
  return out;
}

// A tick of two thick strokes.
engine::Image CheckMark(int size) {
  engine::Image out(size, size);
  Vec2 a(0.2f * size, 0.52f * size), b(0.42f * size, 0.74f * size), c(0.8f * size, 0.28f * size);  // rows from the top
  float half = 0.09f * size;
  auto distance = [](Vec2 p, Vec2 s0, Vec2 s1) {
    Vec2 d = s1 - s0;
    // Projects the point on the stroke and clamps it to the ends, which rounds them off. The ends
    // must differ, or this divides by zero.
    float t = std::clamp(glm::dot(p - s0, d) / glm::dot(d, d), 0.0f, 1.0f);
    return glm::length(p - (s0 + d * t));
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vec2 p(x + 0.5f, y + 0.5f);
      float d = std::min(distance(p, a, b), distance(p, b, c));
      // Fades the edge over one pixel: at size 64 `half` is 5.76, so alpha is 1 up to a distance
      // of 5.26, one half at 5.76 and 0 from 6.26.
      float alpha = std::clamp(half - d + 0.5f, 0.0f, 1.0f);
      std::uint8_t* px = out.Pixel(x, y);
      // Clear pixels are white too, so filtering blends no dark fringe into the edge.
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  return out;
}

// `size` is stored as a size delta, so it is the real size only while the anchors coincide.
// Callers that stretch the child afterwards pass zero.
RectTransform* Child(const std::string& name, RectTransform& parent, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, &parent);
  rt->SetSizeDelta(size);
  return rt;
}

// Slicing is the default because the frames have borders that keep their corners in shape;
// pictures without borders ask for Simple. `sprite` may be null.
Image* AddImage(RectTransform& rt, std::shared_ptr<Sprite> sprite, Color color, Image::Type type = Image::Type::Sliced) {
  auto* image = rt.gameObject().AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  image->type = type;
  image->SetColor(color);
  return image;
}

// CreateText gives its label a fixed size and centres it, so the stretch and the alignment must
// come after it. Callers may stretch again with margins of their own.
Text* AddLabel(RectTransform& parent, const std::string& text, int size, Color color, TextAnchor alignment) {
  Text* label = DefaultControls::CreateText(parent, text, size, color);
  label->rectTransform().StretchToParent();
  label->alignment = alignment;
  return label;
}

}  // namespace

const ControlStyle& DefaultControls::Style() {
  const UiSystem* ui = UiSystem::Find();
  return ui ? ui->controlStyle() : kNeutralStyle;
}

// Without a running UI system the style is dropped, so a game must call this after the engine is
// up and before it builds its controls.
void DefaultControls::SetStyle(const ControlStyle& style) {
  if (UiSystem* ui = UiSystem::Find()) ui->SetControlStyle(style);
}

std::shared_ptr<Sprite> DefaultControls::ButtonSprite() {
  // The image is 96 by 106 with the shadow. The borders take 36 + 36 across and 46 + 36 down,
  // which leaves a 24 px square in the middle to stretch, and the 30 px corner radius fits inside
  // them.
  if (auto s = Sprites::Find("ui/button")) return s;
  // 10 px of shadow under a 96 px face; the bottom border holds the shadow.
  return Make("ui/button", RaisedShape(96, 96, 30, 10, 4), Vec4(36, 46, 36, 36));
}

std::shared_ptr<Sprite> DefaultControls::PanelSprite() {
  if (auto s = Sprites::Find("ui/panel")) return s;
  // The face is 128 px high and the last 12 rows are for the shadow, so the bottom border is 12
  // larger than the others (56 against 44).
  engine::Image out(128, 140);
  Over(out, Shapes::RoundedRectangle(128, 128, 36, Color(0, 0, 0, 0.2f)), 0, 12);
  Over(out, Shapes::RoundedRectangle(128, 128, 36, Color(), 5, Color(0.74f, 0.7f, 0.66f)), 0, 0);
  return Make("ui/panel", std::move(out), Vec4(44, 56, 44, 44));
}

std::shared_ptr<Sprite> DefaultControls::FieldSprite() {
  if (auto s = Sprites::Find("ui/field")) return s;
  // The border of 24 on each side contains the 20 px corners and leaves 16 px to stretch.
  return Make("ui/field", Shapes::RoundedRectangle(64, 64, 20, Color(), 3, Color(0.66f, 0.64f, 0.68f)), Vec4(24));
}

std::shared_ptr<Sprite> DefaultControls::KnobSprite() {
  if (auto s = Sprites::Find("ui/knob")) return s;
  engine::Image out(72, 78);
  Over(out, Shapes::Circle(72, Color(0, 0, 0, 0.22f)), 0, 6);
  Over(out, Shapes::Circle(72, Color(0.55f, 0.55f, 0.6f)), 0, 0);
  // A 64 px disc at offset 4 on the 72 px one leaves a 4 px rim all round.
  Over(out, Shapes::Circle(64, Color(1.0f, 0.992f, 0.96f)), 4, 4);
  return Make("ui/knob", std::move(out), Vec4(0));
}

std::shared_ptr<Sprite> DefaultControls::CheckSprite() {
  if (auto s = Sprites::Find("ui/check")) return s;
  return Make("ui/check", CheckMark(64), Vec4(0));
}

std::shared_ptr<Sprite> DefaultControls::ArrowSprite() {
  if (auto s = Sprites::Find("ui/arrow")) return s;
  engine::Image tri = Shapes::Triangle(48, 32);
  // Point down: flip the rows.
  tri.FlipVertically();
  return Make("ui/arrow", std::move(tri), Vec4(0));
}

Canvas* DefaultControls::CreateCanvas(const std::string& name, int sortingOrder, float matchWidthOrHeight) {
  RectTransform* rt = RectTransform::Create(name);
  auto* canvas = rt->gameObject().AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  // `Canvas::UpdateRootRect` looks for the scaler on the canvas's own object, so it has to sit
  // here and not on a child.
  auto* scaler = rt->gameObject().AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = matchWidthOrHeight;
  rt->gameObject().AddComponent<GraphicRaycaster>();
  return canvas;
}

Image* DefaultControls::CreatePanel(RectTransform& parent, Vec2 size, std::optional<Color> color) {
  return AddImage(*Child("Panel", parent, size), PanelSprite(), color.value_or(Style().panel));
}

Text* DefaultControls::CreateText(RectTransform& parent, const std::string& text, int fontSize,
                                  std::optional<Color> color) {
  // The height leaves half a font size to spare: size 40 gives a box 60 high. The width is only a
  // starting value for callers to change.
  RectTransform* rt = Child("Text", parent, Vec2(400, fontSize * 1.5f));
  auto* label = rt->gameObject().AddComponent<Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->SetColor(color.value_or(Style().text));
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

Image* DefaultControls::CreateImage(RectTransform& parent, Vec2 size) {
  // Starts without a sprite; the caller sets one on the returned image.
  return AddImage(*Child("Image", parent, size), nullptr, Color(), Image::Type::Simple);
}

RawImage* DefaultControls::CreateRawImage(RectTransform& parent, Vec2 size) {
  return Child("RawImage", parent, size)->gameObject().AddComponent<RawImage>();
}

Button* DefaultControls::CreateButton(RectTransform& parent, const std::string& label, std::optional<Color> color,
                                      Vec2 size) {
  const ControlStyle& style = Style();
  RectTransform* rt = Child("Button", parent, size);
  Image* face = AddImage(*rt, ButtonSprite(), color.value_or(style.primary));
  auto* button = rt->gameObject().AddComponent<Button>();
  button->targetGraphic = face;
  Text* text = AddLabel(*rt, label, 44, style.lightText, TextAnchor::MiddleCenter);
  text->bold = true;
  // Long labels shrink to fit rather than wrap.
  text->wrap = false;
  // The label may go down to size 20 and never above the 44 it was created with.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 20;
  text->resizeTextMaxSize = 44;
  // The label sits on the face, above the shadow.
  text->rectTransform().StretchToParent(16, 14, 16, 4);
  return button;
}

Toggle* DefaultControls::CreateToggle(RectTransform& parent, const std::string& label, Vec2 size) {
  const ControlStyle& style = Style();
  RectTransform* rt = Child("Toggle", parent, size);
  auto* toggle = rt->gameObject().AddComponent<Toggle>();
  // The box is a square as high as the control. At a height of 60 the tick is 48 across and the
  // label starts at 80, 20 past the box.
  float box = size.y;
  RectTransform* background = Child("Background", *rt, Vec2(box));
  // Anchors and pivot both lie at the middle of the left edge, so the box stays there whatever the
  // control's width.
  background->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  background->SetPivot(Vec2(0, 0.5f));
  background->SetAnchoredPosition(Vec2(0));
  toggle->targetGraphic = AddImage(*background, FieldSprite(), style.field);
  RectTransform* check = Child("Checkmark", *background, Vec2(box * 0.8f));
  toggle->graphic = AddImage(*check, CheckSprite(), style.positive, Image::Type::Simple);
  Text* text = AddLabel(*rt, label, 40, style.text, TextAnchor::MiddleLeft);
  text->rectTransform().StretchToParent(box + 20, 0, 0, 0);
  return toggle;
}

Slider* DefaultControls::CreateSlider(RectTransform& parent, Vec2 size) {
  const ControlStyle& style = Style();
  RectTransform* rt = Child("Slider", parent, size);
  auto* slider = rt->gameObject().AddComponent<Slider>();
  RectTransform* track = Child("Background", *rt, Vec2(0));
  // A quarter of the height is cut off above and below, so a slider 40 high has a bar of 20. The
  // fill area below must use the same margins, or the fill would not lie on the track.
  track->StretchToParent(0, size.y * 0.25f, 0, size.y * 0.25f);
  AddImage(*track, Sprites::Get("shapes/rounded"), style.track);
  RectTransform* fillArea = Child("Fill Area", *rt, Vec2(0));
  fillArea->StretchToParent(0, size.y * 0.25f, 0, size.y * 0.25f);
  RectTransform* fill = Child("Fill", *fillArea, Vec2(0));
  // With a zero delta the fill is exactly as large as the span of its anchors.
  fill->SetSizeDelta(Vec2(0));
  AddImage(*fill, Sprites::Get("shapes/rounded"), style.positive);
  RectTransform* handleArea = Child("Handle Slide Area", *rt, Vec2(0));
  // Shortens the handle's range by half the control's height at either end, so the knob does not
  // run far past the track.
  handleArea->StretchToParent(size.y * 0.5f, 0, size.y * 0.5f, 0);
  RectTransform* handle = Child("Handle", *handleArea, Vec2(size.y * 1.3f, 0));
  // The delta adds to whatever span the anchors have. Across an area 40 high, 40 + 12 gives 52,
  // the same as the width of 1.3 * 40.
  handle->SetSizeDelta(Vec2(size.y * 1.3f, size.y * 0.3f));
  Image* knob = AddImage(*handle, KnobSprite(), Color(), Image::Type::Simple);
  // The knob sprite is 72 by 78 because of its shadow, so a square handle would squash it.
  knob->preserveAspect = true;
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->targetGraphic = knob;
  slider->SetValue(0);
  return slider;
}

Scrollbar* DefaultControls::CreateScrollbar(RectTransform& parent, bool vertical, Vec2 size) {
  const ControlStyle& style = Style();
  // `size` is thickness by length as for a vertical bar, and a horizontal one swaps them: (24,
  // 300) becomes 300 wide and 24 high.
  RectTransform* rt = Child("Scrollbar", parent, vertical ? size : Vec2(size.y, size.x));
  AddImage(*rt, Sprites::Get("shapes/rounded"), style.track.WithAlpha(0.8f));
  auto* bar = rt->gameObject().AddComponent<Scrollbar>();
  bar->direction = vertical ? Scrollbar::Direction::BottomToTop : Scrollbar::Direction::LeftToRight;
  RectTransform* area = Child("Sliding Area", *rt, Vec2(0));
  // The margin of 3 lets the track show as a rim around the handle.
  area->StretchToParent(3, 3, 3, 3);
  RectTransform* handle = Child("Handle", *area, Vec2(0));
  handle->SetSizeDelta(Vec2(0));
  bar->targetGraphic = AddImage(*handle, Sprites::Get("shapes/rounded"), style.primary);
  bar->handleRect = handle;
  bar->SetSize(0.3f);
  return bar;
}

ScrollRect* DefaultControls::CreateScrollView(RectTransform& parent, Vec2 size) {
  RectTransform* rt = Child("Scroll View", parent, size);
  auto* view = rt->gameObject().AddComponent<ScrollRect>();
  view->horizontal = false;
  float barWidth = 24;
  RectTransform* viewport = Child("Viewport", *rt, Vec2(0));
  // Keeps 32 units free on the right: 24 for the scrollbar and a gap of 8.
  viewport->StretchToParent(0, 0, barWidth + 8, 0);
  viewport->gameObject().AddComponent<RectMask2D>();
  // A clear graphic so that drags anywhere in the view reach it.
  AddImage(*viewport, nullptr, Color(1, 1, 1, 0), Image::Type::Simple);
  RectTransform* content = Child("Content", *viewport, Vec2(0));
  // The content spans the viewport's width and hangs from its top edge. With the pivot at the top
  // as well, added rows make it grow downward while the first row stays in place.
  content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
  content->SetPivot(Vec2(0.5f, 1));
  content->SetSizeDelta(Vec2(0, 0));
  content->SetAnchoredPosition(Vec2(0));
  auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
  layout->spacing = 8;
  // Spare height is not shared out among the rows.
  layout->childForceExpandHeight = false;
  layout->padding = RectOffset{0, 0, 4, 4};
  // The fitter takes the height from the layout group beside it. The horizontal fit stays
  // unconstrained, so the width remains the viewport's.
  content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Scrollbar* bar = CreateScrollbar(*rt, true, Vec2(barWidth, size.y));
  RectTransform* barRect = bar->gameObject().GetComponent<RectTransform>();
  // CreateScrollbar made a bar of fixed length, so it is pinned here to the right edge over the
  // full height. The delta's y must then become 0: a leftover 400 on a view 400 high would make
  // the bar 800 long.
  barRect->SetAnchors(Vec2(1, 0), Vec2(1, 1));
  barRect->SetPivot(Vec2(1, 0.5f));
  barRect->SetSizeDelta(Vec2(barWidth, 0));
  barRect->SetAnchoredPosition(Vec2(0));
  view->content = content;
  view->viewport = viewport;
  view->SetVerticalScrollbar(bar);
  return view;
}

InputField* DefaultControls::CreateInputField(RectTransform& parent, const std::string& placeholder, Vec2 size) {
  const ControlStyle& style = Style();
  RectTransform* rt = Child("InputField", parent, size);
  Image* frame = AddImage(*rt, FieldSprite(), style.field);
  auto* field = rt->gameObject().AddComponent<InputField>();
  field->targetGraphic = frame;
  Text* hint = AddLabel(*rt, placeholder, 40, style.text.WithAlpha(0.45f), TextAnchor::MiddleLeft);
  // The same margins as the text below, so typed text starts where the hint did.
  hint->rectTransform().StretchToParent(28, 8, 28, 8);
  hint->italic = true;
  // CreateText names its objects "Text", so the hint is renamed to tell it from the typed text
  // beside it.
  hint->gameObject().SetName("Placeholder");
  Text* text = AddLabel(*rt, "", 40, style.text, TextAnchor::MiddleLeft);
  text->rectTransform().StretchToParent(28, 8, 28, 8);
  text->wrap = false;
  field->textComponent = text;
  field->placeholder = hint;
  return field;
}

Dropdown* DefaultControls::CreateDropdown(RectTransform& parent, const std::vector<std::string>& options, Vec2 size) {
  const ControlStyle& style = Style();
  RectTransform* rt = Child("Dropdown", parent, size);
  // The raised button shape in the field colour, so the margins below must allow for its shadow as
  // a button's do.
  Image* frame = AddImage(*rt, ButtonSprite(), style.field);
  auto* dropdown = rt->gameObject().AddComponent<Dropdown>();
  dropdown->targetGraphic = frame;
  Text* caption = AddLabel(*rt, "", 40, style.text, TextAnchor::MiddleLeft);
  // The 80 on the right keeps the caption clear of the arrow, and the bottom margin is 10 larger
  // than the top for the shadow.
  caption->rectTransform().StretchToParent(30, 14, 80, 4);
  caption->gameObject().SetName("Label");
  RectTransform* arrow = Child("Arrow", *rt, Vec2(36, 24));
  arrow->SetAnchors(Vec2(1, 0.5f), Vec2(1, 0.5f));
  // Raised by 4 because the face's middle lies above the middle of the rectangle, which includes
  // the shadow.
  arrow->SetAnchoredPosition(Vec2(-42, 4));
  AddImage(*arrow, ArrowSprite(), style.text, Image::Type::Simple);
  dropdown->captionText = caption;
  dropdown->AddOptions(options);
  return dropdown;
}

}  // namespace engine::ui
