/*
 * Drives the settings panel inside a running test engine: a test opens it, taps or presses a row,
 * then reads back the profile data, the stored preferences, the mixer and the texts on screen.
 * OptionsSession adds row lookups and the open, tap and leave steps to MenuSession. Fixtures
 * inherit it and get a fresh session per test, while the restart tests build two sessions by hand
 * on one data folder, so the second starts from what the first left on disk. The developer rows
 * are tested in debug builds, where they exist.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device_info.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/scene_names.h"
#include "game/foundation/toggle_button.h"
#include "game/menus/options_panel_controller.h"
#include "game/player/config_database.h"
#include "game/services/local_cloud_save.h"
#include "menu_fixture.h"

using namespace menu_testing;
using game::OptionsPanelController;
using game::SystemLanguage;
using engine::PlayerPrefs;

namespace {

struct OptionsSession : MenuSession {
  // The options are taken by value and moved on, so a caller can pass the same variable to a
  // second session. A false `online` gives a session without a signed-in player.
  explicit OptionsSession(testing_support::TestEngine::Options options = {}, bool online = true)
      : MenuSession(std::move(options), online) {}

  OptionsPanelController* Options() { return ScreenOf<OptionsPanelController>(OptionsPanelController::kId); }
  // Opening and leaving both settle before they return, so a test can look at the panel straight
  // afterwards.
  void Open() {
    manager->OpenPanel(OptionsPanelController::kId);
    Settle();
  }
  void Leave() {
    manager->BackToPreviousPanel();
    Settle();
  }
  engine::GameObject& Row(const std::string& name) {
    engine::GameObject* row = Child(Options()->gameObject(), name);
    EXPECT_NE(row, nullptr) << name;
    return *row;
  }
  std::string LabelOf(const std::string& row) {
    return Row(row).GetComponentInChildren<engine::ui::Text>()->text();
  }
  /// Presses a row's button, wherever the list is scrolled.
  void Press(const std::string& row, const std::string& button) {
    Child(Row(row), button)->GetComponent<engine::ui::Button>()->Press();
    Settle();
  }
  // This goes through a tap on the control, unlike Press, which calls the button itself. A row far
  // down the list therefore has to be scrolled into view first.
  void Toggle(const std::string& row) {
    TapOn(*Child(Row(row), "Toggle"));
    Settle(2);
  }
  // Reads the live level in decibels from the mixer, not the saved setting, so a test can tell
  // whether a toggle had an audible effect or merely changed the data.
  float Mixer(const char* parameter) {
    float db = 0;
    game::AudioConfigDatabase::Instance()->audioMixer->GetFloat(parameter, db);
    return db;
  }
};

struct OptionsTest : testing::Test, OptionsSession {};

// Music and sound effects change the mixer at the tap and are stored, so a
// restart finds them as they were left.
TEST(OptionsRestartTest, MusicAndSoundTakeEffectAtOnceAndSurviveARestart) {
  using Mixer = game::AudioConfigDatabase;
  for (const char* row : {"Music", "Sound"}) {
    SCOPED_TRACE(row);
    // One loop body serves both rows: the flag picks the mixer parameter that must change and the
    // one that must stay as it was.
    const bool music = std::string(row) == "Music";
    const char* changed = music ? Mixer::kMusicVolume : Mixer::kSoundVolume;
    const char* other = music ? Mixer::kSoundVolume : Mixer::kMusicVolume;
    // The folder is declared before both sessions, so it outlives them; its path is what links the
    // second session to the first.
    testing_support::TempDir folder("options-sound");
    testing_support::TestEngine::Options options;
    options.dataDir = folder.path();
    float own = 0, otherOwn = 0;
    {
      OptionsSession s(options);
      // Both levels are noted before the panel is touched. They serve as the reference for the
      // untouched channel now and for switching back on after the restart.
      own = s.Mixer(changed);
      otherOwn = s.Mixer(other);
      s.Open();
      s.Toggle(row);
      EXPECT_EQ(music ? s.data().musicEnabled : s.data().soundEnabled, false);
      EXPECT_EQ(s.Mixer(changed), -80);
      EXPECT_EQ(s.Mixer(other), otherOwn) << "the other one stays";
    }
    // The first session has been destroyed at the end of its block, so nothing in its memory can
    // answer for this one.
    OptionsSession s(options);
    EXPECT_EQ(music ? s.data().musicEnabled : s.data().soundEnabled, false);
    s.Open();
    EXPECT_EQ(s.Mixer(changed), -80);
    EXPECT_EQ(s.Child(s.Row(row), "Toggle")->GetComponent<game::ToggleButton>()->currentState(), 0);
    // Switching back on must restore the level measured at the very start, not just some value
    // above -80.
    s.Toggle(row);
    EXPECT_EQ(s.Mixer(changed), own);
  }
}

TEST_F(OptionsTest, TheTogglesAnswerOnlyWhileThePanelIsOpenAndOncePerTap) {
  // Three rounds of opening and leaving come first, so a handler that one of them left attached
  // would still be there when the panel opens for the fourth time.
  for (int i = 0; i < 3; ++i) {
    Open();
    Leave();
  }
  auto* music = Options()->musicToggle.Get();
  // Raises the toggle's event directly with 0, the off state, because a closed panel cannot be
  // tapped. A handler still attached would switch the music off.
  music->onToggle(0);
  EXPECT_TRUE(data().musicEnabled) << "closed, the panel does not listen";
  Open();
  Toggle("Music");
  EXPECT_FALSE(data().musicEnabled);
  Toggle("Music");
  EXPECT_TRUE(data().musicEnabled) << "one handler: two taps are off and on again, not four flips";
}

TEST_F(OptionsTest, TheLanguageButtonTextsTheOpenPanelAnewAndStoresItsChoice) {
  // The running language and the stored index are both fixed, so the first tap leads from 0 to 1
  // whatever language the device uses.
  ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(SystemLanguage::English));
  PlayerPrefs::SetInt(game::Profile::kLanguageIdKey, 0);
  Open();
  struct Step {
    int stored;
    const char* name;
    const char* music;
    const char* title;
  };
  EXPECT_EQ(LabelOf("Music"), "Music");
  // Three taps visit the indexes 1, 2 and 0, so the last step also covers the wrap from the end of
  // the list to its start.
  for (const Step& step : {Step{1, "简体中文", "音乐", "设置"}, Step{2, "繁體中文", "音樂", "設定"},
                           Step{0, "English", "Music", "Settings"}}) {
    SCOPED_TRACE(step.name);
    TapOn(*Child(Row("Language"), "LanguageButton"));
    Settle(2);
    // The default of -1 is no valid index, so a key that was not written cannot pass for English,
    // which is 0.
    EXPECT_EQ(PlayerPrefs::GetInt(game::Profile::kLanguageIdKey, -1), step.stored);
    EXPECT_EQ(Options()->languageText->text(), step.name);
    EXPECT_EQ(LabelOf("Music"), step.music) << "the open panel speaks the new language at once";
    engine::GameObject& window = Options()->buttonsScroll->gameObject().transform().parent()->gameObject();
    EXPECT_EQ(Child(window, "Title")->GetComponent<engine::ui::Text>()->text(), step.title);
    // Index 0 is English and expects the regular weight; 1 and 2 are the Chinese languages and
    // expect bold.
    EXPECT_EQ(Child(Row("Music"), "Text")->GetComponent<engine::ui::Text>()->bold, step.stored != 0)
        << "Chinese labels are bold";
  }
}

TEST_F(OptionsTest, AStoredLanguageOutsideTheListFallsBackToTheDevicesLanguage) {
  auto* localization = game::LocalizationManager::Instance();
  // The expected index is worked out from the device's own language, so the test does not depend
  // on the machine it runs on.
  const int device = localization->GetLanguageIndex(game::SystemLanguageFromCode(engine::DeviceInfo::language()));
  // With three languages the valid indexes are 0 to 2: -1 lies just below them, 3 just above and
  // 40 far outside.
  for (int stored : {-1, 3, 40}) {
    SCOPED_TRACE(stored);
    // Starting from another language shows that the panel really switches; had it left the
    // language alone, the check would fail on any device not set to Traditional Chinese.
    localization->SetLanguage(SystemLanguage::ChineseTraditional);
    PlayerPrefs::SetInt(game::Profile::kLanguageIdKey, stored);
    Open();
    EXPECT_EQ(Options()->currentLanguageIndex, device);
    EXPECT_EQ(localization->CurrentLanguage()->Id(), localization->Languages()[device].Id());
    EXPECT_EQ(Options()->languageText->text(), localization->Languages()[device].Name());
    // The stored index is read when the panel opens, so it has to be left before the next value
    // can be tried.
    Leave();
  }
}

TEST(OptionsCloudTest, CloudSaveWithoutASignedInPlayerStaysOffAndSaysSoOnce) {
  OptionsSession s({}, false);
  // The setting starts on in other sessions, so it is switched off here to make the taps attempts
  // to turn it on.
  s.data().autoSyncEnabled = false;
  s.Open();
  // The second tap comes while the message from the first is still open. The popup list must then
  // hold that one message, not two.
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    s.Toggle("CloudSave");
    s.Settle();
    EXPECT_FALSE(s.data().autoSyncEnabled);
    EXPECT_EQ(s.Options()->autoSyncToggle->currentState(), 0);
    EXPECT_EQ(s.manager->openedPopups(), std::vector<std::string>{game::MessagePopupController::kId});
  }
  EXPECT_EQ(s.ScreenOf<game::MessagePopupController>(game::MessagePopupController::kId)->messageBox->text(),
            game::LocalizationManager::Instance()->GetString("ID_CLOUD_NOT_AVAILABLE"));
}

TEST_F(OptionsTest, CloudSaveWithASignedInPlayerFollowsTheToggle) {
  Open();
  // A session is online unless told otherwise and starts with the sync on, so the first tap turns
  // it off and the second turns it on again.
  Toggle("CloudSave");
  EXPECT_FALSE(data().autoSyncEnabled);
  Toggle("CloudSave");
  EXPECT_TRUE(data().autoSyncEnabled);
  EXPECT_TRUE(manager->openedPopups().empty());
}

TEST_F(OptionsTest, TheSliderFollowsTheList) {
  Open();
  EXPECT_NEAR(Options()->buttonsSlider->value(), 1, 1e-4) << "the list opens at its top";
  // Positions run from 1 at the top of the list to 0 at its end, so 0.25 lies three quarters of
  // the way down.
  Options()->buttonsScroll->SetVerticalNormalizedPosition(0.25f);
  Settle(2);
  // The slider is compared with the position the list itself reports, not with 0.25, so the check
  // holds even if layout shifts the list a little.
  EXPECT_NEAR(Options()->buttonsSlider->value(), Options()->buttonsScroll->verticalNormalizedPosition(), 1e-4);
  Leave();
  Open();
  // The panel was left well below the top, so a position of 1 shows that reopening scrolls the
  // list back.
  EXPECT_NEAR(Options()->buttonsScroll->verticalNormalizedPosition(), 1, 1e-4);
}

// "Start over" asks first; yes empties every stored setting and the player's
// state (the cloud copy too), and the app starts again on its first scene. A
// real restart afterwards finds a new player.
TEST(OptionsResetTest, AResetFollowedByARestartFindsANewPlayer) {
  testing_support::TempDir folder("options-reset");
  testing_support::TestEngine::Options options;
  options.dataDir = folder.path();
  {
    OptionsSession s(options);
    std::vector<std::string> scenes;
    // The splash scene is replaced by a loader that just notes its name, which makes the app's new
    // start visible without running the real first scene.
    s.t.RegisterScene(game::SceneNames::kSplash, [&] { scenes.push_back("splash"); });
    // The values set here differ from a new player's: 500 coins against 0, music off against on, a
    // finished tutorial against its first step. An item the reset forgot would show up below.
    s.data().SetCoin(500);
    s.data().musicEnabled = false;
    s.profile->tutorialState = game::TutorailStates::end;
    game::ProtectedPlayerPrefs::SetInt("Level 3_stars", 3);
    PlayerPrefs::SetInt(game::Profile::kLanguageIdKey, 2);
    ASSERT_TRUE(s.profile->Save(true));
    s.Settle();
    auto* cloud = game::PluginManager::localCloud();
    // The cloud file has to exist beforehand, or its absence after the reset would prove nothing.
    ASSERT_TRUE(cloud->CloudFileIsExist(game::ProfileCloudData::saveId));

    s.Open();
    s.Press("StartOver", "ResetButton");
    auto* question = s.ScreenOf<game::MessagePopupController>(game::MessagePopupController::kId);
    ASSERT_TRUE(s.IsShown(game::MessagePopupController::kId));
    EXPECT_EQ(question->messageBox->text(),
              game::LocalizationManager::Instance()->GetString("ID_OPTIONS_RESET_QUESTION"));
    s.TapOn(question->Button(game::MessageButtonType::Yes)->gameObject());
    s.Settle(2);
    // One entry means that the first scene was loaded once, not twice.
    EXPECT_EQ(scenes, std::vector<std::string>{"splash"});
    EXPECT_EQ(s.data().coin(), 0);
    EXPECT_TRUE(s.data().musicEnabled);
    EXPECT_EQ(s.profile->tutorialState, game::TutorailStates::inGameStep1);
    EXPECT_FALSE(game::ProtectedPlayerPrefs::HasKey("Level 3_stars"));
    EXPECT_FALSE(PlayerPrefs::HasKey(game::Profile::kLanguageIdKey));
    EXPECT_FALSE(cloud->CloudFileIsExist(game::ProfileCloudData::saveId));
  }
  // This session reads from disk, so it catches a reset that cleared memory while old values
  // stayed in the files, or that were written back when the first session ended.
  OptionsSession s(options);
  EXPECT_EQ(s.data().coin(), 0);
  EXPECT_TRUE(s.data().musicEnabled);
  EXPECT_EQ(s.profile->tutorialState, game::TutorailStates::inGameStep1);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Level 3_stars", 0), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(game::Profile::kLanguageIdKey));
}

TEST_F(OptionsTest, SayingNoToTheResetKeepsEverything) {
  data().SetCoin(500);
  Open();
  Press("StartOver", "ResetButton");
  auto* question = ScreenOf<game::MessagePopupController>(game::MessagePopupController::kId);
  TapOn(question->Button(game::MessageButtonType::No)->gameObject());
  Settle();
  EXPECT_EQ(data().coin(), 500);
  // A later yes to another question resets nothing either.
  manager->OpenMessagePopup("Sure?", false, {game::MessageButtonType::Yes});
  Settle();
  // The same popup controller serves both questions. A reset handler still attached after the no
  // would run on this yes and take the 500 coins down to 0.
  TapOn(question->Button(game::MessageButtonType::Yes)->gameObject());
  Settle();
  EXPECT_EQ(data().coin(), 500);
}

TEST_F(OptionsTest, TheDailyGiftButtonOpensThePremiumRewardPopup) {
  Open();
  Press("DailyGift", "GiftButton");
  EXPECT_TRUE(IsShown(game::ScreenIds::kPremiumRewardPopup));
  // The gift comes as a popup, so the settings remain the current panel underneath.
  EXPECT_EQ(manager->GetCurrentlyOpenPanelID(), OptionsPanelController::kId) << "over the settings";
}

TEST_F(OptionsTest, TheDeveloperHandlersExistOnlyInDebugBuilds) {
  Open();
  // Comparing presence with the build's constant lets one test cover both builds: the rows must be
  // there in debug and absent otherwise.
  EXPECT_EQ(Child(Options()->gameObject(), "Developer") != nullptr, OptionsPanelController::kHasDeveloperHandlers);
  EXPECT_EQ(Child(Options()->gameObject(), "GodMode") != nullptr, OptionsPanelController::kHasDeveloperHandlers);
}

#ifndef NDEBUG
TEST_F(OptionsTest, EachDeveloperButtonDoesItsOneThing) {
  struct Case {
    const char* button;
    // The check receives the fixture as an argument, so the lambdas in the table need no captures
    // to reach its session.
    std::function<bool(OptionsTest&)> done;
  };
  // The cases share one session and run in this order, so amounts add up: AddDNA brings the
  // snippets to 20, and AddTenDNA adds 100 to reach 120. UnlockAll has to come before CompleteAll,
  // because it expects completeAll to be still false.
  const std::vector<Case> cases = {
      {"AddCoin", [](OptionsTest& o) { return o.data().coin() == 1000; }},
      {"AddTokens", [](OptionsTest& o) { return o.data().reviveToken() == 5; }},
      {"AddDNA", [](OptionsTest& o) { return o.data().recipeSnippet() == 20; }},
      {"AddTenDNA", [](OptionsTest& o) { return o.data().recipeSnippet() == 120; }},
      {"PurpleStars", [](OptionsTest& o) { return o.data().dailyPurplestar == 3; }},
      {"BurnLiquids", [](OptionsTest& o) { return o.Liquids() == std::vector<float>(5, 0); }},
      {"DailyReward",
       [](OptionsTest& o) {
         // The clock runs on between the press and the check, so a range is tested: the next
         // opening must still lie ahead, but no more than 30 seconds away.
         return o.data().nextOpening - game::TimeManager::Now() <= 30 * game::TimeManager::TicksPerSecond &&
                o.data().nextOpening > game::TimeManager::Now();
       }},
      {"MyLevels", [](OptionsTest& o) { return o.data().myLevelsDebug; }},
      {"UnlockAll", [](OptionsTest&) { return game::ConfigDatabase::unLockAll && !game::ConfigDatabase::completeAll; }},
      {"CompleteAll", [](OptionsTest&) { return game::ConfigDatabase::completeAll; }},
      {"LevelItems", [](OptionsTest&) { return game::ConfigDatabase::unlockLevelItem; }},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    engine::GameObject* button = Child(Options()->gameObject(), c.button);
    ASSERT_NE(button, nullptr);
    // No Settle follows the press, so the handler must have done its work by the time Press
    // returns.
    button->GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(c.done(*this));
  }
  // These flags are static and outlive the fixture; left on, they would change later tests in the
  // same process.
  game::ConfigDatabase::unLockAll = game::ConfigDatabase::completeAll = game::ConfigDatabase::unlockLevelItem = false;
  // What they changed is saved.
  EXPECT_TRUE(profile->Load());
  // Load has just replaced the data in memory, so these numbers come from the store.
  EXPECT_EQ(data().coin(), 1000);
  EXPECT_EQ(data().dailyPurplestar, 3);
}

TEST_F(OptionsTest, GodModeIsAToggleOfItsOwn) {
  Open();
  // Toggle needs the row on screen, so the list is first moved to its end, position 0.
  Options()->buttonsScroll->SetVerticalNormalizedPosition(0);
  Settle(2);
  Toggle("GodMode");
  EXPECT_TRUE(data().godMode);
}

// The developer's reset leaves no half state: memory, store and disk all
// hold the new player's values at once, the language and the cloud copy stay.
TEST(OptionsResetTest, TheDevelopersProgressResetIsWhole) {
  testing_support::TempDir folder("options-progress");
  testing_support::TestEngine::Options options;
  options.dataDir = folder.path();
  {
    OptionsSession s(options);
    s.data().SetCoin(700);
    s.data().godMode = true;
    game::ProtectedPlayerPrefs::SetInt("Level 3_stars", 3);
    PlayerPrefs::SetInt(game::Profile::kLanguageIdKey, 1);
    ASSERT_TRUE(s.profile->Save(true));
    s.Settle();
    s.Open();
    s.Child(s.Options()->gameObject(), "ResetProgress")->GetComponent<engine::ui::Button>()->Press();
    // There is no Settle between the press and these checks, so a reset that finished some frames
    // later would fail.
    EXPECT_EQ(s.data().coin(), 0);
    EXPECT_FALSE(s.data().godMode);
    EXPECT_EQ(s.Options()->godmodeToggle->currentState(), 0) << "the panel shows the new state";
    EXPECT_FALSE(game::ProtectedPlayerPrefs::HasKey("Level 3_stars"));
    // A save now writes the new state, not the old one back.
    ASSERT_TRUE(s.profile->Save(false));
    EXPECT_FALSE(game::ProtectedPlayerPrefs::HasKey("Level 3_stars"));
    EXPECT_TRUE(game::PluginManager::localCloud()->CloudFileIsExist(game::ProfileCloudData::saveId));
  }
  OptionsSession s(options);
  EXPECT_EQ(s.data().coin(), 0);
  EXPECT_FALSE(s.data().godMode);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Level 3_stars", 0), 0);
  // The stored language was 1 and must survive the reset. The default of -1 would expose a lost
  // key, whereas 0 for the stars above stands for a level without any.
  EXPECT_EQ(PlayerPrefs::GetInt(game::Profile::kLanguageIdKey, -1), 1);
}
#endif

// The parameter pairs a language with the text that names its screenshots and its test.
struct OptionsScreenshotTest : testing::TestWithParam<std::pair<SystemLanguage, std::string>>, OptionsSession {
  OptionsScreenshotTest() : OptionsSession(Offscreen()) {}
};

TEST_P(OptionsScreenshotTest, TheSettingsAndTheEndOfTheList) {
  // The pictures need a window to draw into; a machine without one skips the test and does not
  // fail it.
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  const auto& [language, name] = GetParam();
  // The index is stored before the panel opens, because the panel takes its language from there on
  // opening.
  PlayerPrefs::SetInt(game::Profile::kLanguageIdKey, game::LocalizationManager::Instance()->GetLanguageIndex(language));
  // With the sound off and the music still on, the picture shows a toggle in both positions.
  data().soundEnabled = false;
  Settle(2);
  manager->OpenPanel(OptionsPanelController::kId);
  Settle(45);
  // Looks through the texts under the whole panel, so a single label reading "not found" fails in
  // the language where it occurs.
  for (auto* text : Options()->gameObject().GetComponentsInChildren<engine::ui::Text>()) {
    EXPECT_EQ(text->text().find("not found"), std::string::npos) << text->text();
  }
  Screenshot("options_" + name + ".png");
  Options()->buttonsScroll->SetVerticalNormalizedPosition(0);
  Settle(2);
  Screenshot("options_end_" + name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsScreenshotTest, testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param.second; });

}  // namespace
