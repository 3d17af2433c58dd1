#pragma once

#include <array>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/lab/liquid_stock.h"
#include "game/player/recipe.h"

namespace engine {
class Animator;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Recipes;
class Sparkles;
class UICharacterController;

/// The lab's machine that turns liquids into a new blob. The create button
/// pours the open recipe page's liquids into the mixer in one tap; a second
/// later the mix is compared with every recipe. A match makes a blob of that
/// recipe in an empty glass, any other mix a dead blob (the liquids are
/// lost). A trial makes a blob of the page's recipe without liquids, after a
/// rewarded video. One machine per lab screen; it lives and dies with the
/// screen, and leaving the screen gives the landed units back.
///
/// A creation is stored only into an empty glass: the carousel's selected
/// glass when it is one, else the first empty glass. With none, pouring and
/// trials are refused with a message and nothing is spent.
class CreatorMachine : public engine::SingletonBehaviour<CreatorMachine, engine::SingletonRules{
                           .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::Active}> {
 public:
  static CreatorMachine* Instance() { return FindInstance(); }

  /// The mixer's capacity in units.
  float maxNumberOfColors = 20;
  /// Units launched into the mixer (counted before they land).
  int actualSumColorNum = 0;
  /// Units landed, per mixer index.
  std::array<int, 5> colorCounters{};
  bool generating = false;
  bool onTrialBlob = false;
  bool playTutorial = false;
  /// The recipe created last in this visit, -1 for none.
  int recipeID = -1;
  /// The recipe this machine created last (kept across visits).
  Recipe createdRecipe;
  /// The blob shown on the pad after a creation.
  engine::Handle<UICharacterController> blobController;

  /// The create button: pours the open page's recipe.
  void OneTapCreateBlob();
  /// A tap on a mixer vial: one unit back to its stock.
  void RemoveColor(int mixerIndex);
  /// The trial button: a rewarded video, then a trial blob of the page.
  void TryBlob();
  /// The play button after a creation: the new blob runs next.
  void Select();
  void UpgradeLiquid();
  /// The back button: leaves the lab unless a creation runs or the tutorial
  /// is on.
  void CloseLabor();
  /// The book's page turn during the lab tutorial.
  void HideSlideTutorial();
  void SetCreateButtonState(bool) {}
  void DeleteActual() {}
  void BackToFeeding() {}

  /// Shows the create and try buttons for the open page.
  void TryButtonSetter();
  /// Empties the mixer, offering every landed unit back to its stock.
  void Clear();
  /// Starts the creation sequence: -1 compares the mix, a recipe index makes
  /// a trial of it.
  void BlobGeneration(int recipeIndex);
  void UpdateResources();
  void UpdateMachine();
  void ReIniteBook();

  /// The mix as text: the landed units in mixer order, each with a comma.
  std::string MixText() const;
  /// The glass a creation would go into now, or -1.
  static int TargetGlass();
  /// Whether the glass of that index can take a new blob.
  static bool IsFreeGlass(int glassIndex);
  /// The recipe page open in the book (its recipe index), or -1.
  int OpenRecipe() const;

  // Set by the lab's template.
  engine::Handle<Recipes> recipeBook;
  engine::Handle<engine::ui::Text> colorTextsOnMachine[5];
  engine::Handle<engine::GameObject> machineVials[5];
  /// The liquid's level in each mixer vial; flying units land on its surface.
  engine::Handle<engine::ui::Image> vialLevels[5];
  engine::Handle<engine::ui::RectTransform> vialButtons[5];
  /// The stream from each tap into the mixer, shown while its units fall.
  engine::Handle<engine::ui::Image> pourStreams[5];
  LiquidStock stock;
  engine::Handle<engine::ui::Button> createButton, tryButton, playButton;
  engine::Handle<engine::GameObject> Book, tutorialHand;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::ui::RectTransform> Drop, dropStart, target, blobPositionHolder, Blob;
  engine::Handle<engine::ui::Image> blackImage;
  engine::Handle<Sparkles> blobCreatorParticle, greenCreatorParticle, blueCreatorParticle, redCreatorParticle,
      pinkCreatorParticle;
  /// The outline on the pad where a new blob will stand.
  engine::Handle<engine::GameObject> padGhost;
  /// The light that flares when the blob appears.
  engine::Handle<engine::ui::Image> flash;
  /// The lab screen's cover during a random blob; hidden when a creation ends.
  engine::Handle<engine::GameObject> screenCover;

 protected:
  void OnAwake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void LateUpdate() override;

 private:
  bool AddColor(int mixerIndex, float delay);
  void Land(int mixerIndex);
  bool RefuseWithoutGlass();
  void SaveVial(bool trial);
  void FeedStep();
  void ShowPlayButton(bool shown);
  void ArrangeButtons();
  void SetTryClickable();
  engine::Routine PourThenCreate();
  engine::Routine Creation(int recipeIndex);

  engine::ScopedConnection liquidChange_;
  engine::ScopedConnection flipped_;
  std::array<int, 5> inFlight_{};
  /// Bumped by every Clear: units still flying from before land nowhere.
  int pourSerial_ = 0;
  int targetGlass_ = -1;
  /// Where the last creation of this visit went.
  int storedGlass_ = -1;
  /// The open recipe as the last frame saw it, and whether it was owned.
  int watchedRecipe_ = -1;
  bool watchedOwned_ = false;
};

}  // namespace game
