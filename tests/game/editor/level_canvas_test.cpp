/*
 * Exercises the editor's canvas around its drawing tools: showing and hiding with the scene mode,
 * the start list, test runs, leaving, resizing, and the camera with its grid lines. Some tests
 * write cells straight into the grid and call UpdateItemsFromAtlas so that the items match, while
 * others paint through the pointer. Input is injected as events and takes effect when frames are
 * stepped, so checks follow a step. Several tests run on one editor through a row of cases, where
 * each case starts from the state the one before it left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/render/mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/editor/editor_grid.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_scene.h"
#include "game/foundation/scene_messages.h"
#include "game/foundation/toggle_button.h"
#include "game/foundation/value_table.h"

namespace {

using editor_testing::EditorScene;
using game::AtlasPosition;
using game::ItemType;
using game::SceneMode;
using Buffer = game::EditorHistory::Buffer;

struct LevelCanvasTest : EditorScene {
  // Sets the text between activating and deactivating the field, so the editor meets it as a
  // finished edit, and then runs a frame. A test that declares its own alias called Type hides
  // this helper inside its body.
  void Type(engine::ui::InputField& field, const std::string& text) {
    field.ActivateInputField();
    field.SetText(text);
    field.DeactivateInputField();
    t.Step();
  }
  std::vector<std::string> StartOptions() const {
    std::vector<std::string> names;
    for (const auto& option : editor->startSelector->options) names.push_back(option.text);
    return names;
  }
  // The position of the scene's camera itself. The scrolling and panning tests read
  // editor->camera->targetX instead, which is where the editor wants the camera to be.
  engine::Vec3 CameraAt() const { return camera->transform().position(); }
};

TEST_F(LevelCanvasTest, TheSceneModeShowsTheEditorOnlyInEditAndShowingPutsTheCameraAtItsStart) {
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->gameObject().activeInHierarchy());
  Paint(ItemType::PickupCoin, {{2, 2}});
  ASSERT_TRUE(editor->undo->gameObject().activeSelf());
  // The zoom is changed before the editor is hidden, so the checks below can tell that it outlives
  // a trip through the test mode.
  editor->zoom = 22;
  state->SetSceneMode(SceneMode::Test);
  t.Step();
  EXPECT_FALSE(editor->gameObject().activeInHierarchy());
  state->SetSceneMode(SceneMode::Edit);
  t.Step();
  EXPECT_EQ(game::LevelCanvas::Instance(), editor) << "made once, shown again";
  EXPECT_TRUE(editor->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(CameraAt().x, 11);
  EXPECT_FLOAT_EQ(CameraAt().y, 10);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 22);
  // The slider maps 10 to 30 onto 0 to 1, so a zoom of 22 gives (22 - 10) / 20 = 0.6.
  EXPECT_FLOAT_EQ(editor->zoomScroll->value(), 0.6f);
}

TEST_F(LevelCanvasTest, TheLevelsNameShowsUpToItsSemicolon) {
  for (auto [name, shown] : {std::pair{"Tower;1234", "Tower"}, std::pair{"Garden", "Garden"}}) {
    manager->ActualLevel().levelName = name;
    // The label is refreshed when the editor is activated, so activating it again is what makes it
    // pick up the new name.
    editor->SetActive(true);
    EXPECT_EQ(editor->levelName->text(), shown);
  }
}

TEST_F(LevelCanvasTest, TheStartListOffersTheStartThenTheCheckpointsByColumn) {
  EXPECT_EQ(StartOptions(), (std::vector<std::string>{"Start"}));
  // A level starts 32 cells wide, so it has to be widened before a checkpoint can stand in column
  // 40. The columns are written out of order to show that the list sorts them by column and not by
  // when they were added.
  manager->SetWidth(48);
  for (int x : {40, 12, 25}) Grid().SetAtlasItem(x, 1, ItemType::Checkpoint);
  manager->UpdateItemsFromAtlas();
  EXPECT_EQ(StartOptions(), (std::vector<std::string>{"Start", "Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}));
  std::vector<int> columns;
  for (game::LevelItem* point : editor->CheckPoints()) columns.push_back(point->PosX());
  // Entry 0 of the list is the start, so entry n stands for checkpoint n - 1 of this vector. The
  // two must keep the same order, or a test run would begin at another point than the one named.
  EXPECT_EQ(columns, (std::vector<int>{12, 25, 40}));
}

TEST_F(LevelCanvasTest, ATestRunNeedsThreePlatformsAndStartsAtTheChosenPoint) {
  Paint(ItemType::Platform, {{1, 2}});
  Paint(ItemType::Platform, {{3, 2}});
  Paint(ItemType::Checkpoint, {{6, 1}});
  Tap(editor->test.Get());
  ASSERT_TRUE(editor->MessagePopup()->isShown()) << "two platforms are not enough";
  EXPECT_EQ(editor->MessagePopup()->text(), "Add at least 3 platforms before you test your level!");
  EXPECT_FALSE(editor->MessagePopup()->negativeButton->gameObject().activeSelf()) << "a notice, not a question";
  EXPECT_EQ(state->sceneMode(), SceneMode::Edit);
  Tap(editor->MessagePopup()->positiveButton.Get());
  EXPECT_FALSE(editor->MessagePopup()->isShown());

  Paint(ItemType::Platform, {{5, 3}});
  // Entry 1 is the first checkpoint, the one in column 6. Entry 0 would start the run at the
  // level's beginning.
  editor->startSelector->SetValue(1);
  int starts = 0;
  // Declared after the counter it writes to, so the connection is dropped first when the test ends
  // and the lambda cannot outlive the variable.
  engine::ScopedConnection counted = state->OnGameStarting().Add([&] { ++starts; });
  Tap(editor->test.Get());
  EXPECT_EQ(state->sceneMode(), SceneMode::Test);
  EXPECT_FALSE(editor->gameObject().activeInHierarchy());
  EXPECT_EQ(starts, 1);
  const float cell = game::LevelManager::GRID_SIZE;
  ASSERT_NE(handler->ActualCharacter(), nullptr);
  // Column 6 spans 6 to 7 cells, so its middle lies at 6.5 times the cell size. The camera is
  // centred on the same x.
  EXPECT_FLOAT_EQ(handler->ActualCharacter()->transform().position().x, 6.5f * cell) << "on the checkpoint";
  EXPECT_FLOAT_EQ(CameraAt().x, 6.5f * cell);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), game::LevelCanvas::kTestZoom);
  EXPECT_FALSE(manager->ChangedSinceLastBackup()) << "saved first";
  // Starting a run saves the level, and a save empties the undo history.
  EXPECT_TRUE(editor->tools().history().IsEmpty(Buffer::UNDO));
}

TEST_F(LevelCanvasTest, BackLeavesAtOnceWhenSavedAndAsksAfterAChange) {
  bool left = false;
  // The scene that the editor leaves for is replaced by a flag, so the test can tell whether the
  // exit took place.
  t.RegisterScene("loadingScene", [&] { left = true; });
  Paint(ItemType::PickupCoin, {{4, 4}});
  Tap(editor->back.Get());
  game::EditorMessagePopup* popup = editor->MessagePopup();
  ASSERT_TRUE(popup->isShown());
  EXPECT_EQ(popup->text(), "Leave without saving? Your latest changes will be lost.");
  Tap(popup->negativeButton.Get());
  EXPECT_FALSE(popup->isShown());
  // Cells takes a row and then a column range whose end is excluded, so this reads the single cell
  // in column 4 of row 4.
  EXPECT_EQ(editor_testing::Cells(Grid(), 4, 4, 5), "$") << "cancelling keeps the change";
  Tap(editor->back.Get());
  t.PressKey(engine::KeyCode::Escape);  // the back key closes the question as a no
  EXPECT_FALSE(popup->isShown());
  // The same key press must not count twice, once for the question and once for the editor behind
  // it.
  EXPECT_FALSE(left);

  Tap(editor->save.Get());
  EXPECT_FALSE(editor->undo->gameObject().activeSelf()) << "a save ends the undo history";
  Tap(editor->back.Get());
  t.Step();
  EXPECT_TRUE(left);
  // The editor tells the next scene what to open through a message: the panel's name, and a nested
  // table with the level and its author for that panel. Exactly one may be waiting, since a
  // cancelled attempt to leave must not send any.
  std::vector<game::ValueTable> gui = game::Messenger::Instance()->ReceiveMessage(game::GuiMessage::kId);
  ASSERT_EQ(gui.size(), 1u);
  EXPECT_EQ(gui[0].GetText(game::GuiMessage::kOpenPanel), "LevelSelectorPanel");
  auto values = gui[0].Get<game::ValueTable>(game::GuiMessage::kOpenPanelMessage);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->GetText("levelName"), "MyLevel");
  EXPECT_EQ(values->GetText("Author"), "me");
}

TEST_F(LevelCanvasTest, TypedSizesBecomeTheNearestValidSizeAndEachChangeIsOneUndoStep) {
  // The level is enlarged before the coins are placed, because a cell has to exist to hold one.
  // The coins in column 44 and row 12 then set the smallest sizes allowed, 45 wide and 13 high.
  manager->SetWidth(60);
  Grid().SetAtlasItem(44, 0, ItemType::PickupCoin);
  Grid().SetAtlasItem(3, 12, ItemType::PickupCoin);
  manager->SetHeight(20);
  Grid().SetAtlasItem(3, 12, ItemType::PickupCoin);
  manager->UpdateItemsFromAtlas();
  struct Case {
    bool width;
    std::string typed;
    int size;
    std::string shown;
  };
  // The rows depend on their order. Width goes 60, 1000, 45 and then stays, because "abc" gives
  // the size it already has and 40 is below the bound. Height goes from 20 to 13, since it still
  // had room to shrink, and then to 150.
  for (const Case& c : std::vector<Case>{{true, "5000", 1000, "1000"},
                                         {true, "", 45, "45"},   // one past the last occupied column
                                         {true, "abc", 45, "45"},
                                         {true, "40", 45, "40"},  // below it: nothing changes, the text stays
                                         {false, "5", 13, "13"},  // stops just above the top occupied row
                                         {false, "150", 150, "150"}}) {
    engine::ui::InputField& field = c.width ? *editor->widthField : *editor->heightField;
    Type(field, c.typed);
    EXPECT_EQ(c.width ? manager->Width() : manager->Height(), c.size) << c.typed;
    EXPECT_EQ(field.text(), c.shown) << c.typed;
  }
  // Four of the six edits changed a size: to 1000, to 45, to 13 and to 150. Undoing the last one
  // brings the height back to 13.
  EXPECT_EQ(editor->tools().history().Count(Buffer::UNDO), 4);
  editor->RestoreFrom(Buffer::UNDO);
  EXPECT_EQ(manager->Height(), 13);
  EXPECT_EQ(editor->heightField->text(), "13") << "an undo shows the size it brings back";
  // ChangeWidth takes a difference and not a size: 45 + 8 = 53.
  editor->ChangeWidth(8);
  EXPECT_EQ(manager->Width(), 53);
  EXPECT_EQ(editor->widthField->text(), "53");
}

TEST_F(LevelCanvasTest, AStrokeHeldAtTheRightEdgeScrollsSixUnitsASecondUpToTheLevelsEnd) {
  using Type = engine::InputEvent::Type;
  // A point at 95 percent of the screen's width and half its height, close enough to the right
  // border to make a held stroke scroll.
  const engine::Vec2 edge(0.95f * 1280, 360);
  const float start = editor->camera->targetX;
  // The stroke starts on the grid and is dragged over the palette to the edge.
  Inject(Type::PointerMove, ScreenOf(AtlasPosition{10, 3}));
  Inject(Type::PointerDown, ScreenOf(AtlasPosition{10, 3}));
  t.Step();
  Inject(Type::PointerMove, edge);
  t.StepSeconds(1);
  EXPECT_NEAR(editor->camera->targetX - start, 6, 0.15f);
  // Ten more seconds at six units each would carry the camera 60 units further, so the value
  // checked next comes from the limit at the level's 32nd column and not from the time elapsed.
  t.StepSeconds(10);
  EXPECT_FLOAT_EQ(editor->camera->targetX, 32 * game::LevelManager::GRID_SIZE);
  Inject(Type::PointerUp, edge);
  t.Step(2);
  const float stopped = editor->camera->targetX;
  t.StepSeconds(1);
  EXPECT_FLOAT_EQ(editor->camera->targetX, stopped) << "only while a stroke is held";
}

TEST_F(LevelCanvasTest, InCameraModeOneFingerPansAndTwoPinchEvenFromOneSpot) {
  using Type = engine::InputEvent::Type;
  Tap(editor->cameraSet.Get());
  ASSERT_TRUE(editor->cameraMode());
  // One finger drags the level under it.
  const float x0 = editor->camera->targetX;
  Inject(Type::PointerMove, {640, 400});
  Inject(Type::PointerDown, {640, 400});
  t.Step();
  Inject(Type::PointerMove, {550, 400});
  t.Step();
  // The finger goes 90 pixels to the left, so the camera moves to the right. At a zoom of 16 the
  // view is 32 units high, which on 720 pixels makes 22.5 pixels a unit, and 90 / 22.5 = 4 units.
  EXPECT_NEAR(editor->camera->targetX - x0, 90 / 22.5f, 0.01f);
  Inject(Type::PointerUp, {550, 400});
  t.Step(2);

  // Two fingers that go down on one spot have no distance to compare with.
  editor->zoom = 16;
  Inject(Type::PointerDown, {640, 400}, 0);
  Inject(Type::PointerDown, {640, 400}, 1);
  t.Step();
  Inject(Type::PointerMove, {600, 400}, 0);
  Inject(Type::PointerMove, {680, 400}, 1);
  t.Step();
  // The starting distance is zero, so a ratio to it has no usable value. The zoom must stay as it
  // was in this frame, and the 80 pixels reached now are what later frames can be compared with.
  EXPECT_FALSE(std::isnan(editor->zoom));
  EXPECT_FLOAT_EQ(editor->zoom, 16);
  // Apart from there: nearer every frame they move, never nearer than 10.
  float last = editor->zoom;
  // The gap grows by 20 pixels a frame, from 100 to 680. The check allows equal values because the
  // zoom stops changing once it reaches 10.
  for (int step = 1; step <= 30; ++step) {
    Inject(Type::PointerMove, {600.0f - 10 * step, 400}, 0);
    Inject(Type::PointerMove, {680.0f + 10 * step, 400}, 1);
    t.Step();
    EXPECT_LE(editor->zoom, last);
    last = editor->zoom;
  }
  EXPECT_FLOAT_EQ(editor->zoom, 10);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 10);
  Inject(Type::PointerUp, {300, 400}, 0);
  Inject(Type::PointerUp, {980, 400}, 1);
  t.Step(2);
}

TEST_F(LevelCanvasTest, TheWheelAndTheSliderZoomWithinTenToThirty) {
  struct Case {
    float lines;
    float zoom;
  };
  // Each turn adds to the zoom the previous one left, starting from 16, at one unit per line: 16 -
  // 1 = 15, then 15 + 3 = 18. The last two go far past the range and stop at 10 and 30.
  for (const Case& c : std::vector<Case>{{1, 15}, {-3, 18}, {40, 10}, {-100, 30}}) {
    engine::Input::Inject(engine::InputEvent::Scroll({0, c.lines}));
    t.Step();
    EXPECT_FLOAT_EQ(editor->zoom, c.zoom) << c.lines;
    EXPECT_FLOAT_EQ(camera->orthographicSize(), c.zoom);
  }
  editor->zoomScroll->SetValue(0.5f);
  // Halfway along the slider is 10 + 0.5 * 20 = 20.
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 20);
}

TEST_F(LevelCanvasTest, TheGridLinesFollowTheLevelsSize) {
  const engine::Mesh* lines = editor->grid->mesh();
  ASSERT_TRUE(lines);
  // Each line is a strip of eight vertices: a core and a soft edge either side.
  EXPECT_EQ(lines->vertices.size(), (33u + 9u) * 8u);
  editor->ChangeWidth(8);
  t.Step();
  // The mesh is asked for again after the frame, so the check does not rest on the earlier
  // pointer. Eight more columns add eight lines, which makes 50 lines and 400 vertices.
  EXPECT_EQ(editor->grid->mesh()->vertices.size(), (41u + 9u) * 8u);
  EXPECT_TRUE(editor->grid->mesh()->IsValid());
}

}  // namespace
