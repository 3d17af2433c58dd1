#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

struct Recipe;
class UICharacterController;

/// The left page of a recipe: its blob, number, name and energy.
class PageLeft : public engine::Behaviour {
 public:
  engine::Handle<UICharacterController> blob;
  engine::Handle<engine::ui::RectTransform> characterPositioner;
  engine::Handle<engine::ui::Text> blobIndex, blobName, energy;
  int recipeIndex = -1;
};

/// The right page of a recipe: its composition, its price in DNA, and the
/// view of an owned recipe or the one with the unlock button.
class PageRight : public engine::Behaviour {
 public:
  using pageUnlock = std::function<void()>;

  /// Fills the page from the configured recipe.
  void InitPage();
  /// `owned`: the owned view, else the one with the unlock button.
  void SetPageState(bool owned);
  /// The unlock button: during the tutorial it spends the DNA itself, later
  /// the shop's recipe page sells it.
  void Unlock();
  /// One snippet more of the recipe.
  void AddPieces();

  engine::Handle<engine::ui::Text> Vial1, Vial2, Black, Vial4, Vial5, Price;
  engine::Handle<engine::GameObject> lockedPage, unlockedPage, unlockButton;
  int recipeID = -1;
  engine::Handle<PageLeft> leftPage;
  /// Runs after an unlock during the tutorial.
  pageUnlock pageUnlocked;
};

/// The lab's recipe book: one recipe per double page, the blob on the left,
/// its liquids on the right. Paper 0 is the cover with recipe 0 on its back;
/// paper i has recipe i-1 in front and recipe i on its back; the last
/// paper's back is the book's end. On paper k the spread shows recipe k-1;
/// past the last paper only the end shows, on the left.
/// The player turns the pages with a swipe or the corner arrows; each page
/// turn is an animation of a quarter second of game time, after which the
/// flip event is raised.
class Recipes : public engine::Behaviour,
                public engine::ui::IBeginDragHandler,
                public engine::ui::IDragHandler,
                public engine::ui::IEndDragHandler {
 public:
  /// The stored count of page turns; the hint goes after the third.
  static constexpr const char* kFlipsKey = "flips";

  /// Builds a book of `size` under `parent`.
  static Recipes* Build(engine::ui::RectTransform& parent, engine::Vec2 size);

  /// Makes the pages from the configured recipes and opens on recipe 0.
  void InitBook();
  void ReinitPages();
  /// The names again, in the current language.
  void RenameBlobs();
  /// Counts a page turn and hides the hint after the third.
  void BookFliped();

  int currentPaper() const { return currentPaper_; }
  int paperCount() const { return static_cast<int>(papers_.size()); }
  /// Shows paper k at once (clamped to 0 .. paperCount(), the end).
  void SetCurrentPaper(int k);
  /// Turns one page forward or back (no turn past either end or while one
  /// is turning).
  void FlipNext();
  void FlipPrevious();
  bool turning() const { return turning_; }
  /// The right page that shows recipe k-1 (paper k's front), or null.
  PageRight* RightPageOfPaper(int k) const;

  /// Raised at once after each page turn has ended, and by SetCurrentPaper.
  engine::Sink<> onFlip() { return engine::Sink(onFlip_); }

  engine::Handle<engine::GameObject> flipTutorial;
  std::vector<engine::Handle<PageRight>> rightPages;
  engine::Handle<engine::ui::RectTransform> book;

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

 protected:
  void Start() override;

 private:
  struct Paper {
    engine::Handle<engine::ui::RectTransform> front, back;
  };
  void ShowSpread();
  engine::Routine Turn(int from, int to);

  std::vector<Paper> papers_;
  int currentPaper_ = 0;
  bool turning_ = false;
  float dragX_ = 0;
  engine::Event<> onFlip_;
};

}  // namespace game
