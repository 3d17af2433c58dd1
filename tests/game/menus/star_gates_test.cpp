/*
 * Checks how gates on the level map open, by stars, by purchase or by the unlock-all switch, and
 * which recipe rewards come with them. Stars and gate states are written to the protected
 * preferences, and a gate takes them in when the map opens or when its own check is called. Tests
 * therefore write first and open the map afterwards, or leave it for the main menu and return.
 * Gate k stands before levels 10k+1 to 10k+10 and asks for 20k stars.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/animator.h"
#include "game/menus/level_button.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/level_selector_panel.h"
#include "game/menus/lock_gate.h"
#include "game/menus/main_menu_panel_controller.h"
#include "game/menus/reward_popup_panel.h"
#include "game/player/config_database.h"
#include "menu_fixture.h"

namespace {

using game::LevelSelectorPanel;
using game::LockGate;
using menu_testing::MenuScene;

class StarGatesTest : public ::testing::Test, public MenuScene {
 protected:
  StarGatesTest() {
    // Sixty levels, so that six gates stand on the map.
    std::vector<std::string> names;
    for (int i = 1; i <= 60; ++i) names.push_back("G" + std::to_string(i));
    config->Levels()[0].SetLevelNames(names);
  }
  LevelSelectorPanel* Map() { return ScreenOf<LevelSelectorPanel>(LevelSelectorPanel::kId); }
  LockGate& Gate(int number) { return *game::LevelButtonManager::Instance()->GateNumbered(number); }
  void StarsOnFirstLevels(int stars) {
    // Hands out three stars a level until the total is used up: 19 gives six levels three stars
    // and the seventh one. Levels beyond that are not cleared, so a smaller total later would not
    // lower an earlier one.
    for (int i = 1; stars > 0; ++i, stars -= 3) {
      game::ProtectedPlayerPrefs::SetInt("G" + std::to_string(i) + "_stars", std::min(3, stars));
    }
  }
  void OpenMap() {
    Start();
    Open(LevelSelectorPanel::kId);
  }
  int Owned() {
    int owned = 0;
    for (const game::Recipe& recipe : config->mRepices) owned += recipe.Owned();
    return owned;
  }
  // Leaves `count` recipes unowned, the last ones in the table.
  void LeaveUnowned(int count) {
    for (std::size_t i = 0; i < config->mRepices.size(); ++i) {
      game::Recipe& recipe = config->mRepices[i];
      // Signed numbers keep a count larger than the table from wrapping round; it then leaves
      // every recipe unowned. With ten recipes and a count of 3, indices 7 to 9 are unowned.
      const bool unowned = static_cast<int>(i) >= static_cast<int>(config->mRepices.size()) - count;
      recipe.SetActualRecipeFramgnet(unowned ? 0 : recipe.maxRecipeSnippet);
      // With a maximum of 0 the owned and the unowned amount would be the same, so such a recipe
      // is given a maximum of 1.
      if (recipe.maxRecipeSnippet == 0 && unowned) recipe.maxRecipeSnippet = 1;
    }
  }
};

TEST_F(StarGatesTest, AGateOpensAtItsTargetInTheShownWorldOnly) {
  StarsOnFirstLevels(19);
  OpenMap();
  EXPECT_EQ(Gate(1).targetStarts, 20);
  EXPECT_FALSE(Gate(1).Unlocked());
  // Index 10 is level 11, the first one behind gate 1.
  EXPECT_EQ(game::LevelButtonManager::Instance()->buttons[10]->currentState, game::LevelButtonState::inactive);
  StarsOnFirstLevels(20);
  // The map is left and entered again because the open one does not have to notice stars written
  // behind its back.
  Open(game::MainMenuPanelController::kId);
  Open(LevelSelectorPanel::kId);
  EXPECT_TRUE(Gate(1).Unlocked());
  EXPECT_EQ(game::LevelButtonManager::Instance()->buttons[10]->currentState, game::LevelButtonState::unlocked);
  // Stars of another world do not count here.
  game::ProtectedPlayerPrefs::SetInt("lastPlayedWorld", 1);
  config->Levels()[1].SetLevelNames(config->Levels()[0].LevelNames());
  Open(game::MainMenuPanelController::kId);
  // Both worlds now list the same level names, so the stars kept under them would count for world
  // 1 too; they are removed before the map opens.
  for (int i = 1; i <= 20; ++i) game::ProtectedPlayerPrefs::DeleteKey("G" + std::to_string(i) + "_stars");
  game::ProtectedPlayerPrefs::SetInt("W1_Level01_stars", 3);
  Open(LevelSelectorPanel::kId);
  EXPECT_FALSE(Gate(1).Unlocked());
}

TEST_F(StarGatesTest, AClosedGateOffersItsUnlockOnlyOnceTheGateBeforeItIsOpen) {
  OpenMap();
  // The first gate normally asks for 0 stars and is open; a target of 5 with no stars earned
  // closes it, so that its offer can be seen.
  Gate(0).targetStarts = 5;
  Gate(0).CheckUnlock();
  EXPECT_TRUE(Gate(0).UnlockButton->activeSelf()) << "the first gate has no gate before it";
  for (bool previousOpen : {false, true}) {
    SCOPED_TRACE(previousOpen);
    game::ProtectedPlayerPrefs::SetBool(LockGate::OpenStateKey(1), previousOpen);
    Gate(2).CheckUnlock();
    EXPECT_EQ(Gate(2).UnlockButton->activeSelf(), previousOpen);
  }
}

TEST_F(StarGatesTest, TheMapFillsTheGateStarTable) {
  config->gates.clear();
  OpenMap();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(config->GetGateUnlockStar(k), 20 * k) << k;
  EXPECT_EQ(config->gates.count(6), 0u);
}

TEST_F(StarGatesTest, BuyingGateFourOpensItsLevelsLetsGateFiveOfferItselfAndGrantsNoRecipe) {
  // Twenty levels with three stars each reach the targets 0, 20, 40 and 60; gate 4 needs 80 and
  // stays closed.
  StarsOnFirstLevels(60);  // gates 0 to 3 open by stars
  ProbePopups({"Shop Popup"});
  OpenMap();
  ASSERT_FALSE(Gate(4).Unlocked());
  EXPECT_FALSE(Gate(5).UnlockButton->activeSelf());
  // The number passed is one less than the gate it opens: 3 is sent to the shop as info, and
  // handing 3 back after the purchase opens gate 4.
  Map()->UnlockGate(3);
  Settle();
  auto& shop = ScreenOf<menu_testing::ProbePopup>("Shop Popup")->last;
  EXPECT_EQ(shop.Get<int>("type"), 9);
  EXPECT_EQ(shop.Get<int>("info"), 3);
  Manager().CloseAllPopup(true);
  const int owned = Owned();
  Map()->UnlockOneGate(3);
  EXPECT_TRUE(game::ProtectedPlayerPrefs::GetBool(LockGate::BoughtKey(0, 4), false));
  EXPECT_TRUE(Gate(4).Unlocked());
  for (int level = 41; level <= 50; ++level) {
    EXPECT_EQ(game::LevelButtonManager::Instance()->buttons[level - 1]->currentState, game::LevelButtonState::unlocked);
  }
  EXPECT_TRUE(Gate(5).UnlockButton->activeSelf());
  EXPECT_EQ(Owned(), owned);
  // A reward popup would need time to come up, so the session settles before its absence is
  // checked.
  Settle();
  EXPECT_NE(TopPopup(), game::RewardPopupPanel::kId);
}

TEST_F(StarGatesTest, GatesThreeFiveAndNineGrantAnUnownedRecipeOncePerWorld) {
  // Each of the two worlds takes one recipe, so three leave one over; the second purchase in world
  // 2 could still grant it if the reward key did not prevent that.
  LeaveUnowned(3);
  OpenMap();
  for (int world : {1, 2}) {
    SCOPED_TRACE(world);
    const int owned = Owned();
    LockGate::BuyGate(world, 3, Map()->random());
    EXPECT_EQ(Owned(), owned + 1);
    EXPECT_TRUE(game::ProtectedPlayerPrefs::GetBool(LockGate::RewardKey(world, 3), false));
    Settle();
    ASSERT_EQ(TopPopup(), game::RewardPopupPanel::kId);
    auto* popup = ScreenOf<game::RewardPopupPanel>(game::RewardPopupPanel::kId);
    EXPECT_FALSE(popup->blob[0]) << "the blob stands in the middle";
    EXPECT_TRUE(popup->blob[1]);
    EXPECT_FALSE(popup->blob[2]);
    Manager().CloseAllPopup(true);
    Settle();
    // Bought again, it grants nothing more.
    LockGate::BuyGate(world, 3, Map()->random());
    EXPECT_EQ(Owned(), owned + 1);
  }
  LeaveUnowned(0);
  EXPECT_FALSE(LockGate::GrantGateReward(0, 9, Map()->random())) << "nothing left to grant";
  // A reward that could not be given is not marked as given.
  EXPECT_FALSE(game::ProtectedPlayerPrefs::GetBool(LockGate::RewardKey(0, 9), false));
}

TEST_F(StarGatesTest, EveryUnownedRecipeCanBeTheReward) {
  OpenMap();
  std::set<int> drawn;
  for (int round = 0; round < 60; ++round) {
    // Each round starts again with the last two recipes unowned and the reward key deleted;
    // otherwise the second round would grant nothing. If both are equally likely, 60 rounds miss
    // one of them about once in 2^59 runs.
    LeaveUnowned(2);
    game::ProtectedPlayerPrefs::DeleteKey(LockGate::RewardKey(0, 5));
    ASSERT_TRUE(LockGate::GrantGateReward(0, 5, Map()->random()));
    for (std::size_t i = config->mRepices.size() - 2; i < config->mRepices.size(); ++i) {
      if (config->mRepices[i].Owned()) drawn.insert(static_cast<int>(i));
    }
  }
  EXPECT_EQ(drawn.size(), 2u) << "the last candidate comes up too";
}

TEST_F(StarGatesTest, AGateBoughtInTheShopWithoutAMapGoesIntoTheStoredState) {
  LeaveUnowned(1);
  Start();
  // With no map to ask, the world comes from this stored value, and shop number 2 becomes gate 3
  // of world 2. One recipe was left unowned so that its reward can be granted.
  game::ProtectedPlayerPrefs::SetInt("lastPlayedWorld", 2);
  ASSERT_EQ(LevelSelectorPanel::Instance(), nullptr) << "the map was never opened";
  LevelSelectorPanel::UnlockOneGateFromShop(2);
  EXPECT_TRUE(game::ProtectedPlayerPrefs::GetBool(LockGate::BoughtKey(2, 3), false));
  EXPECT_TRUE(game::ProtectedPlayerPrefs::GetBool(LockGate::RewardKey(2, 3), false));
  Settle();
  EXPECT_EQ(TopPopup(), game::RewardPopupPanel::kId);
}

TEST_F(StarGatesTest, TheUnlockAllSwitchOpensEveryGate) {
  game::ConfigDatabase::unLockAll = true;
  OpenMap();
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(Gate(k).Unlocked());
    EXPECT_FALSE(Gate(k).UnlockButton->activeSelf());
  }
  Settle();
  EXPECT_EQ(Gate(3).animator->GetCurrentAnimatorStateInfo(0).name, "Open");
  // The switch is static and would stay on for later tests. The checks before it do not end the
  // test when they fail, so this line is still reached.
  game::ConfigDatabase::unLockAll = false;
}

}  // namespace
