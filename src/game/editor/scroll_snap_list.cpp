/*
 * Lays pages side by side in a masked viewport and moves the strip so that one page fills it.
 * Arrows and long swipes end in GoToScreen, which changes page_ and raises the event; Update then
 * eases the strip there over the following frames. SetPage changes page_ too, but moves the strip
 * at once and raises nothing. During a drag the pointer handlers move the strip and Update leaves
 * it alone. The component sits on the viewport, so a page is as wide as the viewport, without the
 * arrows.
 */
#include "game/editor/scroll_snap_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;

constexpr float kArrowWidth = 76;
// Each frame the pages cover this share per second of the way left.
constexpr float kSnapSpeed = 14;

ui::RectTransform& RectOf(const engine::Component& c) { return *ui::RectTransform::Of(c.gameObject()); }

// Window pixels per canvas unit where `object` is drawn.
float PixelsPerUnit(const engine::GameObject& object) {
  // Falls back to 1 without a canvas or with a scale that is not positive, so callers can divide
  // by the result.
  const ui::Canvas* canvas = ui::Canvas::Of(object);
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return scale > 0 ? scale : 1.0f;
}

}  // namespace

ScrollSnapList* ScrollSnapList::Build(ui::RectTransform& parent, Vec2 size) {
  ui::RectTransform* root = ui::RectTransform::Create("ScrollSnap", &parent);
  root->SetSizeDelta(size);
  // A soft well the pages slide in.
  auto* well = root->gameObject().AddComponent<ui::Image>();
  well->SetSprite(ui::DefaultControls::FieldSprite());
  well->type = ui::Image::Type::Sliced;
  well->SetColor(Palette::field);
  well->raycastTarget = false;
  ui::RectTransform* viewport = ui::RectTransform::Create("Viewport", root);
  // Both sides give up 84 units, 76 for the arrow and a gap of 8: a list 600 wide has pages of
  // 432.
  viewport->StretchToParent(kArrowWidth + 8, 0, kArrowWidth + 8, 0);
  viewport->gameObject().AddComponent<ui::RectMask2D>();
  // A clear face, so a swipe anywhere on the pages reaches the list.
  auto* face = viewport->gameObject().AddComponent<ui::Image>();
  face->SetColor(engine::Color(1, 1, 1, 0));
  ui::RectTransform* pages = ui::RectTransform::Create("Content", viewport);
  // Anchor and pivot at the left edge make the strip's x read directly as a page: 0 shows the
  // first, minus n widths the n-th after it. The strip needs no width of its own, as the pages
  // carry theirs.
  pages->SetAnchors(Vec2(0, 0), Vec2(0, 1));
  pages->SetPivot(Vec2(0, 0.5f));
  pages->SetSizeDelta(Vec2(0));
  pages->SetAnchoredPosition(Vec2(0));

  auto* list = viewport->gameObject().AddComponent<ScrollSnapList>();
  list->content = pages;
  for (int side : {-1, 1}) {
    ui::Button* arrow = ui::DefaultControls::CreateButton(*root, side < 0 ? "<" : ">", Palette::primary,
                                                          Vec2(kArrowWidth, std::min(size.y, 96.0f)));
    arrow->gameObject().SetName(side < 0 ? "Previous" : "Next");
    ui::RectTransform& rect = RectOf(*arrow);
    rect.SetAnchors(Vec2(side < 0 ? 0.0f : 1.0f, 0.5f), Vec2(side < 0 ? 0.0f : 1.0f, 0.5f));
    rect.SetPivot(Vec2(side < 0 ? 0.0f : 1.0f, 0.5f));
    rect.SetAnchoredPosition(Vec2(0));
    if (auto* caption = arrow->gameObject().GetComponentInChildren<ui::Text>(true)) {
      caption->bold = true;
      caption->SetColor(Palette::lightText);
    }
    (side < 0 ? list->previous : list->next) = arrow;
  }
  // The arrows are assigned after AddComponent, where Awake may already have run without them, so
  // they are bound here.
  list->BindArrows();
  return list;
}

void ScrollSnapList::Awake() { BindArrows(); }

void ScrollSnapList::BindArrows() {
  // Binding again replaces the earlier binding.
  if (ui::Button* back = previous.Get()) previousClick_ = back->onClick().Add([this] { PreviousScreen(); });
  if (ui::Button* forward = next.Get()) nextClick_ = forward->onClick().Add([this] { NextScreen(); });
}

// Gives 0 without a rect; OnEndDrag tests for that before it divides by the width.
float ScrollSnapList::PageWidth() const {
  const ui::RectTransform* view = ui::RectTransform::Of(gameObject());
  return view ? view->rect().width : 0.0f;
}

// Every child of the content counts as a page, so nothing else may be parented there.
int ScrollSnapList::PageCount() const {
  const ui::RectTransform* pages = content.Get();
  return pages ? static_cast<int>(pages->transform().childCount()) : 0;
}

ui::RectTransform* ScrollSnapList::AddPage(const std::string& name) {
  ui::RectTransform* pages = content.Get();
  if (!pages) return nullptr;
  // Counted before the page is created, or it would count itself: with two pages present the index
  // is 2 and the new one starts two widths along.
  const int index = PageCount();
  ui::RectTransform* page = ui::RectTransform::Create(name, pages);
  // Each page spans the viewport; the n-th starts n widths along.
  page->SetAnchors(Vec2(0, 0), Vec2(0, 1));
  page->SetPivot(Vec2(0, 0.5f));
  const float width = PageWidth();
  page->SetSizeDelta(Vec2(width, 0));
  page->SetAnchoredPosition(Vec2(static_cast<float>(index) * width, 0));
  RefreshArrows();
  return page;
}

ui::RectTransform* ScrollSnapList::AddCardPage(const std::string& label, std::shared_ptr<engine::Sprite> picture,
                                               engine::Color tint, bool sliced) {
  ui::RectTransform* page = AddPage(label);
  if (!page) return nullptr;
  ui::Image* image = ui::DefaultControls::CreateImage(*page, Vec2(88, 88));
  image->SetSprite(std::move(picture));
  if (sliced) image->type = ui::Image::Type::Sliced;
  image->SetColor(tint);
  // Neither picture nor label takes pointer hits, so a swipe begun on them still reaches the
  // viewport's clear face.
  image->raycastTarget = false;
  ui::RectTransform& at = image->rectTransform();
  at.SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  at.SetPivot(Vec2(0, 0.5f));
  at.SetAnchoredPosition(Vec2(24, 0));
  ui::Text* text = ui::DefaultControls::CreateText(*page, label, 40, Palette::text);
  text->bold = true;
  text->raycastTarget = false;
  text->alignment = ui::TextAnchor::MiddleLeft;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 24;
  text->resizeTextMaxSize = 40;
  // The left margin of 132 clears the picture, which ends at 24 + 88 = 112.
  text->rectTransform().StretchToParent(132, 8, 12, 8);
  return page;
}

void ScrollSnapList::SetPage(int page) {
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp must not get an upper
  // bound below its lower one.
  page_ = std::clamp(page, 0, std::max(0, PageCount() - 1));
  if (ui::RectTransform* pages = content.Get()) pages->SetAnchoredPosition(Vec2(-static_cast<float>(page_) * PageWidth(), 0));
  RefreshArrows();
}

void ScrollSnapList::GoToScreen(int page) {
  const int wanted = std::clamp(page, 0, std::max(0, PageCount() - 1));
  RefreshArrows();
  // At the ends the clamp gives back the current page: with three pages, NextScreen on page 2 asks
  // for 3, gets 2 and raises nothing.
  if (wanted == page_) return;
  page_ = wanted;
  RefreshArrows();
  // Raised once page_ and the arrows are up to date, so a listener can read CurrentPage; the strip
  // itself has yet to slide.
  onPageChanged_.Raise(page_);
}

// With one page or none, both arrows are off.
void ScrollSnapList::RefreshArrows() {
  if (ui::Button* back = previous.Get()) back->SetInteractable(page_ > 0);
  if (ui::Button* forward = next.Get()) forward->SetInteractable(page_ + 1 < PageCount());
}

void ScrollSnapList::OnBeginDrag(ui::PointerEventData& e) {
  dragging_ = true;
  // Measured from the press, so the way covered before the drag was recognised counts towards the
  // swipe.
  dragStart_ = e.pressPosition.x;
}

void ScrollSnapList::OnDrag(ui::PointerEventData& e) {
  ui::RectTransform* pages = content.Get();
  if (!pages) return;
  // The delta is in window pixels and the strip in canvas units: at a scale of 2, 30 pixels move
  // it 15. There is no clamp, so the strip can be pulled past its ends until Update brings it back
  // after the drag.
  pages->SetAnchoredPosition(pages->anchoredPosition() + Vec2(e.delta.x / PixelsPerUnit(gameObject()), 0));
}

void ScrollSnapList::OnEndDrag(ui::PointerEventData& e) {
  dragging_ = false;
  const float moved = (e.position.x - dragStart_) / PixelsPerUnit(gameObject());
  const float width = PageWidth();
  // With pages 400 wide and a share of 0.2, a swipe must pass 80 units: 100 turns one page, 700
  // turns two. A shorter one leaves page_ alone, and Update slides the strip back.
  if (width > 0 && std::abs(moved) > swipeShare * width) {
    // A long swipe turns as many pages as it covered, at least one.
    const int pages = std::max(1, static_cast<int>(std::lround(std::abs(moved) / width)));
    // Pulling to the left gives a negative distance and goes forward.
    GoToScreen(page_ + (moved < 0 ? pages : -pages));
  }
}

void ScrollSnapList::Update() {
  ui::RectTransform* pages = content.Get();
  if (!pages || dragging_) return;
  const float width = PageWidth();
  // Pages made before the list had its size follow it.
  for (int i = 0; i < PageCount(); ++i) {
    if (auto* page = ui::RectTransform::Of(pages->transform().GetChild(i)->gameObject())) {
      page->SetSizeDelta(Vec2(width, 0));
      page->SetAnchoredPosition(Vec2(static_cast<float>(i) * width, 0));
    }
  }
  const float goal = -static_cast<float>(page_) * width;
  // The first layout puts the page in place; later changes slide.
  const float at = width == laidOutWidth_ ? pages->anchoredPosition().x : goal;
  // The starting value of -1 matches no real width, so the first Update jumps to the goal. A
  // changed width does the same, because the old position was measured in old widths.
  laidOutWidth_ = width;
  // Unscaled time keeps the slide going while game time is slowed or stopped. The clamp prevents
  // overshoot: a frame of 0.1 seconds would give a share of 1.4.
  const float t = std::clamp(engine::Time::unscaledDeltaTime() * kSnapSpeed, 0.0f, 1.0f);
  // A share of what is left keeps shrinking without arriving, so the last half unit is taken in
  // one step.
  const float x = std::abs(goal - at) < 0.5f ? goal : at + (goal - at) * t;
  pages->SetAnchoredPosition(Vec2(x, 0));
}

}  // namespace game
