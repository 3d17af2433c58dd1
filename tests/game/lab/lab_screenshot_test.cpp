#include <gtest/gtest.h>

#include "game/lab/container_panel.h"
#include "game/lab/creator_machine.h"
#include "game/lab/labor_panel.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/recipes.h"

namespace {

using lab_testing::LabSession;

TEST(LabScreenshotTest, Container) {
  LabSession lab(lab_testing::Offscreen(1920, 1080));
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.PutBlob(1, 2, 1);
  lab.PutBlob(2, 4, 0);
  lab.OpenPanel(game::ScreenIds::kLaborContainer);
  lab.Screenshot("lab_container.png");
}

TEST(LabScreenshotTest, Lab) {
  LabSession lab(lab_testing::Offscreen(1920, 1080));
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.Glass(0) = game::BlobStruct(0);
  lab.Glass(0).recipeId = -1;
  for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 20);
  lab.OpenPanel(game::ScreenIds::kLaborPanel);
  lab.Screenshot("lab_creator.png");
  auto* machine = game::CreatorMachine::Instance();
  machine->OneTapCreateBlob();
  lab.t.Step(10, 1.0 / 30);
  lab.Screenshot("lab_creator_pour.png");
  lab.t.Step(10, 1.0 / 30);
  lab.Screenshot("lab_creator_mixed.png");
  lab.t.Step(30, 1.0 / 30);
  lab.Screenshot("lab_creator_drop.png");
  lab.t.Step(30, 1.0 / 30);
  lab.Screenshot("lab_creator_grow.png");
  lab.t.Step(60, 1.0 / 30);
  lab.Screenshot("lab_creator_done.png");
  machine->recipeBook->FlipNext();
  lab.t.Step(8);
  lab.Screenshot("lab_book_turn.png");
}

}  // namespace
