// The level lists, the description, nickname and share screens, and the
// competition's crates, in the menu scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codec/qr_code.h"
#include "engine/core/game_object.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/level/level_manager.h"
#include "game/menus/menu_fixture.h"
#include "game/online/input_name.h"
#include "game/online/level_description_panel_controller.h"
#include "game/online/level_lists.h"
#include "game/online/online_level_manager.h"
#include "game/online/level_editor_item.h"
#include "game/online/online_competition_panel_controller.h"
#include "game/online/online_level_rules.h"
#include "game/online/online_test_levels.h"
#include "game/online/own_level_panel_controller.h"
#include "game/online/qr_code_manager.h"
#include "game/online/reward_container.h"
#include "game/online/share_panel_controller.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/plugin_manager.h"

namespace {

using game::LevelDescriptionPanelController;
using game::OnlineCompetitionPanelController;
using game::ProtectedPlayerPrefs;
using game::RewardContainer;
using game::ScreenIds;
using game::SharePanelController;
using game::ValueTable;

// Joins a running menu scene to the test class, so each test starts with its own session. The
// screenshot fixtures below derive from it and pass other engine options through the constructor.
struct OnlineScreensTest : testing::Test, menu_testing::MenuSession {
  explicit OnlineScreensTest(testing_support::TestEngine::Options options = {}) : MenuSession(std::move(options)) {
    // Nothing here reaches a level server.
    engine::PlayerPrefs::SetInt("ForceOffline", 1);
    // The nickname is set both in the profile data and under the name popup's own preference key,
    // so both places agree on who the player is.
    data().SetNickName("Tester");
    engine::PlayerPrefs::SetString(game::InputName::kNickNameKey, "Tester");
  }
  /// An own level file in the data folder; its level code.
  std::string WriteLevel(const std::string& file, int variant = 0) {
    const auto bytes = online_testing::LevelFileBytes(variant);
    EXPECT_TRUE(engine::AtomicFile::Write(game::LevelManager::LevelPath() + file + ".bytes", bytes));
    // Only the part before the semicolon is hashed, since a downloaded level's file name carries
    // its code after it: "gamma;111..." is hashed as "gamma". Without a semicolon, find gives npos
    // and the whole name is used. An empty result means that no code could be made.
    return game::OnlineLevelRules::LevelCode(file.substr(0, file.find(';')), bytes).value_or("");
  }
  // Opens the description with the given values and returns its controller, which is null if the
  // screen has none. A call without a levelName describes a new level. Tests call this several
  // times, and going through Home each time makes the panel open afresh with the new values.
  LevelDescriptionPanelController* Describe(ValueTable values) {
    // From another screen, as the lists open it.
    manager->OpenPanel("Home");
    Settle();
    manager->OpenPanel(ScreenIds::kLevelDescriptionPanel, std::move(values));
    Settle();
    return ScreenOf<LevelDescriptionPanelController>(ScreenIds::kLevelDescriptionPanel);
  }
  std::string TopPopup() { return manager->GetTopPopup(); }
};

// What the description shows of each kind of level, as "shown" names.
std::vector<std::string> Shown(LevelDescriptionPanelController& d) {
  // The names come out in the order of the add calls below, not in screen order, and the expected
  // lists in the tests rely on that. A control that is absent counts as not shown, so a null
  // object is skipped.
  std::vector<std::string> shown;
  auto add = [&](const char* name, engine::GameObject* object) {
    if (object && object->activeSelf()) shown.push_back(name);
  };
  add("build", d.buildEnable.Get());
  add("locked", d.buildDisable.Get());
  add("play", d.play ? &d.play->gameObject() : nullptr);
  add("share", d.share ? &d.share->gameObject() : nullptr);
  add("finished", d.valid.Get());
  add("unfinished", d.notValid.Get());
  return shown;
}

TEST_F(OnlineScreensTest, TheDescriptionOffersWhatEachKindOfLevelAllows) {
  const std::string code = "11112222333344445555" "06667777888899990000";
  // Progress of a downloaded level is kept under its full file name, code included, so it stays
  // apart from an own level that is also called "b". The value 2 turns on the first two of the
  // three star toggles checked below.
  ProtectedPlayerPrefs::SetInt("b;" + code + "_stars", 2);
  // Building needs 25 stars, as the "10/25" text below shows. Ten keeps it locked for the own
  // level, and the later 30 unlocks it.
  data().stars = 10;
  LevelDescriptionPanelController* d = Describe({{"levelName", "b;" + code}, {"Author", "Ann"}});
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Shown(*d), std::vector<std::string>{"play"}) << "a downloaded level is played, not built or shared";
  EXPECT_EQ(d->levelNameField->text(), "b");
  EXPECT_NE(d->levelHash->text().find(code), std::string::npos) << d->levelHash->text();
  EXPECT_EQ(d->creator->text(), "Ann");
  EXPECT_EQ((std::vector<bool>{d->stars[0]->isOn(), d->stars[1]->isOn(), d->stars[2]->isOn()}),
            (std::vector<bool>{true, true, false}));

  // An own level never finished: no play, and sharing is refused.
  d = Describe({{"levelName", "mine"}, {"Author", "Tester"}});
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"locked", "share", "unfinished"}));
  EXPECT_EQ(d->starText->text(), "10/25");
  // The share button is shown for an unfinished level, but pressing it only brings up a message.
  d->Share();
  Settle();
  EXPECT_EQ(TopPopup(), ScreenIds::kMessagePopup);
  // The message has to go before the next description opens, or it would still be the top popup.
  manager->CloseAllPopup(true);
  Settle();

  // Finished once, with the stars to build.
  ProtectedPlayerPrefs::SetBool("mine_Validated", true);
  data().stars = 30;
  d = Describe({{"levelName", "mine"}, {"Author", "Tester"}});
  EXPECT_EQ(Shown(*d), (std::vector<std::string>{"build", "play", "share", "finished"}));
}

TEST_F(OnlineScreensTest, ANewLevelsTypedNameLosesItsEmojiAndMayNotTakeAnExistingFile) {
  WriteLevel("taken");
  LevelDescriptionPanelController* d = Describe({{"Author", "Tester"}});
  ASSERT_NE(d, nullptr);
  // No levelName was passed, and that is what makes the screen treat the level as a new one.
  EXPECT_TRUE(d->isNewLevel);
  // The four escaped bytes are one emoji in UTF-8. Only they are removed, so the spaces on either
  // side remain and the stored name has two spaces in a row.
  d->levelNameField->SetText("Sky \xF0\x9F\x98\x80 run");
  EXPECT_EQ(d->levelName, "Sky  run");
  d->levelNameField->SetText("taken");
  // The name itself is allowed while typing. The clash with the file written above is found only
  // when building starts.
  d->Build();
  Settle();
  EXPECT_EQ(TopPopup(), ScreenIds::kMessagePopup) << "a new level may not replace an own one";
}

TEST(NicknameTest, ANicknameIsOneToTwelveCharactersWithoutASemicolon) {
  testing_support::TestEngine engine;
  // Length is counted neither in bytes nor in whole characters. Twelve Chinese characters take 36
  // bytes in UTF-8 and still pass, while an emoji counts as two, as in UTF-16: six of them make 12
  // and pass, and one more letter makes 13 and fails.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false},
      {"Blobmaster12", true},
      {"Blobmaster123", false},
      {"a;b", false},
      {"果冻果冻果冻果冻果冻果冻", true},
      {"果冻果冻果冻果冻果冻果冻果", false},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(game::InputName::IsNickname(name), ok) << name;
}

TEST_F(OnlineScreensTest, TheOwnListShowsOwnLevelsOnlyAndTheNicknamePopupLeadsThere) {
  WriteLevel("alpha");
  WriteLevel("beta", 1);
  // Two of the four files must stay out of the list: this one has a code after its name, which
  // marks a downloaded level, and the next one is an autosave.
  WriteLevel("gamma;" + std::string(40, '1'));
  WriteLevel("old AUTOSAVE");
  manager->OpenPanel(ScreenIds::kOwnLevelsPanel);
  Settle();
  auto* own = ScreenOf<game::OwnLevelPanelController>(ScreenIds::kOwnLevelsPanel);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->levelAmount, 2);
  std::vector<std::string> rows;
  for (auto* child : own->container->transform().children()) {
    // The container may also hold inactive children, so only active ones are counted as rows.
    if (child->gameObject().activeSelf()) rows.push_back(child->gameObject().name());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"alpha", "beta"}));

  // A tap on a row opens its description with its name and author.
  own->container->transform().children()[0]->gameObject().GetComponent<game::LevelEditorItem>()->LoadLevel();
  Settle();
  auto* d = ScreenOf<LevelDescriptionPanelController>(ScreenIds::kLevelDescriptionPanel);
  ASSERT_TRUE(d && d->gameObject().activeSelf());
  EXPECT_EQ(d->levelName, "alpha");
  EXPECT_EQ(d->author, "Tester");
}

TEST_F(OnlineScreensTest, ACrateGrantsEachOpeningsPackOnceAndAWatchedVideoOnceMore) {
  game::PluginManager::localVideos()->videoSeconds = 0.1;
  // Five purple stars reach the first crate's mark but not the second's, which gives one crate
  // that opens and one that does not.
  data().dailyPurplestar = 5;
  manager->OpenPanel(ScreenIds::kOnlineLevelsPanel);
  Settle();
  auto* online = ScreenOf<OnlineCompetitionPanelController>(ScreenIds::kOnlineLevelsPanel);
  ASSERT_NE(online, nullptr);
  RewardContainer* crate = online->lootSections[0].rContainer.Get();
  ASSERT_EQ(crate->currentState, RewardContainer::ContainerStates::Openable);
  EXPECT_NE(online->lootSections[1].rContainer->currentState, RewardContainer::ContainerStates::Openable);
  // The coin checks below are relative to this balance: 50 more after opening, 100 after the
  // video, still 100 after a second video, and 150 after the next opening.
  const int coins = data().coin();

  crate->Open();
  EXPECT_EQ(data().coin(), coins + 50);
  EXPECT_TRUE(online->rewardOpened());
  for (const auto& card : crate->instantiatedRewards) {
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->iconHolder->transform().children().empty()) << "each reward card shows what it grants";
  }
  // While a crate's rewards are on show, neither this call nor opening another crate may end that
  // state. Only Close on the open crate does, as checked further down.
  online->OnBackButton();
  online->lootSections[1].rContainer->Open();
  Settle();
  EXPECT_TRUE(online->rewardOpened()) << "the back control and other crates wait while one is open";

  // The extra pack arrives only after the video has played, so the balance is read after settling
  // and not right after the call.
  crate->DoubleRewards();
  Settle(60);
  EXPECT_EQ(data().coin(), coins + 100);
  crate->DoubleRewards();
  Settle(60);
  EXPECT_EQ(data().coin(), coins + 100) << "one opening doubles once";
  crate->Close();
  EXPECT_FALSE(online->rewardOpened());

  // Two days on, the same crate opens again and grants only its new pack.
  ProtectedPlayerPrefs::SetLong(std::string(RewardContainer::kLastOpenedKey) + "0",
                                game::TimeManager::Now() - 2 * 24 * game::TimeManager::TicksPerHour);
  // The crates' states are worked out again here; changing the stored time does not by itself make
  // the crate openable.
  online->InitProgressbars();
  ASSERT_EQ(crate->currentState, RewardContainer::ContainerStates::Openable);
  crate->Open();
  EXPECT_EQ(data().coin(), coins + 150);
  // The cards of the first opening must be gone by now. If they were kept, the list would be
  // longer and the old pack could be granted again.
  EXPECT_EQ(crate->instantiatedRewards.size(), 3u);
}

TEST_F(OnlineScreensTest, AScannedTextThatIsNoLevelCodeIsRefusedWithAMessage) {
  manager->OpenPanel(ScreenIds::kSharePanel);
  Settle();
  auto* share = ScreenOf<SharePanelController>(ScreenIds::kSharePanel);
  ASSERT_NE(share, nullptr);
  // The texts are a single line, a second line that is a path, three lines, and a second line of
  // 39 digits, which is one short of a level code.
  for (const std::string& text : std::vector<std::string>{"one line", "http://h:1200/get\n../../etc/passwd", "a\nb\nc",
                                 "http://h:1200/get\n" + std::string(39, '1')}) {
    // Cleared in each round, so that a mark left by the previous text cannot make this one pass.
    share->qrCodeManager->failCheck->SetActive(false);
    share->OnScanned(text);
    Settle();
    EXPECT_TRUE(share->qrCodeManager->failCheck->activeSelf()) << text;
    EXPECT_EQ(TopPopup(), ScreenIds::kMessagePopup) << text;
    manager->CloseAllPopup(true);
    Settle();
  }
  // Refusing has to happen before anything is written, so the data folder holds no downloaded
  // level after all four texts.
  EXPECT_TRUE(game::LevelLists::DownloadedLevels(game::LevelManager::LevelPath()).empty());
}

// The parameter is a language and its name. The name ends up in the screenshot file names and in
// the test names.
struct OnlineScreenshotTest : testing::WithParamInterface<std::pair<game::SystemLanguage, std::string>>,
                              OnlineScreensTest {
  OnlineScreenshotTest() : OnlineScreensTest(menu_testing::Offscreen()) {}
};

// The levels every screenshot shows: three own ones, one finished, and a
// downloaded one; purple stars part way up the competition.
void FurnishScreenshotLevels(OnlineScreensTest& test) {
  test.data().soundEnabled = false;
  engine::GameObject::Create("OnlineLevelManager")->AddComponent<game::OnlineLevelManager>();
  // Each level gets its own variant, 1 to 3 here and 5 for the downloaded one, so that their bytes
  // and therefore their codes differ.
  int variant = 0;
  for (const char* level : {"Jelly Hills", "Spike Alley", "Long Jump"}) test.WriteLevel(level, ++variant);
  ProtectedPlayerPrefs::SetInt("Jelly Hills_stars", 3);
  ProtectedPlayerPrefs::SetBool("Jelly Hills_Validated", true);
  // The file name needs the real code of this name and these bytes. The shape test builds the same
  // name again to open this level, so the name and the variant must change in both places
  // together.
  test.WriteLevel("Frog Pond;" + online_testing::SharedLevel("Frog Pond", online_testing::LevelFileBytes(5))._id, 5);
  // Seven is above the five that open the first crate in the crate test, and the shape test needs
  // that crate openable.
  test.data().dailyPurplestar = 7;
  test.data().stars = 31;
  test.Settle(2);
}

void UseLanguage(game::SystemLanguage language) {
  // The preference holds the language's index in the manager's list, not the enum value. The call
  // below then switches the running scene, so the setting and the screen agree.
  engine::PlayerPrefs::SetInt(game::Profile::kLanguageIdKey,
                              game::LocalizationManager::Instance()->GetLanguageIndex(language));
  game::LocalizationManager::Instance()->SetLanguage(language);
}

TEST_P(OnlineScreenshotTest, TheListsTheDescriptionAndAShareCardWhoseCodeReadsBack) {
  // Without a window there is nothing to draw or read back, so the test is skipped rather than
  // failed.
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  const auto& [language, name] = GetParam();
  UseLanguage(language);
  FurnishScreenshotLevels(*this);

  manager->OpenPanel(ScreenIds::kOwnLevelsPanel);
  Settle(45);
  Screenshot("online_own_levels_" + name + ".png");
  manager->OpenPanel(ScreenIds::kOnlineLevelsPanel);
  Settle(45);
  Screenshot("online_levels_" + name + ".png");
  Describe({{"levelName", "Jelly Hills"}, {"Author", "Tester"}});
  Settle(45);
  Screenshot("online_level_description_" + name + ".png");

  manager->OpenPanel(ScreenIds::kSharePanel,
                     ValueTable{{"levelName", "Jelly Hills"}, {"qr", "Jelly Hills"}, {"share", true}, {"Author", "Tester"}});
  Settle(120);
  auto* share = ScreenOf<SharePanelController>(ScreenIds::kSharePanel);
  ASSERT_NE(share, nullptr);
  // Checked before the card is read, so that the comparison below is made against a real code.
  ASSERT_FALSE(share->code.empty());
  // The same image that is saved is also decoded, so the check covers the card as drawn, with its
  // size and surroundings, and not just the text behind it.
  const engine::Image frame = Screenshot("online_share_card_" + name + ".png");
  // The card on screen reads back, by the game's own reader, as this level.
  const auto text = engine::QrCode::Decode(frame);
  ASSERT_TRUE(text);
  EXPECT_EQ(game::LevelLists::CodeOfQrText(*text), share->code);

  // Opened last, because the popup would lie over the card that had to be read.
  manager->OpenPopup(ScreenIds::kInputNamePopup);
  Settle(45);
  Screenshot("online_nickname_" + name + ".png");
}

// The second function turns the language name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Languages, OnlineScreenshotTest, testing::ValuesIn(menu_testing::Languages()),
                         [](const auto& info) { return info.param.second; });

struct Shape {
  const char* name;
  int width;
  int height;
};

// The window size has to be known before the engine starts, so it is passed up through the base
// constructor. Window is static because it runs before this object's base is built, and GoogleTest
// sets the parameter before it creates the fixture.
struct OnlineShapeScreenshotTest : testing::WithParamInterface<Shape>, OnlineScreensTest {
  static testing_support::TestEngine::Options Window(const Shape& shape) {
    auto options = menu_testing::Offscreen();
    options.width = shape.width;
    options.height = shape.height;
    return options;
  }
  OnlineShapeScreenshotTest() : OnlineScreensTest(Window(GetParam())) {}
};

// Every online screen, popup and the open crate on the wide and narrow
// landscape screens and upright; the share card still reads back there.
TEST_P(OnlineShapeScreenshotTest, EveryOnlineScreenFitsTheWindow) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  const std::string shape = GetParam().name;
  UseLanguage(game::SystemLanguage::English);
  FurnishScreenshotLevels(*this);
  auto shot = [&](const std::string& screen) { return Screenshot("online_" + screen + "_" + shape + ".png"); };

  manager->OpenPanel(ScreenIds::kOwnLevelsPanel);
  Settle(45);
  shot("own_levels");
  // Makes the stars popup come up together with the panel. It is captured first and then closed,
  // so that the next picture shows the lists uncovered.
  data().firstOnlineLevel = true;
  manager->OpenPanel(ScreenIds::kOnlineLevelsPanel);
  Settle(45);
  EXPECT_EQ(TopPopup(), ScreenIds::kOnlineStarsPopup);
  shot("stars_popup");
  manager->CloseAllPopup(true);
  Settle(45);
  shot("levels");
  auto* online = ScreenOf<OnlineCompetitionPanelController>(ScreenIds::kOnlineLevelsPanel);
  ASSERT_NE(online, nullptr);
  // Side by side on a landscape window, the lists over the competition upright.
  const engine::Vec3 lists = t.Find("Lists")->transform().position();
  const engine::Vec3 competition = t.Find("Competition")->transform().position();
  // A window taller than wide, such as 720 by 1280, stacks the two blocks: the lists have the
  // greater y and share the competition's x to within one unit. Otherwise the lists stand to the
  // right.
  if (GetParam().height > GetParam().width) {
    EXPECT_GT(lists.y, competition.y);
    EXPECT_NEAR(lists.x, competition.x, 1);
  } else {
    EXPECT_GT(lists.x, competition.x);
  }
  RewardContainer* crate = online->lootSections[0].rContainer.Get();
  ASSERT_EQ(crate->currentState, RewardContainer::ContainerStates::Openable);
  crate->Open();
  Settle(45);
  shot("crate_opened");
  // The crate is closed before the test moves on, since an open one holds up the competition
  // screen's other controls.
  crate->Close();
  Settle(10);

  Describe({{"levelName", "Jelly Hills"}, {"Author", "Tester"}});
  Settle(45);
  shot("level_description");
  Describe({{"levelName", "Frog Pond;" + online_testing::SharedLevel("Frog Pond", online_testing::LevelFileBytes(5))._id},
            {"Author", "Frog"}});
  Settle(45);
  shot("online_level_description");
  // With an author but no level name, the same screen shows its form for a new level.
  Describe({{"Author", "Tester"}});
  Settle(45);
  shot("new_level_description");

  manager->OpenPanel(ScreenIds::kSharePanel,
                     ValueTable{{"levelName", "Jelly Hills"}, {"qr", "Jelly Hills"}, {"share", true}, {"Author", "Tester"}});
  Settle(120);
  auto* share = ScreenOf<SharePanelController>(ScreenIds::kSharePanel);
  ASSERT_NE(share, nullptr);
  const auto text = engine::QrCode::Decode(shot("share_card"));
  ASSERT_TRUE(text);
  EXPECT_EQ(game::LevelLists::CodeOfQrText(*text), share->code);
  manager->OpenPanel("Home");
  Settle();
  // Opened without values this time, the share panel shows the scanner instead of a card. Going to
  // Home first keeps the card's state from carrying over.
  manager->OpenPanel(ScreenIds::kSharePanel);
  Settle(45);
  shot("scanner");

  manager->OpenPopup(ScreenIds::kInputNamePopup);
  Settle(45);
  shot("nickname");
}

// Two landscape and two upright sizes, so both branches of the layout check run. The names go into
// the picture files and the test names, which is why they use "x" and not a colon.
INSTANTIATE_TEST_SUITE_P(Shapes, OnlineShapeScreenshotTest,
                         testing::Values(Shape{"4x3", 1024, 768}, Shape{"21x9", 1260, 540}, Shape{"9x16", 720, 1280},
                                         Shape{"9x21", 600, 1400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
