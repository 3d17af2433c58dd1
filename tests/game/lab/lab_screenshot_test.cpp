/*
 * Renders the lab's screens offscreen, saves a picture of each and checks some of them by counting
 * pixels. Changed() compares two frames and ShareOf() looks for a colour; both give a share from 0
 * to 1, so their limits do not depend on the window's size. Glasses, stocks and recipes are set
 * before a panel opens, and a counted number of frames, a stretch of game time or Settle() then
 * leads to the moment to be shown. Tests without a pixel check only keep their pictures.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/creator_machine.h"
#include "game/lab/energy_popup_controller.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/labor_panel.h"
#include "game/lab/recipes.h"
#include "game/lab/ui_character_controller.h"

namespace {

using game::ScreenIds;
using lab_testing::LabSession;
using States = game::UICharacterController::UICharacterStates;

// How far a frame differs from another, as the share of clearly changed pixels.
double Changed(const engine::Image& a, const engine::Image& b) {
  // Frames of different sizes count as wholly changed, which also keeps the loop from reading one
  // buffer by the length of the other.
  if (a.width != b.width || a.height != b.height) return 1;
  std::size_t changed = 0;
  // A pixel takes four bytes, red, green, blue and alpha; alpha is not compared.
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                  std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
    // The sum of the three differences runs from 0 to 765. A change of 25 in each channel gives 75
    // and counts; one of 20 gives exactly 60 and does not.
    if (d > 60) ++changed;
  }
  return static_cast<double>(changed) / static_cast<double>(a.rgba.size() / 4);
}

// The share of pixels near a colour.
double ShareOf(const engine::Image& frame, engine::Color c) {
  std::size_t near = 0;
  for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
    // The colour's channels run from 0 to 1 and are scaled to bytes with the fraction cut, so 0.5
    // becomes 127.
    const int d = std::abs(frame.rgba[i] - static_cast<int>(c.r * 255)) +
                  std::abs(frame.rgba[i + 1] - static_cast<int>(c.g * 255)) +
                  std::abs(frame.rgba[i + 2] - static_cast<int>(c.b * 255));
    // Much closer than the limit in Changed(): being 10 off in each channel adds up to 30 and is
    // already too far.
    if (d < 30) ++near;
  }
  return static_cast<double>(near) / static_cast<double>(frame.rgba.size() / 4);
}

TEST(LabScreenshotTest, TheGlassContainer) {
  LabSession lab(lab_testing::Offscreen());
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.RecordPanel(ScreenIds::kMainMenuPanel);
  lab.PutBlob(0, 2, 1);        // a hungry Lava blob, selected
  lab.PutBlob(1, 4, 1, true);  // a Candy on trial
  lab.data().SetLiquidAmount(4, 12);
  lab.OpenPanel(ScreenIds::kLaborContainer);
  lab.t.Step(20);
  const engine::Image hungry = lab.Screenshot("lab_container.png");
  EXPECT_TRUE(lab.IsShown("FeedButton"));
  // The empty glass in the centre, asking for a blob.
  game::BlobHolderManager::Current()->BlobHolders().at(2)->Select();
  lab.Settle();
  const engine::Image empty = lab.Screenshot("lab_container_empty.png");
  EXPECT_GT(Changed(hungry, empty), 0.05) << "the carousel moved";
}

TEST(LabScreenshotTest, TheLabFromPourToBlob) {
  LabSession lab(lab_testing::Offscreen());
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.Glass(0) = game::BlobStruct(0);
  lab.Glass(0).recipeId = -1;
  // The recipe takes 6 units of liquid 1 and 14 of liquid 2, so the stocks of 20 set below are
  // enough to pour it.
  lab.RecipeAt(0).resourcesCount = "6,14,0,0,0,";
  for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 20);
  lab.OpenPanel(ScreenIds::kLaborPanel);
  const engine::Image idle = lab.Screenshot("lab_creator.png");
  auto* machine = game::CreatorMachine::Instance();
  machine->OneTapCreateBlob();
  // At this frame the pour is still running, so streams are in the picture.
  lab.t.Step(26);
  const engine::Image pour = lab.Screenshot("lab_creator_pour.png");
  EXPECT_GT(Changed(idle, pour), 0.01) << "streams and a filling mixer";
  lab.t.StepSeconds(3.5, 1.0 / 20);
  const engine::Image done = lab.Screenshot("lab_creator_done.png");
  // The poured liquid may already show this green, so the finished picture is measured against the
  // pouring one and not against a fixed limit.
  EXPECT_GT(ShareOf(done, game::LabArt::Liquid(0)), ShareOf(pour, game::LabArt::Liquid(0)))
      << "a green blob stands on the pad";
  // A page of a recipe still to unlock.
  machine->Clear();
  machine->recipeBook->SetCurrentPaper(4);
  lab.t.Step(4);
  lab.Screenshot("lab_book_locked.png");
}

TEST(LabScreenshotTest, AFailedMixAndASurpriseBlob) {
  LabSession lab(lab_testing::Offscreen());
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.StartServices(true);
  lab.Glass(0) = game::BlobStruct(0);
  lab.Glass(0).recipeId = -1;
  for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 20);
  lab.OpenPanel(ScreenIds::kLaborPanel);
  auto* machine = game::CreatorMachine::Instance();
  machine->OneTapCreateBlob();
  // Every unit has landed just before the second is up; one goes back.
  lab.t.StepSeconds(0.97);
  // The mix is now a unit short of its recipe when it is judged, so no recipe matches and recipeID
  // ends at -1.
  machine->RemoveColor(1);
  lab.t.StepSeconds(3.5, 1.0 / 20);
  lab.Screenshot("lab_creator_dead.png");
  EXPECT_EQ(machine->recipeID, -1) << "a failed mix";
  // Going through the container makes the next opening of the lab a new entry, this time with the
  // random blob key.
  lab.OpenPanel(ScreenIds::kLaborContainer);
  lab.OpenPanel(ScreenIds::kLaborPanel, game::ValueTable{{game::LaborPanel::kRandomBlob, true}});
  // Taken right after the opening, while the blob is still being made.
  lab.Screenshot("lab_creator_random.png");
}

// The lab's screens on a phone held upright.
TEST(LabScreenshotTest, EachLabScreenInPortrait) {
  LabSession lab(lab_testing::Offscreen(720, 1280));
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.RecordPanel(ScreenIds::kMainMenuPanel);
  lab.PutBlob(0, 2, 1);
  lab.PutBlob(1, 4, 1, true);
  for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 14);
  lab.OpenPanel(ScreenIds::kLaborContainer);
  lab.t.Step(20);
  lab.Screenshot("lab_container_portrait.png");
  // The index tells the popup which glass it is about; 0 is the first one filled above.
  lab.manager->OpenPopup(game::EnergyPopupController::kId, game::ValueTable{{"glassIndex", 0}});
  lab.Settle();
  lab.Screenshot("energy_popup_portrait.png");
  // The popup has to be gone before the next shots, as it would lie over them.
  lab.manager->CloseAllPopup(true);
  lab.Settle();
  // The setup put no blob into glass 2, so the lab is opened for a glass that can take one.
  game::BlobHolderManager::Current()->BlobHolders().at(2)->Select();
  lab.Settle();
  lab.OpenPanel(ScreenIds::kLaborPanel);
  lab.t.Step(4);
  lab.Screenshot("lab_creator_portrait.png");
  game::CreatorMachine::Instance()->recipeBook->SetCurrentPaper(3);
  lab.t.Step(4);
  lab.Screenshot("lab_book_portrait.png");
}

TEST(LabScreenshotTest, TheBlobChoice) {
  LabSession lab(lab_testing::Offscreen());
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  lab.PutBlob(1, 7, 6);
  lab.PutBlob(2, 8, 3);
  lab.manager->OpenPopup(ScreenIds::kLevelSelectPopup);
  lab.Settle();
  lab.Screenshot("blob_select_popup.png");
}

TEST(LabScreenshotTest, EveryRecipesBlob) {
  LabSession lab(lab_testing::Offscreen(1920, 1080));
  if (!lab.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  auto* root = engine::ui::RectTransform::Create("Gallery", &engine::FindObjectOfType<engine::ui::Canvas>()->rectTransform());
  root->StretchToParent();
  game::LabArt::BuildRoom(*root);
  // Ten recipes stand in two rows of five. For i = 7 the column is 7 % 5 = 2, so x = -760 + 2 *
  // 380 = 0, and y = -250 puts it in the lower row.
  for (int i = 0; i < 10; ++i) {
    auto* spot = engine::ui::RectTransform::Create("Spot", root);
    spot->SetAnchoredPosition(engine::Vec2(-760 + (i % 5) * 380.0f, i < 5 ? 170.0f : -250.0f));
    game::UICharacterController::Create(lab.RecipeAt(i), i, *spot, 220);
    game::LabArt::Label(*spot, "Name", lab.RecipeAt(i).LocalizedNameKey(), 44, game::LabArt::kInk,
                        engine::Vec2(0, -50), engine::Vec2(300, 60));
  }
  const States states[] = {States::Happy, States::Sad, States::Sleeping, States::Hungry};
  for (int i = 0; i < 4; ++i) {
    auto* spot = engine::ui::RectTransform::Create("State", root);
    // The four states stand 200 apart, from x = -300 to 300, which leaves 520 free for the dead
    // blob.
    spot->SetAnchoredPosition(engine::Vec2(-300 + i * 200.0f, -470));
    game::UICharacterController::Create(lab.RecipeAt(0), 0, *spot, 90)->ChangeState(states[i]);
  }
  auto* dead = engine::ui::RectTransform::Create("Dead", root);
  dead->SetAnchoredPosition(engine::Vec2(520, -470));
  // A dead blob belongs to no recipe, so it has its own way of being made and is not one of the
  // states above.
  game::UICharacterController::CreateDead(*dead, 90);
  lab.t.Step(10);
  const engine::Image frame = lab.Screenshot("lab_blobs.png");
  // Every recipe's jelly shows in its own colour.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(lab.RecipeAt(i).Name);
    // At 1920 x 1080 a share of 0.001 is about 2074 pixels, which each recipe's body colour has to
    // exceed.
    EXPECT_GT(ShareOf(frame, game::BlobLook::Of(lab.RecipeAt(i), i).body), 0.001);
  }
}

}  // namespace
