#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class LockGate;

enum class LevelButtonState { inactive = 0, locked = 1, unlocked = 2, star1 = 3, star2 = 4, star3 = 5 };

/// One level on the level map: a glass tube with the level's number, its
/// best stars (the tube fills with them), a decoration and, on some levels,
/// a blueprint icon. A closed gate keeps it corked. A tap spends one energy
/// point of the selected blob once the level's start is accepted, sends the
/// map's blob through the tubes to it and starts the level.
class LevelButton : public engine::Behaviour {
 public:
  static constexpr const char* filledTubeProperty = "_IsFilledTube";
  static constexpr const char* fillAmountProperty = "_FillAmount";
  static constexpr const char* closingAnimatedProperty = "_CloseAmount";
  static constexpr const char* animatedExpandingProperty = "_ExpandingT";
  static constexpr const char* highlightProperty = "_Highlight";
  static constexpr float oneStarFillAmount = 0.516f;
  static constexpr float twoStarFillAmount = 0.707f;
  static constexpr float threeStarFillAmount = 1.0f;
  /// The loop of the blob squeezing through a tube.
  static constexpr const char* kJellyLoop = "gravityJelly";

  /// A button under `parent` with its tube, stars, number badge, decorations
  /// and the place for a blueprint badge.
  static LevelButton* Build(engine::ui::RectTransform& parent);

  std::string level;
  int levelNumber = 0;
  std::vector<engine::Handle<engine::GameObject>> deko;
  engine::Handle<engine::ui::Text> levelNumberText;
  engine::Handle<engine::GameObject> lockIcon;
  engine::Handle<engine::ui::RectTransform> blueprintContainer;
  engine::Handle<engine::ui::Image> levelTube;
  engine::Handle<engine::ui::RectTransform> blobPosition;
  engine::Handle<LockGate> gate;
  /// The sparkles of each star, played by the button's animations.
  engine::Handle<engine::GameObject> star1PS, star2PS, star3PS;
  engine::Handle<engine::ui::Image> star1, star2, star3;
  LevelButtonState currentState = LevelButtonState::inactive;
  int levelStarNumber = 0;
  std::shared_ptr<engine::Material> instantiatedMat;

  /// A full refresh after the map builder named and numbered the button; the
  /// first level without stars during the tutorial gets the highlight.
  void Initialize();
  /// Re-reads the stored stars and the gate and sets the state.
  void CheckState();
  void SetState(LevelButtonState state);
  void RefreshStateGraphics();
  /// Star images 1, 2 and 3 shown when the amount is above 0, 1 and 2.
  void SetStars(int amountOfStars);
  /// Swells the tube as the blob passes through it.
  void ExpandTube(float expansionTime, bool downWards, float waitingTime);
  /// The tap.
  void LoadLevel();
  void OpenEnergyPopup();
  /// The end of the blob's travel: starts the level, and spends the energy
  /// point only when the start is accepted.
  void LoadLevelAfterTransitionFinished();
  engine::GameObject* GetStarPS(int id) const;
  void PlayStarPS(int id);
  /// Back to the button's own tube material after the tutorial highlight.
  void SetInstenceMaterial();
  /// Seeds the choice of decorations (tests).
  void SeedRandom(unsigned seed) { random_.seed(seed); }

 protected:
  void Awake() override;

 private:
  engine::Routine Expand(float expansionTime, bool downWards, float waitingTime);
  engine::Routine Sparkle(engine::Handle<engine::GameObject> sparkle);
  void ShowOneDecoration();
  void HideStarEffects();

  // From the engine's seeded source, so that a run with the same seed
  // draws the same.
  std::mt19937 random_{engine::Random::Bits()};
  engine::ScopedConnection clicked_;
};

}  // namespace game
