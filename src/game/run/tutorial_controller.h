#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

/// What a tutorial zone asks for when the blob crosses it.
enum class TutorialState { None = 0, TapWarning = 1, HoldWarning = 2, InputEnable = 3, InputDisable = 4 };

/// The hand hint over the level: shown while the tutorial holds the game.
class ITutorialHints {
 public:
  virtual ~ITutorialHints() = default;
  /// Shows the tap hint (`tap`) or the hold hint.
  virtual void ShowTutorial(bool tap) = 0;
  virtual void HideTutorial() = 0;
  /// Flag 1: the hold hand tinted from white towards green by `time`
  /// seconds of holding (green at 1.5 s); 0: white again.
  virtual void ChangeColorHand(int flag, float time) = 0;
  /// Whether a tap or hold hint shows.
  virtual bool IsTutorialActive() const = 0;
};

class TutorialController;

/// A trigger zone of a tutorial level: the current blob crossing it tells
/// the controller the state it stands for.
class TutorialPickup : public engine::Behaviour {
 public:
  TutorialState tutorialState = TutorialState::None;
  engine::Handle<TutorialController> controller;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

/// The in-level tutorial of the first world's levels 1 (the tap) and 3 (the
/// hold). Zones along the level hold the game at the spots where the player
/// must jump and show a hand until the player taps, or holds for 1.5 s. It
/// is active only in a play run of a tutorial game; anywhere else it hides.
///
/// Made by the level manager from "TutorialControllerTap" or
/// "TutorialControllerHold" at each build and reset of those levels.
class TutorialController : public engine::Behaviour {
 public:
  static constexpr const char* kTapTemplate = "TutorialControllerTap";
  static constexpr const char* kHoldTemplate = "TutorialControllerHold";
  /// How long a hold must last, in real seconds.
  static constexpr float kHoldSeconds = 1.5f;
  /// Where the zones of the two templates stand: the grid columns the blob's
  /// centre reaches them at, with the state each announces. The tutorial
  /// levels are drawn around them.
  struct Zone {
    int column;
    TutorialState state;
  };
  static constexpr Zone kTapZones[] = {{9, TutorialState::TapWarning}, {11, TutorialState::None},
                                       {20, TutorialState::TapWarning}, {22, TutorialState::None}};
  static constexpr Zone kHoldZones[] = {{9, TutorialState::HoldWarning}, {13, TutorialState::None},
                                        {24, TutorialState::HoldWarning}, {28, TutorialState::None}};

  /// Registers both templates.
  static void RegisterTemplates();
  /// The scene's controller, found by a scene-wide search on first use.
  static TutorialController* Instance() { return engine::FindSingleton<TutorialController>(engine::SingletonSearch::All); }

  /// A zone was crossed (at once, in the physics callbacks' phase).
  void OnChangedTutorialPickup(TutorialState state);
  void InputEnable();
  void InputDisable();

  TutorialState tutorialState = TutorialState::None;
  float prevTimeScale = 1;
  bool focus = true;
  bool tutorialControllerActive = false;
  bool holdWarning = false;
  /// Real time at which the current hold began, while `holdMeasured`.
  double startTime = 0;
  bool holdMeasured = false;
  int tapAndHoldIndex = 0;
  bool tapAndHoldTrigger1 = false;
  bool tapAndHoldTrigger2 = false;
  /// Set by the template.
  std::vector<engine::Handle<TutorialPickup>> tutorialPickups;
  engine::Handle<engine::GameObject> hintObject;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnStartTutorialGame();
  void OnEndTutorialGame(bool win);
  void ReleaseRule();
  void HoldRule();
  void Pause();
  void Resume();
  bool IsPaused() const;
  ITutorialHints* Hints() const;

  bool wasHeld_ = false;
  engine::ScopedConnection starting_;
  engine::ScopedConnection ending_;
};

}  // namespace game
