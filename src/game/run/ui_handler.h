#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/level/run_links.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ProgressBar;
class QOVLevelData;

/// The in-game HUD: the header with the level, the world and the try count,
/// the run's counters, three star bars that fill with the platforms touched,
/// the pause button (the back button in an editor test run), the tutorial's
/// hands and the revive counter. It also owns the level's two star
/// thresholds, which the in-game panel and the results read. Its handlers of
/// the run's events live while it is enabled.
class UIHandler : public engine::Behaviour, public IRunCounterView {
 public:
  static constexpr float kHeaderSeconds = 3;
  /// The hold hand turns from white to green over this hold.
  static constexpr float kHoldSeconds = 1.5f;
  static constexpr engine::Color kStarGrey = engine::Color::FromHex(0xB9B3C4);
  static constexpr engine::Color kStarGold = engine::Color::FromHex(0xFFC93C);
  static constexpr engine::Color kStarMagenta = engine::Color::FromHex(0xE655D4);

  /// The scene's HUD, found by a scene-wide search on first use.
  static UIHandler* Instace() { return engine::FindSingleton<UIHandler>(engine::SingletonSearch::All); }

  /// "1st", "2nd", "3rd", "4th", "11th", "21st", "112th".
  static std::string Ordinal(int n);
  /// The localization key of a try count's range; empty for 0 or less.
  static const char* TryRangeKey(int tries);
  /// The try line in a language: Chinese formats the range's text with the
  /// count ("{0}"), the others put the ordinal before it.
  static std::string TryText(int tries, bool chinese, std::string_view rangeText);
  /// The text with every "{0}" replaced by `value`.
  static std::string Format(std::string text, std::string_view value);
  /// The level's title: an own or online level's name up to its first ";",
  /// else the localized "Level n".
  static std::string LevelTitle(const QOVLevelData& level);

  /// Shows the platforms touched and fills the star bars.
  void UpdatePopulationText(float population);
  /// A run begins: computes the thresholds, empties the bars, greys the
  /// stars and, for a fresh play run, shows the header for three seconds.
  void GameStart();
  /// Shows the level's stored try count.
  void UpdateTryText();
  /// Redraws the run counters (coins, liquids, DNA).
  void UpdateTexts() override;
  /// Writes the level's title and world into the header.
  void ShowLevelTexts();
  /// Hides the header at once (the pause panel covers it).
  void HideHeader();

  /// The tutorial's hands: the tap hand, or the hold hand in white.
  void ShowTutorial(bool tap);
  void HideTutorial();
  bool IsTutorialActive() const;
  /// The hold hand: white unless `flag` is 1, then greener with each
  /// second held, pure green after kHoldSeconds.
  void ChangeColorHand(int flag, float time);

  /// How many stars the bars show for `platforms` touched of `count`: the
  /// stars the run would be saved with.
  static int StarsShown(int platforms, int count);

  /// How often UpdateTexts was asked for.
  int textUpdates() const { return textUpdates_; }
  bool headerShown() const;

  // Set by the HUD's template.
  engine::Handle<engine::GameObject> content;
  engine::Handle<engine::GameObject> tapToStart;
  engine::Handle<engine::ui::Text> actualPopulation;
  engine::Handle<engine::ui::Text> actualCoin;
  engine::Handle<engine::ui::Text> actualDNA;
  engine::Handle<engine::ui::Text> actualVial1;
  engine::Handle<engine::ui::Text> actualVial2;
  engine::Handle<engine::ui::Text> actualVial3;
  engine::Handle<engine::ui::Text> actualVial4;
  engine::Handle<engine::GameObject> header;
  engine::Handle<engine::ui::Text> worldText;
  engine::Handle<engine::ui::Text> levelText;
  engine::Handle<engine::ui::Text> tryText;
  engine::Handle<engine::ui::Button> pauseButton;
  engine::Handle<engine::ui::Button> backButton;
  engine::Handle<engine::GameObject> TutorialTap;
  engine::Handle<engine::GameObject> TutorialHold;
  engine::Handle<engine::ui::Image> tutorialHoldImage;
  engine::Handle<engine::GameObject> continueCounter;
  engine::Handle<ProgressBar> star1Progress;
  engine::Handle<ProgressBar> star2Progress;
  engine::Handle<ProgressBar> star3Progress;
  engine::Handle<engine::ui::Image> star1;
  engine::Handle<engine::ui::Image> star2;
  engine::Handle<engine::ui::Image> star3;

  int twoStarPlatformNumer = 0;
  int threeStarPlatfromNumber = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FirstFrame();
  void DrawCounters();
  engine::Routine HideHeaderText();
  void SetHeaderShown(bool shown);
  void ColourStar(engine::ui::Image* star) const;
  int PlatformCount() const;

  int textUpdates_ = 0;
  bool firstFrameDone_ = false;
  engine::RoutineHandle headerRoutine_;
  engine::ScopedConnection population_;
  engine::ScopedConnection starting_;
  engine::ScopedConnection tries_;
};

/// The revive counter's own display: the whole seconds left of its wait, on
/// real time, counted from the moment it is shown.
class ReviveCountdown : public engine::Behaviour {
 public:
  float seconds = 2;
  engine::Handle<engine::ui::Text> number;
  engine::Handle<engine::ui::Image> ring;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  double shownAt_ = 0;
};

}  // namespace game
