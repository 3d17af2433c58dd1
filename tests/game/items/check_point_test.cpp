/*
 * Checks checkpoints in a loaded level: how far their beams reach, what passing one records, where
 * a continue starts and how the beams look on screen. The fixtures start an engine, register the
 * checkpoint template and only then build the item scene, and the tests find their two checkpoints
 * by cell. Changes to the atlas or the scene mode are followed by UpdateItemsFromAtlas before the
 * items are looked at again. The pixel test loads the same level offscreen and samples colours at
 * cell centres.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "game/items/check_point.h"
#include "game/items/check_point_template.h"
#include "game/items/item_scene.h"
#include "support/pixel_probe.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CheckPoint;
using game::SceneMode;
using item_testing::CellCentre;
using item_testing::kCell;

// The scene's catalogue keeps only the templates registered before it.
bool WithCheckPointTemplate() {
  game::RegisterCheckPointTemplate();
  return true;
}

struct CheckPointTest : testing::Test {
  testing_support::TestEngine t;
  // Members are initialised in the order they are declared, so this line runs the registration
  // after the engine starts and before the scene exists. Moving it below scene would leave the
  // checkpoint out of the catalogue.
  bool registered = WithCheckPointTemplate();
  item_testing::ItemScene scene{t};

  explicit CheckPointTest(SceneMode mode = SceneMode::Play) { scene.Load("checkpoints", mode); }
  // Looks the item up on each call instead of keeping a pointer, so it gives the current one after
  // a rebuild. The result is null if the cell holds no checkpoint.
  CheckPoint* Open() const { return scene.At<CheckPoint>(4, 1); }
  CheckPoint* UnderLedge() const { return scene.At<CheckPoint>(9, 1); }
};

TEST_F(CheckPointTest, TheBeamReachesTheFirstSolidThingAboveOrTheTopOfTheLevel) {
  struct Case {
    const char* name;
    CheckPoint* item;
    float ceiling;
  };
  const float floor = kCell;  // the top of the ground row
  // Row y spans y to y + 1 cells, so the underside of the ledge in row 5 lies at 5 cells and the
  // top of the eight-row level at 8.
  for (const Case& c : {Case{"open sky", Open(), 8 * kCell}, Case{"under the ledge", UnderLedge(), 5 * kCell}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.item);
    const engine::Rect area = *c.item->VisualArea();
    EXPECT_NEAR(area.yMin(), floor, 1e-3f);
    EXPECT_NEAR(area.yMax(), c.ceiling, 1e-3f);
    EXPECT_NEAR(c.item->TopPosition().y, c.ceiling, 1e-3f);
    auto* trigger = c.item->gameObject().GetComponent<engine::BoxCollider2D>();
    // The trigger has to match the visible beam: 8 - 1 = 7 cells high in the open and 5 - 1 = 4
    // under the ledge.
    EXPECT_NEAR(trigger->size().y, c.ceiling - floor, 1e-3f);
    EXPECT_EQ(Vec2(c.item->SpawnPosition()), CellCentre(c.item->PosX(), 1));
  }
  // The ledge goes: the beam follows the rebuilt grid up to the sky.
  for (int x = 9; x <= 11; ++x) scene.manager->Atlas()->SetAtlasItem(x, 5, game::ItemType::Null);
  // Editing the atlas alone is not enough for this check: the items are brought up to date from it
  // here.
  scene.manager->UpdateItemsFromAtlas();
  EXPECT_NEAR(UnderLedge()->VisualArea()->yMax(), 8 * kCell, 1e-3f);
}

TEST_F(CheckPointTest, TheEditorPicksACheckpointAnywhereOnItsBeam) {
  // Row 4 is the last one below the ledge and row 7 the top of the level, both well above the
  // checkpoint's own cell in row 1. Column 6 has no beam, so nothing is found there.
  EXPECT_EQ(scene.manager->GetItem(9, 4, false), UnderLedge());
  EXPECT_EQ(scene.manager->GetItem(4, 7, false), Open());
  EXPECT_EQ(scene.manager->GetItem(6, 3, false), nullptr);
}

TEST_F(CheckPointTest, PassingTakesOneSnapshotAndOnlyARestartFromTheBeginningMakesItFresh) {
  scene.StartRun();
  game::CharacterMover* blob = scene.MortalBlob();
  blob->gravityInversed = true;
  // The four counters get different values, so a snapshot that mixed up two fields would fail.
  scene.state->ActualPlatforms = 3;
  scene.state->ActualCoin = 7;
  scene.state->vial2 = 2;
  scene.state->recipeSnippets = 1;
  item_testing::ItemScene::Put(*blob, CellCentre(9, 3));
  t.StepSeconds(0.2);
  ASSERT_TRUE(UnderLedge()->usedCheckpoint());
  scene.state->ActualCoin = 9;  // collected after the checkpoint
  // The blob has to leave the beam and enter it again, otherwise there would be no second pass to
  // ignore.
  item_testing::ItemScene::Put(*blob, item_testing::ItemScene::kWaitingRoom);
  t.StepSeconds(0.2);
  item_testing::ItemScene::Put(*blob, CellCentre(9, 2));
  t.StepSeconds(0.2);

  const game::CheckPointData& snapshot = scene.state->cpData;
  EXPECT_EQ(snapshot.alreadyActivatedCheckPointIDs, std::vector<int>{UnderLedge()->CheckPointID()}) << "once";
  EXPECT_EQ(snapshot.checkPointID, UnderLedge()->CheckPointID());
  EXPECT_EQ(snapshot.numberOfplatforms, 3);
  // Still 7 and not 9, which shows that the second pass did not overwrite the snapshot.
  EXPECT_EQ(snapshot.numberOfCandies, 7);
  EXPECT_EQ(snapshot.vial2, 2);
  EXPECT_EQ(snapshot.DNA, 1);
  EXPECT_TRUE(snapshot.gravityInversed);
  EXPECT_FALSE(Open()->usedCheckpoint());

  scene.manager->RestartLevel(true);  // a continue
  EXPECT_TRUE(UnderLedge()->usedCheckpoint());
  scene.manager->RestartLevel(false);
  EXPECT_FALSE(UnderLedge()->usedCheckpoint());
  EXPECT_TRUE(UnderLedge()->gameObject().GetComponent<engine::BoxCollider2D>()->enabled()) << "passable again";
}

TEST_F(CheckPointTest, AContinueStartsAtTheBeamTheSnapshotNames) {
  game::CheckPointData snapshot;
  snapshot.checkPointID = UnderLedge()->CheckPointID();
  // If both checkpoints shared an id, the spawn checks below could not tell which one was chosen.
  EXPECT_NE(snapshot.checkPointID, Open()->CheckPointID());
  struct Case {
    const char* name;
    bool inverted;
    Vec3 spawn;
  };
  // With inverted gravity the start hangs from the upper end of the beam, one world unit (not one
  // cell) below its top.
  for (const Case& c : {Case{"normal gravity", false, UnderLedge()->SpawnPosition()},
                        Case{"inverted gravity", true, UnderLedge()->TopPosition() - Vec3(0, 1, 0)}}) {
    SCOPED_TRACE(c.name);
    snapshot.gravityInversed = c.inverted;
    scene.state->StartFromCheckPoint(snapshot);
    ASSERT_TRUE(scene.handler->spawnPosition);
    EXPECT_EQ(scene.handler->spawnPosition->transform().position(), c.spawn);
  }
}

// Passes Edit to the base constructor, because the level is loaded there and the mode must be
// known by then.
struct CheckPointEditorTest : CheckPointTest {
  CheckPointEditorTest() : CheckPointTest(SceneMode::Edit) {}
};

TEST_F(CheckPointEditorTest, TheFlagMarksTheCellOnlyInTheEditor) {
  EXPECT_TRUE(Open()->editorMarker->activeSelf());
  scene.state->SetSceneMode(SceneMode::Play);
  scene.manager->UpdateItemsFromAtlas();
  EXPECT_FALSE(Open()->editorMarker->activeSelf());
}

constexpr int kWidth = 1280;
// 1280 / 16 and 640 / 8 both give 80 pixels per cell, so cells stay square in the picture.
constexpr int kHeight = 640;  // the left 16 cells of a level 8 cells high

struct CheckPointPixelTest : testing::Test {
  testing_support::TestEngine t{[] {
    testing_support::TestEngine::Options o;
    o.video = engine::EngineConfig::Video::Offscreen;
    o.width = kWidth;
    o.height = kHeight;
    return o;
  }()};
  bool registered = WithCheckPointTemplate();
  item_testing::ItemScene scene{t};
  // Null until the test creates its camera; At must not be called before that.
  engine::Camera* camera = nullptr;

  // Screen y counts up from the bottom while image rows count down from the top, hence the flip.
  // The centre of cell (4, 3) is at about 360, 280 on screen, which is read from row 640 - 1 - 280
  // = 359.
  testing_support::Rgb At(Vec2 world) const {
    const engine::Image& frame = engine::Graphics::LastCapture();
    const Vec3 screen = camera->WorldToScreenPoint({world, 0});
    const std::uint8_t* px = frame.Pixel(static_cast<int>(screen.x), frame.height - 1 - static_cast<int>(screen.y));
    return {px[0], px[1], px[2]};
  }
};

TEST_F(CheckPointPixelTest, BeamsStandOnTheirCellsUpToWhatIsAboveThem) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  scene.Load("checkpoints", SceneMode::Play);
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  // Centred on 8 by 4 cells with a half height of 4 cells, the view runs from 0 to 16 cells across
  // and 0 to 8 up.
  eye->transform().SetPosition({8 * kCell, 4 * kCell, -10});
  camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(4 * kCell);
  camera->SetBackgroundColor(engine::Color::FromHex(0x86CDF2));
  t.Step(2);
  const std::filesystem::path path = std::filesystem::current_path() / "checkpoints.png";
  std::filesystem::remove(path);
  engine::Graphics::RequestScreenshot(path.string());
  engine::Graphics::RequestCapture();
  t.Step();
  EXPECT_TRUE(std::filesystem::exists(path));

  // Teal needs green well above red and blue at most 10 above green. The background 0x86CDF2 (134,
  // 205, 242) fails on blue, as 205 + 10 is less than 242, but passes the sky rule.
  const auto teal = [](testing_support::Rgb c) { return c.g > c.r + 40 && c.g + 10 >= c.b; };
  const auto sky = [](testing_support::Rgb c) { return c.b > c.g && c.b > c.r + 40; };
  for (Vec2 beam : {CellCentre(4, 3), CellCentre(4, 7), CellCentre(9, 3)}) {
    EXPECT_TRUE(teal(At(beam))) << "beam at " << beam.x << "," << beam.y << ": " << testing_support::Show(At(beam));
  }
  for (Vec2 empty : {CellCentre(6, 3), CellCentre(14, 5)}) {
    EXPECT_TRUE(sky(At(empty))) << "sky at " << empty.x << "," << empty.y << ": " << testing_support::Show(At(empty));
  }
  // Only the absence of teal is required here, so the exact colour above the ledge is left open.
  const Vec2 aboveLedge = CellCentre(9, 6) + Vec2(0, 0.6f);
  EXPECT_FALSE(teal(At(aboveLedge))) << "no beam above the ledge: " << testing_support::Show(At(aboveLedge));
}

}  // namespace
