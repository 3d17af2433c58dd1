#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/run/character_mover.h"
#include "game/run/jump_record.h"
#include "game/run/tap_indicator.h"
#include "game/screens/ingame_fixture.h"

using game::GameState;
using game::SceneMode;
using game::ScreenIds;
using game::TutorailStates;
using ingame_testing::IngameLevel;
using ingame_testing::IngameSession;

namespace {

// Found by playing: the tap that lifts the blob onto the flat level's
// platform and on past its checkpoint.
constexpr const char* kHopPastTheCheckPoint = "48-50";

// The level scene opens its intro, which hands over to the in-game panel
// after a second; that panel's first frame begins the run and the HUD shows
// the try and the level's name for three seconds.
TEST(IngamePanelTest, TheIntroLeadsIntoTheRunAndTheHeaderShowsForThreeSeconds) {
  IngameSession s;
  EXPECT_EQ(s.Current(), ScreenIds::kIntroPanel);
  EXPECT_EQ(game::CharacterHandler::Instance()->ActualCharacter(), nullptr);
  s.StartRun();
  EXPECT_EQ(s.State()->currentGameState(), GameState::GameStarted);
  EXPECT_EQ(s.Tries(), 1);
  ASSERT_NE(s.Hud(), nullptr);
  EXPECT_TRUE(s.Hud()->headerShown());
  EXPECT_EQ(s.Hud()->levelText->text(), s.kLevelName);
  EXPECT_EQ(s.Hud()->tryText->text(), "1st try");
  s.t.StepSeconds(3.1);
  EXPECT_FALSE(s.Hud()->headerShown());
}

// A win, and 0.3 s later the results open with it.
TEST(IngamePanelTest, AWonRunOpensTheResultsWithWin) {
  IngameSession s;
  s.StartRun();
  s.t.StepSeconds(1);
  s.State()->EndGame(true);
  EXPECT_TRUE(s.Ingame()->gameEnd);
  s.t.StepSeconds(0.2);
  EXPECT_TRUE(s.results.empty()) << "not before 0.3 s";
  s.t.StepSeconds(0.3);
  ASSERT_EQ(s.results.size(), 1u);
  EXPECT_EQ(s.ResultState(0), "win");
  EXPECT_EQ(s.Current(), ScreenIds::kResultsPanel);
}

struct LossCase {
  const char* name;
  int levelNumber;
  int failsLeft;
  bool checkPointReached;
  TutorailStates tutorial;
  const char* results;  // what the results open with; empty: a restart in place
  int failsAfter;
};

// A loss: with a checkpoint passed the results offer the continue; with the
// fails used up on a level whose next one is open, the skip; otherwise the
// ink covers the screen and the level starts over where it is, counting a
// try and showing the header again.
TEST(IngamePanelTest, ALossLeadsToTheContinueTheSkipOrARestartInPlace) {
  const LossCase cases[] = {
      {"checkpoint", 7, 3, true, TutorailStates::end, "lose", 3},
      {"skip on level 7", 7, 0, false, TutorailStates::end, "skip", 5},
      {"fails left", 7, 2, false, TutorailStates::end, "", 2},
      {"skip during the tutorial", 7, 0, false, TutorailStates::inGameStep5, "", 0},
      {"own level", -1, 0, false, TutorailStates::end, "", 0},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    IngameSession s({.file = "flat", .number = c.levelNumber, .world = c.levelNumber > 0 ? 0 : -1,
                     .tutorial = c.tutorial});
    s.StartRun();
    s.State()->failsLeftUntilSkip = c.failsLeft;
    if (c.checkPointReached) s.State()->cpData.alreadyActivatedCheckPointIDs = {4};
    s.State()->EndGame(false);
    s.t.StepSeconds(0.5);
    if (*c.results) {
      ASSERT_EQ(s.results.size(), 1u);
      EXPECT_EQ(s.ResultState(0), c.results);
    } else {
      EXPECT_TRUE(s.results.empty());
      game::TransitionEffectHandler* ink = game::TransitionEffectHandler::Instance();
      ASSERT_TRUE(s.StepUntil([&] { return s.Tries() == 2; }, 5)) << "the ink's cover restarts the run";
      EXPECT_EQ(s.State()->currentGameState(), GameState::GameStarted);
      EXPECT_FALSE(s.Ingame()->gameEnd);
      EXPECT_NE(game::CharacterHandler::Instance()->ActualCharacter(), nullptr);
      EXPECT_EQ(s.Hud()->tryText->text(), "2nd try");
      EXPECT_TRUE(s.Hud()->headerShown());
      EXPECT_NE(ink, nullptr);
    }
    EXPECT_EQ(s.State()->failsLeftUntilSkip, c.failsAfter);
  }
}

// While the blob runs the panel shows the way to the finish: fully
// visible, its bar and its percent growing with the blob's x.
TEST(IngamePanelTest, TheWayToTheFinishShowsWhileTheBlobRuns) {
  IngameSession s({.file = "pickups", .number = 3, .world = 0});
  s.StartRun();
  game::IngamePanelController* panel = s.Ingame();
  s.t.StepSeconds(0.5);
  const float early = panel->levelPercent->Ratio();
  s.t.StepSeconds(1);
  EXPECT_GT(panel->levelPercent->Ratio(), early);
  EXPECT_GT(panel->levelPercent->MaxValue(), 0);
  const float alpha = panel->gameObject().GetComponent<engine::ui::CanvasGroup>()->alpha;
  EXPECT_EQ(alpha, 1) << "the panel is not held hidden by the screens' fade";
  const float x = game::CharacterHandler::Instance()->ActualCharacter()->transform().position().x;
  EXPECT_EQ(panel->LevelPercentText->text(),
            std::to_string(static_cast<int>(x / panel->levelPercent->MaxValue() * 100)) + "%");
}

// Plays the run on from the recorded touches, pressed at the blob's steps
// as the record says, until the run is over; false when it never ends.
bool PlayOn(IngameSession& s, const game::JumpRecord& record, double seconds) {
  bool down = false;
  auto touch = [](engine::InputEvent::Type type) {
    engine::Input::Inject(engine::InputEvent::Pointer(type, {640, 560}));
  };
  for (double played = 0; played < seconds; played += 1.0 / 60) {
    const game::CharacterMover* blob = game::CharacterHandler::Instance()->ActualCharacter();
    if (!blob || s.State()->currentGameState() == GameState::GameEnded) {
      if (down) touch(engine::InputEvent::Type::PointerUp);
      return true;
    }
    const bool held = record.IsHeldAt(blob->fixedSteps());
    if (held != down) touch(held ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp);
    down = held;
    s.t.Step();
  }
  return false;
}

struct PlayedRunCase {
  const char* name;
  const char* record;
  int failsLeft;
  const char* results;  // empty: the level starts over in place
  const char* file = "flat";
};

// The end of a run as a player reaches it, on the flat level: untouched,
// the blob runs into the platform's side; with fails left the ink covers the
// screen and the level starts over, with none left the skip is offered; a
// hop that carries it past the checkpoint onto a spike ends on the results,
// which offer the continue.
TEST(IngamePanelTest, RunsPlayedFromRecordedTouchesEndAsTheirPlayerWould) {
  const PlayedRunCase cases[] = {
      {"untouched, fails left", "", 3, ""},
      {"untouched, the last fail", "", 1, "skip"},
      {"a hop past the checkpoint", kHopPastTheCheckPoint, 3, "lose", "flat_spike"},
  };
  for (const PlayedRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    IngameSession s({.file = c.file, .number = 7, .world = 0});
    game::PluginManager::SetInvincible(false);
    s.StartRun();
    s.State()->failsLeftUntilSkip = c.failsLeft;
    const std::optional<game::JumpRecord> record = game::JumpRecord::Parse(c.record);
    ASSERT_TRUE(record);
    ASSERT_TRUE(PlayOn(s, *record, 30)) << "the run ends";
    EXPECT_EQ(s.State()->cpData.alreadyActivatedCheckPointIDs.empty(), *c.record == 0);
    s.t.StepSeconds(0.5);
    if (*c.results) {
      ASSERT_EQ(s.results.size(), 1u);
      EXPECT_EQ(s.ResultState(0), c.results);
      continue;
    }
    EXPECT_TRUE(s.results.empty());
    ASSERT_TRUE(s.StepUntil([&] { return s.Tries() == 2; }, 5)) << "the level starts over in place";
    EXPECT_EQ(s.State()->currentGameState(), GameState::GameStarted);
    EXPECT_EQ(s.State()->failsLeftUntilSkip, c.failsLeft - 1);
  }
}

// The developer's switch on the in-game panel: while on, a death does not
// happen; flipped back, the next one ends the run.
TEST(IngamePanelTest, TheInvincibleActionFlipsWhetherTheBlobCanDie) {
  IngameSession s;
  game::PluginManager::SetInvincible(false);
  s.StartRun();
  game::CharacterMover* blob = game::CharacterHandler::Instance()->ActualCharacter();
  ASSERT_NE(blob, nullptr);
  ASSERT_TRUE(s.StepUntil([&] { return !blob->immortal; }, 1)) << "past the spawn's grace";
  s.Ingame()->Invincible();
  blob->Die(true, true, true);
  EXPECT_FALSE(blob->isDead()) << "switched on";
  s.Ingame()->Invincible();
  blob->Die(true, true, true);
  EXPECT_TRUE(blob->isDead()) << "switched off";
}

struct TestRunCase {
  const char* name;
  bool win;
  int platforms;  // touched
  int count;      // of the level
  bool validated;
  int stars;
};

// An editor test run goes back to the editor; only a won run that touched
// every platform proves the level, and a lost one records no stars.
TEST(IngamePanelTest, OnlyAWonTestRunValidatesTheLevel) {
  const TestRunCase cases[] = {
      {"won with every platform", true, 4, 4, true, 3},
      {"won with some", true, 3, 4, false, 2},
      {"lost with every platform", false, 4, 4, false, 0},
      {"lost on a level without platforms", false, 0, 0, false, 0},
      {"won on a level without platforms", true, 0, 0, true, 3},
  };
  for (const TestRunCase& c : cases) {
    SCOPED_TRACE(c.name);
    IngameSession s;
    s.StartRun();
    s.Level().numberOfPlatfroms = c.count;
    s.State()->ActualPlatforms = c.platforms;
    // The mode of a test run, without the editor's own start.
    s.State()->SetSceneMode(SceneMode::Test);
    s.Ingame()->OnGameEnding(c.win);
    const std::string name = s.kLevelName;
    EXPECT_EQ(game::ProtectedPlayerPrefs::GetBool(name + "_Validated", false), c.validated);
    EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt(name + "_stars", 0), c.stars);
    EXPECT_EQ(s.State()->sceneMode(), SceneMode::Edit);
    EXPECT_TRUE(s.results.empty());
  }
}

// The pause button holds the run and raises the pause; resuming after the
// tutorial holds the run for the two-second count-down, in real time.
TEST(IngamePanelTest, PauseAndResumeWithTheCountDown) {
  IngameSession s;
  s.StartRun();
  std::vector<bool> pauses;
  engine::ScopedConnection listening = s.State()->OnGamePaused().Add([&](bool p) { pauses.push_back(p); });
  s.TapOn(s.Hud()->pauseButton->gameObject());
  s.t.Step(20);
  ASSERT_EQ(s.Current(), ScreenIds::kPausePanel);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(s.State()->currentGameState(), GameState::GamePaused);
  EXPECT_FALSE(s.Hud()->headerShown()) << "the pause covers the header";
  s.Pause()->ResumeButton();
  s.t.Step(20);
  ASSERT_EQ(s.Current(), ScreenIds::kIngamePanel);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(s.Hud()->continueCounter->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  s.t.StepSeconds(2.1);
  EXPECT_FALSE(s.Hud()->continueCounter->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(s.State()->paused);
}

// A checkpoint reached shows its title once for two seconds, however often
// the panel was opened before; the ripples of earlier openings are gone.
TEST(IngamePanelTest, ACheckPointShowsItsTitleOnceAfterAnyNumberOfOpenings) {
  IngameSession s({.tutorial = TutorailStates::laborFeed});
  s.StartRun();
  for (int i = 0; i < 3; ++i) {
    s.Ingame()->PauseButton();
    s.t.Step(20);
    s.Pause()->ResumeButton();
    s.t.Step(20);
    ASSERT_EQ(s.Current(), ScreenIds::kIngamePanel);
  }
  game::IngamePanelController* panel = s.Ingame();
  EXPECT_EQ(panel->pooledTapIndicators.size(), static_cast<std::size_t>(panel->numberOfPooledTapIndicators));
  EXPECT_EQ(panel->gameObject().GetComponentsInChildren<game::TapIndicator>(true).size(),
            static_cast<std::size_t>(panel->numberOfPooledTapIndicators));
  engine::GameObject* title = panel->checkPointTitle.Get();
  ASSERT_FALSE(title->activeSelf());
  s.State()->cpData.alreadyActivatedCheckPointIDs.push_back(2);
  int showings = 0;
  int framesShown = 0;
  bool was = false;
  for (int frame = 0; frame < 240; ++frame) {
    s.t.Step();
    const bool shown = title->activeSelf();
    if (shown && !was) ++showings;
    if (shown) ++framesShown;
    was = shown;
  }
  EXPECT_EQ(showings, 1);
  EXPECT_NEAR(framesShown, 120, 3);
}

// During the tutorial the resume goes straight on, to the time scale that
// was in force: a pause taken while the clock stood still resumes to 0.
TEST(IngamePanelTest, DuringTheTutorialAResumeGoesBackToTheFormerTimeScale) {
  IngameSession s({.tutorial = TutorailStates::laborFeed});
  s.StartRun();
  game::Profile::Instance()->TimeScaler(0);
  s.Ingame()->PauseButton();
  s.t.Step(20);
  ASSERT_EQ(s.Current(), ScreenIds::kPausePanel);
  s.Pause()->ResumeButton();
  s.t.Step(20);
  EXPECT_EQ(s.Current(), ScreenIds::kIngamePanel);
  EXPECT_FALSE(s.Hud()->continueCounter->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

// A run that ends while the pause panel is shown reaches its end when the
// player resumes, without a count-down for a run that is over.
TEST(IngamePanelTest, ARunThatEndsWhilePausedGoesOnToItsEndOnResume) {
  IngameSession s;
  s.StartRun();
  s.Ingame()->PauseButton();
  s.t.Step(20);
  s.State()->EndGame(true);
  ASSERT_TRUE(s.Pause()->resumeMessage());
  s.Pause()->ResumeButton();
  s.t.StepSeconds(0.8);
  EXPECT_FALSE(s.Hud()->continueCounter->activeSelf());
  ASSERT_EQ(s.results.size(), 1u);
  EXPECT_EQ(s.ResultState(0), "win");
}

// The back key pauses a run only once the in-game tutorial is over, and
// never leaves the level.
TEST(IngamePanelTest, TheBackKeyPausesOnlyAfterTheTutorial) {
  for (TutorailStates tutorial : {TutorailStates::inGameStep3, TutorailStates::end}) {
    IngameSession s({.tutorial = tutorial});
    s.StartRun();
    EXPECT_TRUE(s.Ingame()->OnBackButtonPressed());
    s.t.Step(20);
    EXPECT_EQ(s.Current(), tutorial == TutorailStates::end ? ScreenIds::kPausePanel : ScreenIds::kIngamePanel);
  }
}

// Going to the background pauses the run; on a how-to-play level during the
// tutorial it freezes the clock instead and gives it back on return.
TEST(IngamePanelTest, TheBackgroundPausesOrFreezesTheRun) {
  {
    IngameSession s({.number = 4, .world = 0});
    s.StartRun();
    engine::BehaviourCalls::OnApplicationPause(*s.Ingame(), true);
    s.t.Step(20);
    EXPECT_EQ(s.Current(), ScreenIds::kPausePanel);
  }
  {
    IngameSession s({.number = 1, .world = 0, .tutorial = TutorailStates::inGameStep1});
    s.StartRun();
    game::Profile::Instance()->TimeScaler(0);  // the card holds the run
    engine::BehaviourCalls::OnApplicationPause(*s.Ingame(), true);
    engine::BehaviourCalls::OnApplicationPause(*s.Ingame(), false);
    s.t.Step(20);
    EXPECT_EQ(s.Current(), ScreenIds::kIngamePanel);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "still frozen behind the card";
  }
}

// The pause panel's restart begins a fresh run and resets the continue's
// price; its map button heads for the menu with the panel to reopen.
TEST(IngamePanelTest, RestartAndMapFromThePause) {
  {
    IngameSession s;
    s.StartRun();
    game::GameStateController::SetRestarts(3);
    s.Ingame()->PauseButton();
    s.t.Step(20);
    s.Pause()->RestartButton();
    s.t.Step(20);
    EXPECT_EQ(s.Current(), ScreenIds::kIngamePanel);
    EXPECT_EQ(s.Tries(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(game::GameStateController::restarts(), 1);
  }
  {
    IngameSession s;
    s.StartRun();
    s.Level().backPanel = "OwnLevels Panel";
    s.Ingame()->PauseButton();
    s.t.Step(20);
    s.Pause()->MapButton();
    std::vector<game::ValueTable> gui = game::Messenger::Instance()->ReceiveMessage("GUI");
    ASSERT_EQ(gui.size(), 1u);
    EXPECT_EQ(gui[0].GetString("OpenPanel").value_or(""), "OwnLevels Panel");
    EXPECT_TRUE(gui[0].Has("OpenPanelMessage")) << "an own level names itself";
  }
}

// The switches write the settings; the panel saves them when it closes.
TEST(IngamePanelTest, ThePauseSwitchesTurnMusicAndSoundOff) {
  IngameSession s;
  s.StartRun();
  s.Ingame()->PauseButton();
  s.t.Step(20);
  game::PlayerData& data = game::Profile::Instance()->GetPlayerData();
  ASSERT_TRUE(data.musicEnabled);
  s.TapOn(*s.Child(s.Pause()->gameObject(), "MusicToggle"));
  s.t.Step(2);
  EXPECT_FALSE(data.musicEnabled);
  EXPECT_TRUE(data.soundEnabled);
  s.TapOn(*s.Child(s.Pause()->gameObject(), "SoundToggle"));
  s.t.Step(2);
  EXPECT_FALSE(data.soundEnabled);
}

}  // namespace
