#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class MenuBlobFigure;
class ProgressBar;
class RollingCounterText;
class Spin;

/// Where one of the win page's buttons stands, for its grow-in.
struct CustomRTHolder {
  engine::Vec2 anchoredPosition{0};
  engine::Vec2 localScale{0};
  bool empty = true;
};

/// "Results Panel" of the level scene, opened at a run's end with
/// {"GameState": "win" | "lose" | "skip"} (no key is a win). The win page
/// scores the run (stars from the platforms touched), saves it, fills the
/// platform bars and lights the stars one by one, offers the reward wheel
/// and the ways on; the lose page offers a continue from the last
/// checkpoint for coins, a video or a revive token; the skip page offers the
/// next level after enough failures.
class ResultsPanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = "Results Panel";
  static constexpr const char* kGameStateKey = "GameState";
  static constexpr const char* kWin = "win";
  static constexpr const char* kLose = "lose";
  static constexpr const char* kSkip = "skip";
  static constexpr const char* RateKey = "_alreadyRated";
  static constexpr const char* kLastLevelButtonKey = "LastLevelButton";

  static void RegisterTemplate();

  /// The stars of a run: 3 with every platform touched, else 1 up to the
  /// two-star threshold floor((n - 1) * 0.75), else 2; 0 without a platform.
  static int StarsFor(int touched, int platformCount);
  /// The online id of a downloaded level's name ("name;id"), when it is
  /// digits only; empty otherwise (nothing is recorded then).
  static std::string RatedLevelId(const std::string& levelName);

  int continuePrice = 39;
  int vidCounter = 3;
  int reviveCounter = 3;
  int insults = 1;
  bool enableBack = true;
  float countTime = 1;
  int star = 0;
  int completedPlatforms = 0;
  std::string nextLevelName;
  bool lastLevel = false;
  bool messageSetup = false;
  bool restarting = false;
  bool isRestartButton = false;
  engine::Handle<MenuBlobFigure> selectedBlobController;

  engine::Handle<engine::GameObject> winPanel, onlineWinPanel, continuePanel, skipPanel;
  std::array<engine::Handle<engine::GameObject>, 3> stars, onlineStars;
  std::array<engine::Handle<ProgressBar>, 3> progressbars, onlineProgressbars;
  engine::Handle<engine::ui::Text> levelText, worldText, skipLevelText, onlineLevelText, onlineLevelAuthor,
      platformsText, allPlatformsText, onlinePlatformsText, onlineAllPlatformsText, totalCandyText,
      collectedCoinsText, collectedDNA, coins, token, checkpointCostText, videoCounter, tokenCounter, insultText,
      energytext, nextGateStar;
  std::array<engine::Handle<engine::ui::Text>, 4> collectedVialText;
  engine::Handle<RollingCounterText> platformsCounterText, onlinePlatformsCounterText, collectedCoinsCounterText;
  engine::Handle<engine::ui::Button> nextButton, nextDisableButton, spinButton, nextButtonSkip, menuButtonSkip,
      onlineMainMenu;
  engine::Handle<engine::GameObject> restartButton, mainMenuButton, continueVideo, continueRevive;
  engine::Handle<engine::GameObject> backgroundCircle, nextGateStarBg1;
  engine::Handle<ProgressBar> energy;
  engine::Handle<engine::GameObject> energyIndicator, blueprintContainer, particle1;
  engine::Handle<engine::ui::RectTransform> root, blobWinPos, blobContinuePos, blobSkipPos, blobWinOnlinePos;
  engine::Handle<engine::GameObject> charachter, rateLevel, rewardContainer;
  engine::Handle<Spin> spin;
  /// Shows a blueprint kind in the container (set by the template).
  std::function<void(int kind)> showBlueprint;

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;

  // Button handlers.
  void ButtonContinueFromCheckPoint(bool video);
  void ButtonContinueFromCheckPointVideo();
  void ButtonRestart();
  void ButtonReload();
  void ButtonNextLevel();
  void ButtonNextLevelForVideo();
  void ButtonMainMenu();
  void Rate(int rateScore);
  void ButtonShare();
  void OpenShopPopup(int type);
  void SelectBlob();
  void EnergyUseVisuals();
  void CheckContinueButtons();
  void HideSpin();
  /// The wheel has finished: the back key works again.
  void EnableBack();
  void MultiplyRewards(int multiplier);
  void SetEnergy();
  void SetButtonOrder(const std::array<engine::GameObject*, 3>& order);

  const std::array<engine::Handle<engine::GameObject>, 3>& Stars() const { return stars; }
  const std::array<engine::Handle<ProgressBar>, 3>& ProgressBars() const { return progressbars; }
  const std::array<engine::Handle<engine::GameObject>, 3>& OnlineStars() const { return onlineStars; }
  const std::array<engine::Handle<ProgressBar>, 3>& OnlineProgressBars() const { return onlineProgressbars; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  enum class Page { Win, Lose, Skip };
  void OpenWin();
  void OpenLose();
  void OpenSkip();
  void PlaceBlob(engine::ui::RectTransform* spot, bool happy);
  void SetNextButtons(int levelNumber, int world);
  void TutorialHooks(int levelNumber);
  void SendWinAnalytics(bool online);
  void SendButtonClick(bool reload);
  void RefreshContinueButtons();
  void LoadNext();
  void SaveLoss();
  void SetInteractable(std::initializer_list<engine::ui::Button*> buttons, bool on);
  void WheelReturns();
  engine::Routine BarSequence(std::array<engine::Handle<ProgressBar>, 3> bars,
                              std::array<engine::Handle<engine::GameObject>, 3> starObjects,
                              engine::Handle<RollingCounterText> counter, engine::Handle<engine::ui::Text> shown);
  engine::Routine Interstitial();
  engine::Routine GrowButton(engine::Handle<engine::GameObject> button, engine::Vec3 scale, float delay);
  engine::Routine EnergySpend();
  engine::Routine Pulse(std::vector<engine::Handle<engine::GameObject>> objects);
  engine::Routine Highlight(float delay, engine::Handle<engine::GameObject> target,
                            engine::Handle<engine::GameObject> extra, int levelNumber);

  Page page_ = Page::Win;
  engine::ScopedConnection multiplier_;
  engine::ScopedConnection energyLoaded_, blobSelected_, afterReward_;
  engine::RoutineHandle bars_;
};

}  // namespace game
