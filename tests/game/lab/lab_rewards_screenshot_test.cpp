/*
 * Renders the recipe book, the energy popup and the daily crate offscreen and saves a picture of
 * each stage. A test builds its own LabSession, skips itself when there is no window, brings the
 * screen into a state by direct calls and takes a shot after a few frames or after Settle(). The
 * pictures are not compared with anything here.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/lab/creator_machine.h"
#include "game/lab/daily_reward_container.h"
#include "game/lab/energy_popup_controller.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/labor_panel.h"
#include "game/lab/random_blob_timer.h"
#include "game/lab/recipes.h"

namespace {

using game::ScreenIds;
using lab_testing::LabSession;

TEST(LabRewardsScreenshotTest, TheRecipeBookOwnedAndLocked) {
  LabSession lab(lab_testing::Offscreen());
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.OpenPanel(ScreenIds::kLaborPanel);
  game::Recipes* book = game::LaborPanel::Instance()->creatorMachine->recipeBook.Get();
  book->SetCurrentPaper(1);
  lab.t.Step(4);
  lab.Screenshot("lab_book_owned.png");
  book->FlipNext();
  lab.t.Step(4);  // halfway through the turn
  lab.Screenshot("lab_book_turning.png");
  // Lets the turn end before the jump to another paper, so that the next shot shows one page at
  // rest.
  lab.Settle();
  book->SetCurrentPaper(6);
  lab.t.Step(4);
  lab.Screenshot("lab_book_page.png");
}

TEST(LabRewardsScreenshotTest, TheEnergyPopup) {
  LabSession lab(lab_testing::Offscreen());
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.PutBlob(0, 2, 0);
  lab.OpenPanel(ScreenIds::kLaborContainer);
  lab.manager->OpenPopup(game::EnergyPopupController::kId, game::ValueTable{{"glassIndex", 0}});
  lab.Settle();
  lab.Screenshot("energy_popup.png");
}

TEST(LabRewardsScreenshotTest, TheDailyCrateOpening) {
  LabSession lab(lab_testing::Offscreen());
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.StartServices(false);
  lab.online = true;
  // The crate and the offer stand on a bare root under the session's canvas, so no panel has to be
  // opened for them.
  auto* root = engine::ui::RectTransform::Create("Menu", &engine::FindObjectOfType<engine::ui::Canvas>()->rectTransform());
  root->StretchToParent();
  game::LabArt::BuildRoom(*root);
  game::DailyRewardContainer* crate = game::DailyRewardContainer::Build(*root, engine::Vec2(-380, -160));
  game::RandomBlobTimer::Build(*root, engine::Vec2(460, -160));
  lab.t.Step(10);
  lab.Screenshot("daily_crate_ready.png");
  crate->OpenContainer();
  // OpenContainer() only asks for the video; the crate opens once it has been watched.
  lab_testing::WatchVideo(lab);
  lab.t.Step(4);
  lab.Screenshot("daily_crate_opening.png");
  lab.Settle();
  lab.Screenshot("daily_crate_open.png");
  crate->CloseContainer();
  lab.Settle();
  lab.Screenshot("daily_crate_waiting.png");
}

}  // namespace
