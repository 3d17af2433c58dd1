#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_ids.h"
#include "game/game_content.h"
#include "game/lab/blob_holder.h"
#include "game/lab/creator_machine.h"
#include "game/lab/daily_reward_container.h"
#include "game/lab/labor_panel.h"
#include "game/lab/recipes.h"
#include "game/lab/ui_character_controller.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/menus/level_button.h"
#include "game/menus/shop_item.h"
#include "game/menus/shop_popup_panel.h"
#include "game/player/player_fixture.h"
#include "game/run/character_handler.h"

namespace {

using game::ScreenIds;

// The whole lab on the real scenes, on the fake clock: a player past the
// tutorial, online, with the shipped configuration.
struct LabRoad : player_testing::PlayerSession {
  LabRoad() {
    game::RegisterGameContent();
    profile->Load();
    profile->firstLoad = false;
    profile->tutorialState = game::TutorailStates::end;
    engine::PlayerPrefs::SetInt("GDPR_ads_enable", 1);
    StartServices(false);
    online = true;
    t.LoadScene("mainMenu");
    Settle();
  }

  void Settle(double seconds = 1.5) { t.StepSeconds(seconds, 1.0 / 30.0); }
  game::GuiPanelManager& Manager() { return *game::GuiPanelManager::Instance(); }
  void Open(const std::string& id) {
    Manager().OpenPanel(id);
    Settle();
  }
  // The active button of that name, pressed as a finger would.
  bool Press(const std::string& name) {
    for (engine::ui::Button* button : engine::FindObjectsOfType<engine::ui::Button>(false)) {
      if (button->gameObject().name() != name || !button->gameObject().activeInHierarchy()) continue;
      t.Tap(engine::ui::RectTransform::Of(button->gameObject())->worldRect().center());
      t.Step(2);
      return true;
    }
    return false;
  }
  // Steps until the loading scene has handed over to the scene of that name.
  bool ArriveIn(const std::string& scene) {
    for (int second = 0; second < 15 && engine::SceneManager::GetActiveScene().name() != scene; ++second) Settle(1);
    Settle();
    return engine::SceneManager::GetActiveScene().name() == scene;
  }
  game::BlobStruct& Glass(int index) { return data().OwnBlobs.at(static_cast<std::size_t>(index)); }
  // Starts a level as the level selector does once its button is tapped:
  // one energy point of the selected blob, spent when the start is accepted.
  bool StartLevel(const std::string& level, int number) {
    game::BlobStruct& blob = data().selectedBlob();
    return game::LevelLoader::LoadLevel(level, number, 0, true, [&blob] { return blob.DecreaseEnergy(1); });
  }
};

// Pour a recipe, create its blob, see it in its glass, run a level with it,
// let its energy come back, feed it, buy a recipe with DNA and open the
// daily crate: the lab's whole road, one step after the other.
TEST(LabEndToEndTest, FromThePourToTheDailyCrate) {
  LabRoad road;
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "mainMenu");
  const int freeGlass = 1;
  ASSERT_EQ(road.Glass(freeGlass).state, game::HolderState::Empty);
  std::vector<std::string> steps;

  // The lab, on the first recipe's page.
  road.Open(ScreenIds::kLaborPanel);
  game::LaborPanel* lab = game::LaborPanel::Instance();
  ASSERT_NE(lab, nullptr);
  game::CreatorMachine* machine = lab->creatorMachine.Get();
  ASSERT_NE(machine, nullptr);
  machine->recipeBook->SetCurrentPaper(1);
  road.t.Step();
  const game::Recipe recipe = road.config->mRepices.at(0);
  for (int id = 1; id <= 5; ++id) road.data().SetLiquidAmount(id, road.data().LiquidCapacity(id));
  const float green = road.data().greenLiquid();
  ASSERT_TRUE(road.Press("CreateButton"));
  steps.push_back("poured");
  EXPECT_TRUE(machine->generating);
  road.Settle(5);
  EXPECT_FALSE(machine->generating);
  EXPECT_LT(road.data().greenLiquid(), green) << "the recipe's liquids were spent";
  EXPECT_EQ(road.Manager().GetTopPopup(), "") << "nothing was short";

  // The new blob stands on the machine and lives in the free glass.
  ASSERT_TRUE(machine->blobController);
  EXPECT_EQ(machine->blobController->gameObject().name(), "UICharacter " + recipe.Name);
  game::BlobStruct& made = road.Glass(freeGlass);
  EXPECT_EQ(made.recipeId, 0);
  EXPECT_EQ(made.state, game::HolderState::Used);
  EXPECT_EQ(made.energy, recipe.Energy);
  steps.push_back("created");

  // Play: the level selector with the new blob selected, then a level.
  ASSERT_TRUE(road.Press("PlayButton"));
  road.Settle();
  EXPECT_EQ(road.data().SelectedBlobId(), freeGlass);
  EXPECT_EQ(road.Manager().GetCurrentlyOpenPanelID(), ScreenIds::kLevelSelectorPanel);
  const std::string level = road.config->Levels().at(0).LevelNames().at(0);
  ASSERT_TRUE(road.StartLevel(level, 1));
  ASSERT_TRUE(road.ArriveIn("Game"));
  ASSERT_NE(game::LevelManager::Instance(), nullptr);
  ASSERT_NE(game::CharacterHandler::Instance(), nullptr);
  EXPECT_EQ(game::CharacterHandler::Instance()->currentChar.Name, recipe.Name) << "the new blob runs";
  EXPECT_EQ(road.Glass(freeGlass).energy, recipe.Energy - 1);
  steps.push_back("played");

  // Three more runs; back in the menu, one point comes back with the clock,
  // and the blob, three points short, is hungry.
  for (int run = 0; run < 3; ++run) {
    road.t.LoadScene("mainMenu");
    road.Settle();
    ASSERT_TRUE(road.StartLevel(level, 1));
    ASSERT_TRUE(road.ArriveIn("Game"));
  }
  road.t.LoadScene("mainMenu");
  road.Settle();
  ASSERT_EQ(road.Glass(freeGlass).energy, recipe.Energy - 4);
  const double minutes = road.config->nextEnergyTime;
  road.t.Step(static_cast<int>(minutes * 60 / 5) + 2, 5.0);
  EXPECT_EQ(road.Glass(freeGlass).energy, recipe.Energy - 3) << "one point back after one interval";
  steps.push_back("refilled");

  // The container: the hungry blob in its glass is fed to full energy.
  road.Open(ScreenIds::kLaborContainer);
  road.Settle();
  bool shown = false;
  for (game::BlobHolder* holder : engine::FindObjectsOfType<game::BlobHolder>(false)) {
    if (holder->RecordIndex() != freeGlass) continue;
    holder->SetSelectedGlass();
    shown = holder->thisBlobController && holder->thisBlobController->gameObject().name() == "UICharacter " + recipe.Name;
  }
  EXPECT_TRUE(shown) << "the glass shows the blob of its recipe";
  road.Settle();
  ASSERT_TRUE(road.Glass(freeGlass).needFeed);
  // The liquid a hungry blob wants is drawn at random: whichever it is, there is enough.
  for (int id = 1; id <= 5; ++id) road.data().SetLiquidAmount(id, road.data().LiquidCapacity(id));
  ASSERT_TRUE(road.Press("FeedButton"));
  EXPECT_EQ(road.Glass(freeGlass).energy, recipe.Energy);
  EXPECT_FALSE(road.Glass(freeGlass).needFeed);
  steps.push_back("fed");

  // The recipe book: the second recipe is bought with DNA in the shop.
  const int dna = 50;
  road.profile->AddDNA(dna);
  const int price = road.config->mRepices.at(1).maxRecipeSnippet;
  ASSERT_FALSE(road.config->mRepices.at(1).Owned());
  road.Open(ScreenIds::kLaborPanel);
  machine = game::LaborPanel::Instance()->creatorMachine.Get();
  machine->recipeBook->SetCurrentPaper(2);
  road.Settle();
  ASSERT_TRUE(road.Press("UnlockButton"));
  road.Settle();
  ASSERT_EQ(road.Manager().GetTopPopup(), ScreenIds::kShopPopup);
  auto* shop = engine::FindObjectOfType<game::ShopPopupPanel>();
  ASSERT_TRUE(shop && shop->recipeItem && shop->recipeItem->BuyButton);
  shop->recipeItem->BuyButton->Press();
  road.Settle();
  EXPECT_TRUE(road.config->mRepices.at(1).Owned());
  EXPECT_EQ(road.data().recipeSnippet(), 10 + dna - price);
  road.t.Step();
  EXPECT_TRUE(machine->createButton && machine->createButton->gameObject().activeInHierarchy())
      << "the bought recipe can be poured at once";
  steps.push_back("unlocked");

  // The daily crate, as the main menu holds it: a video opens it and its
  // reward is paid.
  road.Open(ScreenIds::kLaborContainer);
  auto* canvas = engine::GameObject::FindWithTag("MainCanvas");
  ASSERT_NE(canvas, nullptr);
  game::DailyRewardContainer* crate =
      game::DailyRewardContainer::Build(*engine::ui::RectTransform::Of(*canvas), engine::Vec2(0));
  road.t.Step(2);
  // Stocks spent, so that whichever liquid the crate pays is taken in.
  for (int id = 1; id <= 5; ++id) road.data().SetLiquidAmount(id, 0);
  const int coins = road.data().coin();
  const float liquids = road.data().greenLiquid() + road.data().blueLiquid() + road.data().redLiquid() +
                        road.data().whiteLiquid();
  ASSERT_TRUE(crate->crateButton);
  crate->crateButton->Press();
  for (int frame = 0; frame < 600 && !crate->containerOpen; ++frame) road.t.Step();
  road.Settle(3);
  EXPECT_TRUE(crate->containerOpen);
  EXPECT_GT(road.data().nextOpening, game::TimeManager::Now()) << "locked for a day";
  const float liquidsAfter = road.data().greenLiquid() + road.data().blueLiquid() + road.data().redLiquid() +
                             road.data().whiteLiquid();
  EXPECT_TRUE(road.data().coin() > coins || liquidsAfter > liquids) << "the crate paid its reward";
  steps.push_back("crate");

  EXPECT_EQ(steps, (std::vector<std::string>{"poured", "created", "played", "refilled", "fed", "unlocked", "crate"}));
}

}  // namespace
