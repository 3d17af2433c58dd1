/*
 * These tests cover the popup that wakes a sleeping blob for coins or for a watched video. What
 * follows depends on where it was opened: from the lab's glass it fills the blob and starts
 * nothing, while on the level selector it goes on to start the chosen level, which costs one
 * point. The messages passed to Open() carry that context, such as the glass, the level and a
 * callback. Results are read from the glass, the coins and the level messages posted.
 */
#include "game/lab/energy_popup_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/messenger.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/lab_support.h"
#include "game/lab/ui_character_controller.h"
#include "game/level/level_message.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/plugin_manager.h"

namespace {

using game::EnergyPopupController;
using game::ScreenIds;
using game::ValueTable;

// A level selector that records what the popup asks of it and lets its blob
// arrive when the test says so.
class SelectorStandIn : public game::VrelGuiPanel, public game::ILevelSelectorRoute {
 public:
  // The calls are kept in order, because the test checks their sequence as well as their presence.
  std::vector<std::string> calls;
  std::function<void()> arrived;
  void EnergyUseVisuals() override { calls.push_back("visuals"); }
  void SetLevelStartedLoading() override { calls.push_back("loading"); }
  // The callback is stored instead of being run, which holds the blob on its way until the test
  // calls arrived.
  void MoveBlobTo(engine::GameObject* button, std::function<void()> then) override {
    calls.push_back(button ? "move to " + button->name() : "move");
    arrived = std::move(then);
  }
};

class EnergyPopupTest : public ::testing::Test {
 protected:
  lab_testing::LabSession lab;

  // The blob in glass 0 has recipe 2 and no energy, so it is asleep, as the popup expects. Tests
  // that need a trial replace it.
  EnergyPopupTest() {
    lab.RecordPopup(ScreenIds::kShopPopup);
    lab.StartServices(false);
    lab.online = true;
    lab.PutBlob(0, 2, 0);
  }
  EnergyPopupController* Popup() { return lab.ScreenOf<EnergyPopupController>(EnergyPopupController::kId); }
  // Settling before the popup is looked up lets the opening finish, so the tests read its final
  // texts and buttons.
  EnergyPopupController* Open(ValueTable messages) {
    lab.manager->OpenPopup(EnergyPopupController::kId, std::move(messages));
    lab.Settle();
    return Popup();
  }
  // The "Level" messages posted for the level scene, by level name.
  std::vector<std::string> PostedLevels() {
    std::vector<std::string> names;
    for (const auto& m : game::Messenger::Instance()->messages()) {
      // Messages with other ids are skipped, and a level message without a name is listed as an
      // empty string, so it still counts as a start.
      if (m.id == game::LevelMessage::kId) names.push_back(m.data.GetText(game::LevelMessage::kActualLevel).value_or(""));
    }
    return names;
  }
  void WatchVideo() { lab_testing::WatchVideo(lab); }
};

TEST_F(EnergyPopupTest, TheCoinPriceIsSixCoinsPerPointOfTheRecipesEnergy) {
  for (auto [energy, price] : {std::pair{5, "30"}, {3, "18"}, {7, "42"}, {1, "6"}}) {
    // The energy is changed while the popup is closed, so each opening has to work out its label
    // afresh: 5 points give 5 * 6 = 30.
    lab.Glass(0).blobRecipe.Energy = energy;
    EnergyPopupController* popup = Open({{"glassIndex", 0}});
    EXPECT_EQ(popup->coinPrice->text(), price) << energy;
    lab.manager->CloseAllPopup(true);
    lab.Settle();
  }
}

TEST_F(EnergyPopupTest, CoinsFromTheLabsGlassFillTheBlobRunTheCallbackAndStartNothing) {
  lab.OpenPanel(ScreenIds::kLaborContainer);
  lab.data().SetCoin(100);
  int callbacks = 0;
  std::function<void()> refreshed = [&callbacks] { ++callbacks; };
  EnergyPopupController* popup = Open({{"glassIndex", 0}, {"callBackFunction", refreshed}});
  ASSERT_TRUE(popup->selectedBlobController);
  EXPECT_EQ(popup->selectedBlobController->currentState, game::UICharacterController::UICharacterStates::Sleeping);
  EXPECT_TRUE(popup->coinButton->gameObject().activeSelf());
  int energyLoaded = 0;
  auto connection = lab.data().EnergyLoaded().Add([&energyLoaded] { ++energyLoaded; });
  // The price is read before buying, as the purchase closes the popup.
  const int price = static_cast<int>(popup->CoinPrice());
  popup->BuyEnergyWithCoin();
  lab.Settle();
  EXPECT_EQ(lab.data().coin(), 100 - price);
  EXPECT_EQ(lab.Glass(0).energy, lab.Glass(0).MaxEnergy());
  EXPECT_EQ(energyLoaded, 1);
  EXPECT_EQ(callbacks, 1);
  // The popup may stay loaded after closing, so it only fails the test if it is also still on top.
  EXPECT_FALSE(lab.manager->IsLoadedPopup(EnergyPopupController::kId) &&
               lab.manager->GetTopPopup() == EnergyPopupController::kId);
  EXPECT_TRUE(PostedLevels().empty());
}

TEST_F(EnergyPopupTest, TooFewCoinsLeaveTheBlobAsleepAndThePopupOpen) {
  // One coin doesn't cover even a single point at six coins each.
  lab.data().SetCoin(1);
  EnergyPopupController* popup = Open({{"glassIndex", 0}});
  popup->BuyEnergyWithCoin();
  lab.Settle();
  EXPECT_EQ(lab.data().coin(), 1);
  EXPECT_EQ(lab.Glass(0).energy, 0);
  EXPECT_TRUE(lab.manager->IsLoadedPopup(EnergyPopupController::kId));
}

TEST_F(EnergyPopupTest, AVideoOnTheLevelSelectorGivesATrialOnePointAndSpendsItOnTheLevel) {
  lab.RecordPanel(ScreenIds::kLevelSelectorPanel);
  lab.OpenPanel(ScreenIds::kLevelSelectorPanel);
  lab.PutBlob(0, 2, 0, true);
  EnergyPopupController* popup = Open({{"glassIndex", 0}, {"levelName", std::string("Level7")}, {"levelIndex", 7}});
  EXPECT_FALSE(popup->coinButton->gameObject().activeSelf()) << "a trial cannot be bought";
  EXPECT_EQ(popup->messageText->text(), game::LabSupport::Localized("ID_BLOBENERGY_TRY"));
  popup->BuyEnergyWithVideo();
  WatchVideo();
  // The blob goes from 0 to 1 with the video and back to 0 as the level starts, so the posted
  // level below is what proves the point was given.
  EXPECT_EQ(lab.Glass(0).energy, 0) << "one point given and spent on the start";
  EXPECT_EQ(PostedLevels(), std::vector<std::string>{"Level7"});
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetString("0_LastPlayedLevelName", ""), "Level7");
}

TEST_F(EnergyPopupTest, OnTheSelectorTheBlobWalksToTheButtonBeforeTheLevelStarts) {
  SelectorStandIn* selector = nullptr;
  engine::Resources::RegisterTemplate(ScreenIds::kLevelSelectorPanel, [&selector] {
    engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot(ScreenIds::kLevelSelectorPanel, "");
    selector = root->gameObject().AddComponent<SelectorStandIn>();
    game::ScreenTemplate::Attach(*root, *selector);
    return &root->gameObject();
  });
  lab.OpenPanel(ScreenIds::kLevelSelectorPanel);
  lab.data().SetCoin(500);
  engine::GameObject* button = engine::GameObject::Create("LevelButton4");
  EnergyPopupController* popup = Open({{"glassIndex", 0},
                                       {"levelName", std::string("Level4")},
                                       {"levelIndex", 4},
                                       {"levelButton", engine::Handle<engine::GameObject>(button)}});
  popup->BuyEnergyWithCoin();
  ASSERT_NE(selector, nullptr);
  // These calls are checked without settling first, so the popup has to make them within the
  // purchase itself.
  EXPECT_EQ(selector->calls, (std::vector<std::string>{"visuals", "loading", "move to LevelButton4"}));
  EXPECT_TRUE(PostedLevels().empty()) << "not before the blob arrives";
  // The blob is already full here. Its point for the level is taken only when the walk ends.
  const int full = lab.Glass(0).energy;
  ASSERT_TRUE(selector->arrived);
  auto arrived = std::move(selector->arrived);
  arrived();  // the start unloads the menu scene, the stand-in with it
  EXPECT_EQ(PostedLevels(), std::vector<std::string>{"Level4"});
  EXPECT_EQ(lab.Glass(0).energy, full - 1);
}

TEST_F(EnergyPopupTest, AVideoFromTheLabsGlassFillsToTheMaximumAndAnUnfinishedOneNothing) {
  lab.OpenPanel(ScreenIds::kLaborContainer);
  lab.PutBlob(0, 2, 0, true);
  EnergyPopupController* popup = Open({{"glassIndex", 0}});
  // The outcome is set before the video starts. A skipped video gives no energy and leaves the
  // popup open, so the same popup can try again.
  game::PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Skip);
  popup->BuyEnergyWithVideo();
  WatchVideo();
  EXPECT_EQ(lab.Glass(0).energy, 0);
  EXPECT_TRUE(lab.manager->IsLoadedPopup(EnergyPopupController::kId)) << "the popup stays";
  game::PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Finish);
  popup->BuyEnergyWithVideo();
  WatchVideo();
  // Even a trial blob is filled to its maximum here, unlike on the level selector, where a video
  // gives one point.
  EXPECT_EQ(lab.Glass(0).energy, lab.Glass(0).MaxEnergy());
  EXPECT_TRUE(PostedLevels().empty());
}

TEST_F(EnergyPopupTest, TheLabButtonInTheMenusOpensTheGlassContainer) {
  lab.RecordPanel(ScreenIds::kMainMenuPanel);
  lab.OpenPanel(ScreenIds::kMainMenuPanel);
  EnergyPopupController* popup = Open({{"glassIndex", 0}});
  popup->OpenLab();
  lab.Settle();
  // The popup must give way to the container, so both the panel and the top popup are checked.
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborContainer);
  EXPECT_NE(lab.manager->GetTopPopup(), EnergyPopupController::kId);
}

}  // namespace
