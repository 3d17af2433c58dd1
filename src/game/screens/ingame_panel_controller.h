#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class ProgressBar;
class TapIndicator;

/// The panel that is current while the blob runs: the way to the finish in
/// percent with a bar that marks the checkpoints, and what follows the end
/// of a run (the results, the skip offer, a restart in place, or the editor
/// after a test run). It also holds the run for the revive count-down and
/// answers the back key and the app going to the background.
class IngamePanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kIngamePanel;
  static constexpr const char* kTapIndicatorTemplate = "Tap Indicator";
  static constexpr float kResultsDelay = 0.3f;
  static constexpr float kReviveSeconds = 2;
  static constexpr float kCheckPointTitleSeconds = 2;
  /// The levels whose how-to-play card freezes the run in world 0.
  static constexpr int kCardLevels[] = {1, 3, 9, 15, 19};

  static void RegisterTemplate();

  void OnOpened(const GuiMessages& messages) override;
  /// Opens the pause panel while the run goes on after the tutorial; the
  /// back key never leaves the level from here.
  bool OnBackButtonPressed() override;
  void StartOpenedAnimation() override { NotifyAnimationEnded(); }
  void StartClosedAnimation() override { NotifyAnimationEnded(); }

  /// The end of a run: back to the editor after a test run, otherwise the
  /// gate reward when earned and, 0.3 s later, the results, the skip offer
  /// or a restart in place.
  void OnGameEnding(bool win);
  /// Whether this win earns the reward of the next gate (3, 5 or 9).
  bool ShowUnlockReward(int& gateIndex) const;
  static ValueTable CreateDictFromWinBoolean(bool win);
  /// The stars of the run as it stands.
  static int RunStars();
  /// Restarts the level in place.
  void Restart();

  // The controls' operations.
  void PauseButton();
  void BackButton();
  void BackToEdit();
  /// Debug builds: flips the switch under which the blob cannot die.
  void Invincible();

  bool gameEnd = false;
  float pausedTimeScale = 1;
  int numberOfPooledTapIndicators = 5;
  std::vector<engine::Handle<TapIndicator>> pooledTapIndicators;
  engine::Handle<engine::ui::Text> LevelPercentText;
  engine::Handle<ProgressBar> levelPercent;
  engine::Handle<engine::GameObject> checkPointTitle;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool leaving) override;

 private:
  void GameStarting();
  void ProgressBarInit();
  void GrantGateReward(int gateIndex);
  engine::Routine ShowResuts(float delay, bool win);
  engine::Routine WaitAfterRevive();
  engine::Routine ShowCheckPointTitle();

  engine::ScopedConnection ending_;
  engine::ScopedConnection starting_;
  engine::ScopedConnection pauseClicked_;
  engine::ScopedConnection backClicked_;
  engine::RoutineHandle revive_;
  std::size_t checkPointsSeen_ = 0;
  bool frozeForBackground_ = false;
};

/// The level scene's first panel: it waits a second of game time, then
/// opens the in-game panel.
class IntroAnimationPanel : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kIntroPanel;
  static constexpr float kIntroSeconds = 1;

  static void RegisterTemplate();

  void OnOpened(const GuiMessages& messages) override;
  void StartOpenedAnimation() override { NotifyAnimationEnded(); }
  void StartClosedAnimation() override { NotifyAnimationEnded(); }
  /// Opens the in-game panel at once.
  void SkipIntroAnimation();
  bool runningIntroAnimation() const { return isRunningIntroAnimation_; }

 private:
  engine::Routine StartIngamePanel();

  engine::RoutineHandle introAnimation_;
  bool isRunningIntroAnimation_ = true;
};

}  // namespace game
