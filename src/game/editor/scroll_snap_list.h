#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// A row of pages of which one shows at a time: a swipe or the arrows
/// slide to the next page and it snaps into place. Telling it which page
/// to show from code raises nothing; a page the player reaches raises
/// OnPageChanged. Main thread.
class ScrollSnapList : public engine::Behaviour,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
 public:
  /// A list of `size` (reference pixels) with its arrows under `parent`.
  static ScrollSnapList* Build(engine::ui::RectTransform& parent, engine::Vec2 size);

  /// A new empty page at the end, as wide and high as the list.
  engine::ui::RectTransform* AddPage(const std::string& name);
  /// A page showing a picture at its left and `label` beside it.
  engine::ui::RectTransform* AddCardPage(const std::string& label, std::shared_ptr<engine::Sprite> picture,
                                         engine::Color tint, bool sliced);
  int PageCount() const;
  int CurrentPage() const { return page_; }
  /// Shows the page at once (clamped to the pages), without the event.
  void SetPage(int page);
  /// Slides to the page (clamped) and raises OnPageChanged when it is
  /// another page than the current one.
  void GoToScreen(int page);
  void NextScreen() { GoToScreen(page_ + 1); }
  void PreviousScreen() { GoToScreen(page_ - 1); }

  /// At once, with the new page, when the player changes the page.
  engine::Sink<int> OnPageChanged() { return engine::Sink(onPageChanged_); }

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

  engine::Handle<engine::ui::RectTransform> content;
  engine::Handle<engine::ui::Button> previous;
  engine::Handle<engine::ui::Button> next;
  /// A swipe this far (of a page's width) turns the page.
  float swipeShare = 0.2f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BindArrows();
  float PageWidth() const;
  void RefreshArrows();

  int page_ = 0;
  float laidOutWidth_ = -1;
  bool dragging_ = false;
  float dragStart_ = 0;
  engine::ScopedConnection previousClick_;
  engine::ScopedConnection nextClick_;
  engine::Event<int> onPageChanged_;
};

}  // namespace game
