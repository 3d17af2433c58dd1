/*
 * Opens the reward popup and the cloud popup over the menu scene and checks what they show and
 * what their buttons leave behind. The reward tests pass a table of values to the popup and read
 * back which pictures, blobs and names are up. The cloud tests either open the popup directly with
 * figures, or save a local profile and leave a pending choice for the hub to offer, then tap one
 * side and look at the profile and the reloaded menu.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "game/menus/cloud_popup_controller.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/reward_popup_panel.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/protected_store.h"
#include "menu_fixture.h"

namespace {

using game::CloudPopupController;
using game::RewardPopupPanel;
using menu_testing::MenuScene;

class RewardPopupTest : public ::testing::Test, public MenuScene {
 protected:
  RewardPopupPanel* Popup() { return ScreenOf<RewardPopupPanel>(RewardPopupPanel::kId); }
  void Show(game::ValueTable values) {
    Manager().OpenPopup(RewardPopupPanel::kId, std::move(values));
    Settle();
  }
  // Lists the active pictures in the order of the table below, not in the order they appeared.
  // Each name ends in a space, so several can be compared as one string, such as "double coin1 ".
  std::string Shown() {
    std::string shown;
    const std::pair<const char*, engine::Handle<engine::GameObject>*> pictures[] = {
        {"coin ", &Popup()->coinImage},  {"token ", &Popup()->reviveImage}, {"double ", &Popup()->doubleImage},
        {"coin1 ", &Popup()->coin1},     {"vials ", &Popup()->allVial},     {"recipe ", &Popup()->recipe}};
    for (auto [name, picture] : pictures) {
      if ((*picture)->activeSelf()) shown += name;
    }
    return shown;
  }
};

TEST_F(RewardPopupTest, EachRewardTypeShowsItsPictureAndOthersKeepWhatWasShown) {
  Start();
  struct Case {
    int type;
    const char* shown;
  };
  // In this order: each row starts from what the row before it left.
  const Case cases[] = {{1, "coin "},   {3, "coin "},   {0, "coin "},   {2, "token "},       {6, "token "},
                        {4, "vials "},  {7, "coin1 "},  {-5, "double coin1 "}, {5, "recipe "}, {42, "double "}};
  // The rows cannot be reordered, because the popup keeps its pictures while it is closed. The
  // coin of type 1 is still up after types 3 and 0, and -5 shows "double" beside the "coin1" that
  // type 7 left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Show({{"type", c.type}});
    EXPECT_EQ(Shown(), c.shown);
    Manager().ClosePopup(RewardPopupPanel::kId);
    Settle();
  }
  // An empty table has no type at all, so the picture of the last row, "double", must still be
  // there.
  Show({});
  EXPECT_EQ(Shown(), "double ") << "without a type, what it showed before";
}

TEST_F(RewardPopupTest, ARecipeShowingReplacesTheBlobsOfTheOneBefore) {
  Start();
  // The position in ids picks the slot and -1 leaves a slot empty, so recipe 4 goes to the middle
  // one, blob[1].
  Show({{"type", 5}, {"ids", std::vector<int>{-1, 4, -1}}});
  ASSERT_TRUE(Popup()->blob[1]);
  EXPECT_EQ(Popup()->blobName[1]->text(), game::LocalizationManager::Instance()->GetString("ID_RECIPE_CANDY"));
  Manager().ClosePopup(RewardPopupPanel::kId);
  Settle();
  Show({{"type", 5}, {"ids", std::vector<int>{2, -1, -1}}});
  EXPECT_TRUE(Popup()->blob[0]);
  EXPECT_FALSE(Popup()->blob[1]);
  EXPECT_FALSE(Popup()->blob[2]);
  // Counts the figures really hanging under the slots. The blob handles alone would not show an
  // old figure that was let go but left in the scene.
  int figures = 0;
  for (const auto& slot : Popup()->characterPositioner) {
    figures += static_cast<int>(slot->gameObject().GetComponentsInChildren<game::MenuBlobFigure>().size());
  }
  EXPECT_EQ(figures, 1) << "only recipe 2's blob is left";
  EXPECT_EQ(Popup()->blobName[1]->text(), "");
  EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(Popup()->blob[0]->gameObject())->sizeDelta().x,
                  260 * RewardPopupPanel::kBlobScale);
}

TEST_F(RewardPopupTest, ClosingMarksTheReturnFromAReward) {
  Start();
  Show({{"type", 1}});
  // Cleared while the popup is open, so only the closing can set it again.
  data().returnedFromShop = false;
  ButtonNamed("CloseButton")->Press();
  Settle();
  EXPECT_TRUE(data().returnedFromShop);
  EXPECT_FALSE(IsShown(RewardPopupPanel::kId));
}

class CloudPopupTest : public ::testing::Test, public MenuScene {
 protected:
  CloudPopupController* Popup() { return ScreenOf<CloudPopupController>(CloudPopupController::kId); }
  // Local figures come first, then the cloud's, each as stars, blobs and coins, the same order as
  // in the comma-separated messages.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (const auto& label : {Popup()->localStars, Popup()->localBlobs, Popup()->localCoins, Popup()->cloudStars,
                              Popup()->cloudBlobs, Popup()->cloudCoins}) {
      labels.push_back(label->text());
    }
    return labels;
  }
  // The cloud holds a profile further along: 1890 coins and 3 glasses.
  game::CloudSaveData CloudProfile() {
    // The copy starts from the device's own saved values, so it is a complete profile that differs
    // only in coins and stars. Changing it in a separate store leaves the device's values alone.
    game::ProtectedStore cloud;
    // ADD_FAILURE is used because an ASSERT macro returns without a value, which does not compile
    // in a function that returns one.
    if (!cloud.LoadFromByteArray(game::ProtectedPlayerPrefs::SaveToByteArray())) ADD_FAILURE();
    cloud.SetInt("coin", 1890);
    cloud.SetInt("stars", 45);
    game::CloudSaveData snapshot;
    snapshot.data = cloud.SaveToByteArray();
    return snapshot;
  }
  // The local profile has to be saved with its 340 coins before the cloud copy is made from the
  // stored values. The popup is not opened here: the hub finds the pending choice and opens it
  // within the time stepped.
  void OfferChoice() {
    data().SetCoin(340);
    ASSERT_TRUE(profile->Save(false));
    game::CloudSaveData snapshot = CloudProfile();
    data().cloudPopupstruct.synced = true;
    data().cloudPopupstruct.message = {"12,1,340", "45,3,1890", snapshot};
    t.StepSeconds(1.2);
    ASSERT_EQ(TopPopup(), CloudPopupController::kId);
  }
};

TEST_F(CloudPopupTest, ItShowsBothSidesAndMissingFiguresLeaveTheirLabels) {
  Start();
  Manager().OpenPopup(CloudPopupController::kId,
                      game::ValueTable{{"local", std::string("12,1,340")}, {"cloud", std::string("45,3,1890")}});
  Settle();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"12", "1", "340", "45", "3", "1890"}));
  Manager().ClosePopup(CloudPopupController::kId);
  Settle();
  // The table has no "local" entry this time, so the three local labels must keep 12, 1 and 340
  // from the first opening.
  Manager().OpenPopup(CloudPopupController::kId, game::ValueTable{{"cloud", std::string("7,2,5")}});
  Settle();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"12", "1", "340", "7", "2", "5"}));
}

TEST_F(CloudPopupTest, TheBackKeyLeavesItOpen) {
  Start();
  OfferChoice();
  t.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(TopPopup(), CloudPopupController::kId);
}

TEST_F(CloudPopupTest, TheCloudChoiceTakesTheCloudsProfileAndReloadsTheMenu) {
  Start();
  OfferChoice();
  TapOn(ButtonNamed("UseCloudButton")->gameObject());
  // Checked before Settle: the tap itself takes over the cloud's profile, and the hub's label
  // shows the 1890 coins once the menu has loaded again.
  EXPECT_EQ(data().coin(), 1890);
  Settle();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "mainMenu");
  EXPECT_EQ(Current(), game::MainMenuPanelController::kId);
  EXPECT_EQ(ScreenOf<game::MainMenuPanelController>(game::MainMenuPanelController::kId)->coins->text(), "1890");
  EXPECT_FALSE(profile->reseted);
}

TEST_F(CloudPopupTest, TheLocalChoiceKeepsTheDevicesProfileAndMarksTheReset) {
  Start();
  OfferChoice();
  TapOn(ButtonNamed("UseLocalButton")->gameObject());
  Settle();
  EXPECT_EQ(data().coin(), 340);
  // Only the local choice sets this mark; after the cloud choice it stays false.
  EXPECT_TRUE(profile->reseted);
  // With the flag cleared, the reloaded menu does not offer the same choice again.
  EXPECT_FALSE(data().cloudPopupstruct.synced);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "mainMenu");
}

}  // namespace
