#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/messenger.h"
#include "game/menus/cloud_save_indicator.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/menus/online_and_make_controller.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/protected_store.h"
#include "game/services/local_cloud_save.h"
#include "game/services/plugin_manager.h"
#include "menu_fixture.h"

namespace {

using game::MainMenuPanelController;
using game::OnlineAndMakeController;
using menu_testing::MenuScene;
using menu_testing::TutorailStates;

// The accessors look their screen up at each call instead of keeping a pointer, because several
// tests load the scene again halfway through and go on with the new hub.
class MenuHubsTest : public ::testing::Test, public MenuScene {
 protected:
  MainMenuPanelController* Hub() { return ScreenOf<MainMenuPanelController>(MainMenuPanelController::kId); }
  OnlineAndMakeController* Second() { return ScreenOf<OnlineAndMakeController>(OnlineAndMakeController::kId); }
  game::BlobStruct& Blob() { return data().selectedBlob(); }
  // Gives an empty string both when the message popup was never loaded and when it is loaded but
  // hidden, so the text of an earlier message is not taken for a current one. Tests compare with
  // "" to say that no message is up.
  std::string MessageShown() {
    auto* box = ScreenOf<game::MessagePopupController>(game::MessagePopupController::kId);
    return box && IsShown(game::MessagePopupController::kId) ? box->messageBox->text() : "";
  }
  // Expected wording is looked up by key, so the checks do not depend on the language the session
  // runs in.
  std::string Text(const char* key) { return game::LocalizationManager::Instance()->GetString(key); }
};

TEST_F(MenuHubsTest, TheMenuSceneOpensTheMainHubWithTheSelectedBlob) {
  Start();
  EXPECT_EQ(Current(), MainMenuPanelController::kId);
  ASSERT_NE(Hub(), nullptr);
  EXPECT_TRUE(IsShown("MenuBlob")) << "the selected blob stands on the hub";
  EXPECT_EQ(Hub()->coins->text(), "0");
  EXPECT_FALSE(t.LogContains("Ez nem panel: Main Menu panel"));
}

TEST_F(MenuHubsTest, DuringTheFirstFiveTutorialStepsTheBlobShowsItsMaximumLessTheLevelsEntered) {
  struct Case {
    TutorailStates state;
    int maximum;
    int shown;
  };
  // With a maximum of 5, inGameStep3 leaves 5 - 3 = 2 and inGameStep5 leaves 0. With a maximum of
  // 4, inGameStep5 would need one more than there is, so the blob stays at 4. After the tutorial
  // the stored 3 counts, whatever the maximum.
  const Case cases[] = {{TutorailStates::inGameStep1, 5, 4}, {TutorailStates::inGameStep3, 5, 2},
                        {TutorailStates::inGameStep5, 5, 0}, {TutorailStates::inGameStep5, 4, 4},
                        {TutorailStates::end, 5, 3}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    profile->tutorialState = c.state;
    // The hubs rebuild the blobs from the stored state when they open.
    config->mRepices[static_cast<std::size_t>(Blob().recipeId)].Energy = c.maximum;
    // The stored 3 is not the result of any tutorial row, so a row that used the stored energy
    // instead of the tutorial rule would fail.
    Blob().energy = 3;
    Blob().Save();
    Open("OnlineAndMake");
    Open(MainMenuPanelController::kId);
    // A spend past the maximum is refused and leaves the blob full.
    EXPECT_EQ(Blob().Energy(), c.shown);
    // The early steps bring up the tutorial popup on the main hub; it is closed so that the next
    // row starts without it.
    game::VrelPanelManagerBase::Instance()->CloseTutorialPopup();
  }
}

TEST_F(MenuHubsTest, PlayStartsTheTutorialLevelsDirectlyAndAfterwardsOpensTheWorldSelector) {
  ProbePanels({"LevelPackSelectorPanel"});
  Start();
  // Walks the tutorial states by their numeric values. States 0 to 4 each start one level
  // directly, while states 5 to 9 send no level and lead to the world selector.
  for (int state = 0; state <= 9; ++state) {
    SCOPED_TRACE(state);
    profile->tutorialState = static_cast<TutorailStates>(state);
    // Read before Play, so that the comparison below shows whether Play itself took any energy.
    const int energy = Blob().Energy();
    Hub()->Play();
    auto levels = game::Messenger::Instance()->ReceiveMessage("Level");
    if (state <= 4) {
      ASSERT_EQ(levels.size(), 1u);
      char name[16];
      // The level's name and number count from 1 and the world's index from 0: state 4 must send
      // "W1_Level05" with LevelNumber 5 and WorldIndex 0.
      std::snprintf(name, sizeof name, "W1_Level%02d", state + 1);
      EXPECT_EQ(levels[0].GetString("ActualLevel"), name);
      EXPECT_EQ(levels[0].Get<int>("LevelNumber"), state + 1);
      EXPECT_EQ(levels[0].Get<int>("WorldIndex"), 0);
      EXPECT_EQ(Blob().Energy(), energy) << "no energy for a tutorial level";
      // Behind the ink into the loading scene, and straight back.
      t.StepSeconds(1.2);
      EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "loadingScene");
      t.LoadScene("mainMenu");
      Settle();
    } else {
      EXPECT_TRUE(levels.empty());
      Settle();
      EXPECT_EQ(Current(), "LevelPackSelectorPanel");
      // The next round presses Play on the main hub again, so the world selector is left first.
      Open(MainMenuPanelController::kId);
    }
  }
  EXPECT_TRUE(t.LogContains("TEATutorialAction:3_点击开始"));
  EXPECT_NE(ServiceLog().find("guide_begin"), std::string::npos);
}

TEST_F(MenuHubsTest, TheLabTheOnlineListsAndTheSecondHubWaitForTheEndOfTheTutorial) {
  ProbePanels({"LaborContainer", "OnlineLevels Panel"});
  Start();
  using Action = void (game::MenuHub::*)();
  // The actions are members of the MenuHub base, paired with the panel each must lead to, so one
  // loop can try all three ways under the same conditions.
  const std::pair<Action, const char*> ways[] = {{&game::MenuHub::OpenLab, "LaborContainer"},
                                                 {&game::MenuHub::OpenOnline, "OnlineLevels Panel"},
                                                 {&game::MenuHub::OpenOnlineAndMake, "OnlineAndMake"}};
  for (auto [action, panel] : ways) {
    SCOPED_TRACE(panel);
    // Each way is tried twice. At levelSelect the tutorial is still running, so the hub must stay
    // and explain itself with a message; at the end state the same call must open the panel.
    profile->tutorialState = TutorailStates::levelSelect;
    (Hub()->*action)();
    Settle();
    EXPECT_EQ(Current(), MainMenuPanelController::kId);
    EXPECT_EQ(MessageShown(), Text("ID_FINIS_TUTORIAL"));
    // Both the message and the tutorial popup go before the second try, so that it starts from a
    // bare hub.
    Manager().CloseAllPopup(true);
    game::VrelPanelManagerBase::Instance()->CloseTutorialPopup();
    Settle();
    profile->tutorialState = TutorailStates::end;
    (Hub()->*action)();
    Settle();
    EXPECT_EQ(Current(), panel);
    Open(MainMenuPanelController::kId);
  }
}

TEST_F(MenuHubsTest, TheEditorAsksForANicknameFirst) {
  ProbePanels({"OwnLevels Panel"});
  ProbePopups({"Input Name Popup"});
  Start();
  Hub()->OpenEditor();
  Settle();
  // The popup lies over the main hub and the panel underneath must not have changed: without a
  // nickname the editor's list is not opened behind the question.
  EXPECT_EQ(TopPopup(), "Input Name Popup");
  EXPECT_EQ(Current(), MainMenuPanelController::kId);
  Manager().CloseAllPopup(true);
  // Storing the name directly stands for answering the popup; the second OpenEditor must then go
  // to the player's own levels without asking.
  engine::PlayerPrefs::SetString("nickName", "Jelly");
  Hub()->OpenEditor();
  Settle();
  EXPECT_EQ(Current(), "OwnLevels Panel");
}

TEST_F(MenuHubsTest, TheTutorialHandPointsAtPlayOnlyWhereTheTutorialNeedsIt) {
  StartServices(true);
  struct Case {
    TutorailStates state;
    bool snapshot;
    bool reseted;
    bool hand;
    const char* panel;
  };
  // At inGameStep3 a cloud snapshot holds the hand back, unless the profile is marked reseted. At
  // spin the hand comes although there is a snapshot. The laborFeed row expects the scene to open
  // on the lab instead of the main hub, and without a hand.
  const Case cases[] = {
      {TutorailStates::inGameStep1, false, false, true, MainMenuPanelController::kId},
      {TutorailStates::inGameStep3, true, false, false, MainMenuPanelController::kId},
      {TutorailStates::inGameStep3, true, true, true, MainMenuPanelController::kId},
      {TutorailStates::spin, true, false, true, MainMenuPanelController::kId},
      {TutorailStates::levelSelect, false, false, true, MainMenuPanelController::kId},
      {TutorailStates::laborFeed, false, false, false, "LaborContainer"},
      {TutorailStates::laborCreator, true, false, false, MainMenuPanelController::kId},
      {TutorailStates::end, false, false, false, MainMenuPanelController::kId},
  };
  ProbePanels({"LaborContainer"});
  profile->tutorialState = TutorailStates::end;
  Start();
  const auto snapshotFile = t.dataDir() / "cloud" / "QOV_VREL_ProfileData.snapshot.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The snapshot file outlives a scene load, so it is removed for each row; otherwise the
    // levelSelect row, which wants none, would find the one saved for the spin row.
    std::filesystem::remove(snapshotFile);
    if (c.snapshot) {
      game::PluginManager::localCloud()->Save("QOV_VREL_ProfileData", game::ProfileCloudData({1, 2, 3}), {});
      t.Step(3);
      // Makes sure the row's condition really holds before the menu loads; without it, a missing
      // hand could not be put down to the snapshot.
      ASSERT_TRUE(game::PluginManager::cloudSave()->CloudFileIsExist("QOV_VREL_ProfileData"));
    }
    profile->reseted = c.reseted;
    profile->tutorialState = c.state;
    // Profile and snapshot must be in place before this load, because the first panel and the hand
    // are settled while the menu opens.
    t.LoadScene("mainMenu");
    Settle();
    EXPECT_EQ(IsShown("TutorialPopup"), c.hand);
    EXPECT_EQ(Current(), c.panel);
  }
  EXPECT_TRUE(t.LogContains("TEATutorialAction:2_进入游戏主界面"));
}

TEST_F(MenuHubsTest, TheBackKeyAsksToLeaveUnlessTheDailyRewardIsShown) {
  Start();
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(MessageShown(), Text("ID_EXIT_GAME"));
  Manager().CloseAllPopup(true);
  Settle();
  // A bare object is enough, since the hub only has to see that its dailyReward is active.
  engine::GameObject* reward = engine::GameObject::Create("DailyReward");
  Hub()->dailyReward = reward;
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(MessageShown(), "") << "the daily reward takes the key";
  // Hidden but not destroyed: the hub still holds the object, and the key must go back to the exit
  // question once it is inactive.
  reward->SetActive(false);
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(MessageShown(), Text("ID_EXIT_GAME"));
}

TEST_F(MenuHubsTest, PlayLabAndOnlineWaitASecondAfterEachOpeningAndAClosedHubDoesNotKeepThemDead) {
  Start();
  Open("OnlineAndMake");
  // OpenPanel is called on the manager because the helper Open waits until the block is over, and
  // the blocked buttons could not be seen.
  Manager().OpenPanel(MainMenuPanelController::kId);
  // The second hub closes, the main hub opens, and its block begins.
  t.StepSeconds(0.9);
  // The opening motion has ended while the buttons are still dead, so the block is a wait of its
  // own that outlasts the animation.
  EXPECT_FALSE(Hub()->runningAnimation);
  EXPECT_FALSE(Hub()->startButton->interactable());
  EXPECT_FALSE(Hub()->laborButton->interactable());
  // Brings the time since the request to 0.9 + 0.5 = 1.4 seconds, which covers the change of
  // panels and the block.
  t.StepSeconds(0.5);
  EXPECT_TRUE(Hub()->startButton->interactable());
  // Away again within the second, and back.
  Manager().OpenPanel("OnlineAndMake");
  t.StepSeconds(0.3);
  Settle();
  Open(MainMenuPanelController::kId);
  EXPECT_TRUE(Hub()->startButton->interactable());
  EXPECT_TRUE(Hub()->laborButton->interactable());
}

TEST_F(MenuHubsTest, APendingCloudChoiceOpensTheCloudPopupOnceOnEitherHub) {
  ProbePopups({"Cloud Popup"});
  Start();
  for (const char* hub : {MainMenuPanelController::kId, OnlineAndMakeController::kId}) {
    SCOPED_TRACE(hub);
    Open(hub);
    // This flag is what the hub acts on. It is cleared when the popup opens, and that keeps one
    // pending choice from opening the popup again.
    data().cloudPopupstruct.synced = true;
    data().cloudPopupstruct.message.local = "1,2,3";
    t.StepSeconds(1.1);
    EXPECT_EQ(TopPopup(), "Cloud Popup");
    EXPECT_FALSE(data().cloudPopupstruct.synced);
    auto* popup = ScreenOf<menu_testing::ProbePopup>("Cloud Popup");
    EXPECT_EQ(popup->last.GetString("local"), "1,2,3");
    Manager().CloseAllPopup(true);
    // Leaves the hub several more chances to open the popup before the openings are counted.
    t.StepSeconds(3);
    EXPECT_EQ(popup->openings, 1) << "once per pending choice";
    // The second hub's round must count from zero as well.
    popup->openings = 0;
  }
}

TEST_F(MenuHubsTest, TheOnlineButtonShowsWhenAListHoldsALevelAndMissingListsAreFetchedWhenOnline) {
  Start();
  int fetches = 0;
  bool present = false;
  for (game::MenuHub* hub : std::initializer_list<game::MenuHub*>{Hub()}) {
    // Both hooks are replaced, so no real list is read or fetched. They capture the locals by
    // reference, so each row below changes what the hub sees without setting the hooks again.
    hub->onlineLevelsPresent = [&present] { return present; };
    hub->getOnlineLevels = [&fetches] { ++fetches; };
  }
  struct Case {
    bool online;
    bool present;
    int fetched;
  };
  // A fetch needs both conditions: offline with no lists gives 0, online with no lists gives 1,
  // and online with lists already there gives 0.
  for (Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 0}}) {
    SCOPED_TRACE(c.online * 2 + c.present);
    this->online = c.online;
    present = c.present;
    fetches = 0;
    Open("OnlineAndMake");
    Open(MainMenuPanelController::kId);
    EXPECT_EQ(fetches, c.fetched);
    // Exactly one of the two objects is active, and it depends on the lists alone: being online
    // without a level still shows the disabled one.
    EXPECT_EQ(Hub()->onlineButton->activeSelf(), c.present);
    EXPECT_EQ(Hub()->onlineDisable->activeSelf(), !c.present);
  }
}

TEST_F(MenuHubsTest, TheCloudButtonTellsWhenThereIsNoCloudAndTheLampFollowsTheStore) {
  Start();
  online = false;
  Hub()->CloudSave();
  Settle();
  EXPECT_EQ(MessageShown(), "") << "offline it does nothing";
  online = true;
  // With the service object gone and the device online, the button has to answer with a message,
  // unlike the silent offline case above.
  engine::Destroy(t.Find("PluginManager"));
  t.Step();
  Hub()->CloudSave();
  Settle();
  EXPECT_EQ(MessageShown(), Text("ID_CLOUD_NOT_AVAILABLE")) << "no service hub, no cloud store";
  const std::pair<game::CloudSaveState, engine::Color> lamps[] = {
      {game::CloudSaveState::Progress, game::CloudSaveIndicator::kProgress},
      {game::CloudSaveState::Success, game::CloudSaveIndicator::kSuccess},
      {game::CloudSaveState::Error, game::CloudSaveIndicator::kError}};
  for (auto [state, color] : lamps) {
    // The state is handed to the hub directly, so the lamp can be checked although the service
    // object was destroyed above.
    Hub()->OnCloudSaveChangedState(state);
    EXPECT_EQ(Hub()->cloudSaveIndicator->image->color(), color);
  }
}

class SecondHubTest : public MenuHubsTest {
 protected:
  // Gives three stars to each of the first stars / 3 levels, so only multiples of 3 come out
  // exactly: 24 fills 8 levels, and 25 would too. All 30 levels are cleared first, or a smaller
  // count would keep stars from an earlier call. The profile's totals are recounted last, from the
  // stored values.
  void SetStars(int stars) {
    for (int i = 0; i < 30; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "W1_Level%02d", i + 1);
      game::ProtectedPlayerPrefs::DeleteKey(std::string(name) + "_stars");
    }
    for (int i = 0; i < stars / 3; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "W1_Level%02d", i + 1);
      game::ProtectedPlayerPrefs::SetInt(std::string(name) + "_stars", 3);
    }
    profile->CalcualteStartsAllWorld();
  }
  // Reads the coins out of the saved snapshot through a store of its own, so it tells what was
  // last saved and not what the running game holds. The result is -1 when there is no snapshot,
  // when it cannot be loaded or when it has no coins.
  int StoredCoins() {
    auto bytes = game::PlayerData::StoredSnapshot();
    game::ProtectedStore store;
    if (!bytes || !store.LoadFromByteArray(*bytes)) return -1;
    return store.GetInt("coin", -1);
  }
};

TEST_F(SecondHubTest, MyLevelsOpenAtTheStarCountOrByTheDeveloperSwitchAndShowTheCount) {
  struct Case {
    int stars;
    bool debug;
    bool open;
    const char* label;
  };
  // 24 and 27 are the nearest counts SetStars can make on either side of the 25 needed. The
  // developer switch opens the levels at 3 stars, but the label still shows the true count.
  const Case cases[] = {{24, false, false, "24/25"}, {27, false, true, "27/25"}, {3, true, true, "3/25"}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetStars(c.stars);
    data().myLevelsDebug = c.debug;
    Open(OnlineAndMakeController::kId);
    EXPECT_EQ(Second()->levelButton->activeSelf(), c.open);
    EXPECT_EQ(Second()->levelButtonNew->activeSelf(), c.open);
    EXPECT_EQ(Second()->levelButtonDisable->activeSelf(), !c.open);
    EXPECT_EQ(Second()->starText->text(), c.label);
    Open(MainMenuPanelController::kId);
  }
}

TEST_F(SecondHubTest, TheUnlockPlaysOncePerProfileAndTheHubSavesOnlyThen) {
  SetStars(27);
  Start();
  data().SetCoin(10);
  Open(OnlineAndMakeController::kId);
  // The default passed here is true, so false can only come from a value the hub has stored.
  EXPECT_FALSE(game::ProtectedPlayerPrefs::GetBool("MyLevelsUnlocked", true));
  EXPECT_EQ(StoredCoins(), 10) << "the first unlock is saved";
  EXPECT_EQ(Second()->unlockAnimator->GetCurrentAnimatorStateInfo(0).name, "Shown");
  // Every frame refreshes the buttons; none of them saves again.
  data().SetCoin(99);
  t.Step(30);
  EXPECT_EQ(StoredCoins(), 10);
  Open(MainMenuPanelController::kId);
  Open(OnlineAndMakeController::kId);
  EXPECT_EQ(Second()->unlockAnimator->GetCurrentAnimatorStateInfo(0).name, "Idle") << "no second unlock";
  EXPECT_EQ(StoredCoins(), 10);
}

TEST_F(SecondHubTest, BackGoesBackInTheHistoryOrToTheMainHub) {
  Start();
  Open(OnlineAndMakeController::kId);
  Second()->Back();
  Settle();
  EXPECT_EQ(Current(), MainMenuPanelController::kId);
  // Opened first, with nothing before it.
  t.LoadScene("mainMenu");
  // The request is sent before the scene loads again, so the menu starts on the second hub with an
  // empty history. Back then has nothing to return to and must fall back to the main hub.
  game::Messenger::Instance()->SendDefaultMessage("GUI", {{"OpenPanel", std::string(OnlineAndMakeController::kId)}});
  t.LoadScene("mainMenu");
  Settle();
  ASSERT_EQ(Current(), OnlineAndMakeController::kId);
  Second()->Back();
  Settle();
  EXPECT_EQ(Current(), MainMenuPanelController::kId);
}

}  // namespace
