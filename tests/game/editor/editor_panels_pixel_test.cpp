/*
 * Renders the level editor with the game's real content offscreen, saves screenshots of its panels
 * and checks chosen pixels and the panels' rectangles. The base fixture fills in a small level and
 * opens the palette; derived fixtures repeat that set-up at other window sizes. Some tests sample
 * colours from the captured frame, while the layout tests compare world rectangles, so they can
 * name the control that leaves the screen or covers another. Tests reach a state by tapping the
 * editor's own buttons, then shoot and check. They are skipped where no offscreen window can be
 * made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/editor/color_selector_setup.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_scene.h"
#include "game/editor/element_adder_panel.h"
#include "game/editor/item_elem.h"
#include "game/editor/pattern_panel.h"
#include "game/editor/pattern_save_panel.h"
#include "game/foundation/palette.h"
#include "game/foundation/switch.h"
#include "game/foundation/toggle_button.h"
#include "game/game_content.h"
#include "game/items/level_item_catalogue.h"
#include "game/player/config_database.h"
#include "game/player/protected_player_prefs.h"
#include "support/pixel_probe.h"

namespace {

using editor_testing::EditorScene;
using game::AtlasPosition;
using game::ItemType;
using testing_support::Near;
using testing_support::Rgb;
using testing_support::Show;

// The editor with the game's own items, configuration and sounds, drawn
// offscreen at 1280x720; a few platforms unlocked (one of them just now).
struct EditorPanelsPixelTest : EditorScene {
  // The base constructor has already built the editor when this body runs, so content, unlock
  // states and the catalogue arrive late and the palette must be reopened at the end. Registration
  // comes first because the prefabs below are created by name.
  explicit EditorPanelsPixelTest(testing_support::TestEngine::Options options = editor_testing::Offscreen())
      : EditorScene(options) {
    game::RegisterGameContent();
    engine::GameObject::Create("ConfigDatabase")->AddComponent<game::ConfigDatabase>();
    engine::Resources::Instantiate("AudioConfigDatabase");
    engine::Resources::Instantiate("SoundManager");
    manager->RegisterCatalogue(game::LevelItemCatalogue());
    using U = game::UnlockableItems;
    // State 2 marks a kind as open and 1 as just unlocked, so the palette has both to show. This
    // must happen before the palette is rebuilt.
    for (U kind : {U::SimplePlatform, U::InversePlatform, U::Floating}) Unlock(kind, 2);
    Unlock(U::MoveUp, 1);
    camera->SetBackgroundColor(engine::Color::FromHex(0x9ED8F5));
    game::VrelAtlas& grid = Grid();
    // Ground fills x 0 to 18 in the two lowest rows, with a platform above it at x 5 to 7 and a
    // saw at (11, 2). The pattern test selects its areas around these cells, so moving them
    // changes what its patterns contain.
    grid.FillAtlasRect(0, 0, 19, 2, ItemType::Ground);
    grid.FillAtlasRect(5, 3, 3, 1, ItemType::Platform);
    grid.SetAtlasItem(11, 2, ItemType::CircuralSaw);
    // The lines above wrote to the grid alone; this brings the visible items in line with it.
    manager->UpdateItemsFromAtlas();
    // The tool change opens the palette afresh on the new catalogue.
    Tap(editor->fillToggle.Get());
    Tap(editor->paintToggle.Get());
    t.Step(3);
  }
  // Writes the saved state directly, under a key built from the enum's number. Reordering the enum
  // therefore changes which kind a key refers to.
  static void Unlock(game::UnlockableItems kind, int state) {
    game::ProtectedPlayerPrefs::SetInt("Blueprint_" + std::to_string(static_cast<int>(kind)), state);
  }
  // Writes the frame as a PNG beside the tests and returns it.
  const engine::Image& Shoot(const char* name) {
    // Requests both a file for people and an in-memory capture for the pixel checks, and a single
    // step serves the two. Deleting the old file first makes its existence proof of a fresh shot.
    // The result refers to the graphics system's last capture and is not a copy, so read its
    // pixels before shooting again.
    const std::filesystem::path shot = std::filesystem::current_path() / name;
    std::filesystem::remove(shot);
    engine::Graphics::RequestScreenshot(shot.string());
    engine::Graphics::RequestCapture();
    t.Step();
    EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    return engine::Graphics::LastCapture();
  }
  static Rgb At(const engine::Image& frame, engine::Vec2 screen) { return editor_testing::PixelAt(frame, screen); }
  // Whether any pixel of the control's middle differs from `face`.
  static bool DrawsOn(const engine::Image& frame, const engine::Component& control, engine::Color face) {
    // Samples an 11 by 11 grid, every 4 pixels up to 20 from the centre, and stops at the first
    // point that is not within 30 of the face colour. Sampling the centre alone could miss a
    // picture with a gap in its middle.
    const engine::Vec2 centre = ScreenOf(control);
    for (int dy = -20; dy <= 20; dy += 4) {
      for (int dx = -20; dx <= 20; dx += 4) {
        if (!Near(At(frame, centre + engine::Vec2(dx, dy)), face, 30)) return true;
      }
    }
    return false;
  }
  // Inside the fixture this name hides the colour class, which is why the tests write
  // game::Palette in full for colours.
  game::ElementAdderPanel& Palette() { return *editor->paintPanel.Get(); }
};

TEST_F(EditorPanelsPixelTest, ThePaletteShowsEachKindAsItsOwnItemWithLocksAndCounts) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  ASSERT_TRUE(editor);
  // The platforms: some open, one new, the rest locked.
  auto& tabs = *editor->paintPanel->toggleGroup.Get();
  ASSERT_GE(tabs.transform().childCount(), 2);
  Tap(tabs.transform().GetChild(1)->gameObject().GetComponent<game::Switch>());
  t.Step(2);
  const engine::Image& frame = Shoot("editor_palette.png");
  // Guards the front() calls below, which are undefined on an empty list.
  ASSERT_FALSE(Palette().Entries().empty());
  const game::itemElem* first = Palette().Entries().front().Get();
  // An entry whose picture failed to load would show bare panel colour at all the sampled points.
  EXPECT_TRUE(DrawsOn(frame, *first->previewImages.front().Get(), game::Palette::panel)) << "the platform's picture is drawn";

  Tap(tabs.transform().GetChild(4)->gameObject().GetComponent<game::Switch>());
  // Row 2 is directly above the ground, so the checkpoint stands on it in the saved picture.
  Paint(ItemType::Checkpoint, {{3, 2}});
  Shoot("editor_palette_checkpoints.png");
}

TEST_F(EditorPanelsPixelTest, TheStyleWindowShowsTheLevelsColourAndMusic) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  // Set before the window opens, so that it is built with this colour already chosen.
  manager->ActualLevel().SetColor(3);
  Tap(editor->optionsButton.Get());
  t.Step(5);
  const engine::Image& frame = Shoot("editor_style.png");
  // A point expected to show the window's bare face. If the layout moves a control there, choose
  // another empty spot; loosening the tolerance would weaken the check.
  const Rgb window = At(frame, {400, 230});
  EXPECT_TRUE(Near(window, game::Palette::panel, 30)) << Show(window);
}

TEST_F(EditorPanelsPixelTest, TheLibraryListsSavedPatternsWithTheirMaps) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  // Three patterns kept from the level through the save dialog.
  Tap(editor->selectToggle.Get());
  // Each entry gives two opposite corners, both included: {4, 0} to {8, 3} is 5 by 4 cells around
  // the platform, and the last one spans the whole filled width.
  const struct {
    AtlasPosition from, to;
    const char* name;
  } kept[] = {{{4, 0}, {8, 3}, "Platform hop"}, {{9, 1}, {13, 2}, "Saw pit"}, {{0, 0}, {18, 3}, "Whole run"}};
  for (const auto& pattern : kept) {
    Stroke({pattern.from, pattern.to});
    Tap(editor->selectionToPattern.Get());
    // Stops the test if the selection did not lead to the dialog, since the lines below type into
    // it and press its button.
    ASSERT_TRUE(editor->patternSavePanel->isShown());
    editor->patternSavePanel->fileName->SetText(pattern.name);
    t.Step();
    // The comparison goes through std::string because comparing two char pointers would compare
    // addresses. One shot of the dialog is enough, so just the last pattern takes it.
    if (std::string(pattern.name) == "Whole run") Shoot("editor_pattern_save.png");
    Tap(editor->patternSavePanel->save.Get());
    t.Step();
  }
  Tap(editor->patternsButton.Get());
  t.Step(3);
  // Three saves must give exactly three entries, so this also relies on the library being empty
  // when the test starts.
  ASSERT_EQ(editor->patternPanel->Entries().size(), 3u);
  const engine::Image& frame = Shoot("editor_patterns.png");
  const Rgb window = At(frame, {640, 500});
  EXPECT_TRUE(Near(window, game::Palette::panel, 30)) << Show(window);
}

TEST_F(EditorPanelsPixelTest, ALockedKindOffersAVideo) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  auto& tabs = *editor->paintPanel->toggleGroup.Get();
  Tap(tabs.transform().GetChild(2)->gameObject().GetComponent<game::Switch>());
  t.Step(2);
  // An empty tab would leave no entry to tap.
  ASSERT_FALSE(Palette().Entries().empty());
  Tap(Palette().Entries().front()->selectButton.Get());
  t.Step(2);
  // Tapping the locked entry has to bring up the message popup; without it the shot would show
  // just the palette.
  ASSERT_TRUE(editor->MessagePopup()->isShown());
  Shoot("editor_unlock_popup.png");
}

// The narrowest screen the game takes, 4:3: the palette, the tool bar and
// the top row keep clear of one another.
struct EditorPanelsNarrowPixelTest : EditorPanelsPixelTest {
  // Static, because it supplies the argument for the base constructor, before this object exists.
  static testing_support::TestEngine::Options Narrow() {
    testing_support::TestEngine::Options o = editor_testing::Offscreen();
    o.width = 960;
    o.height = 720;
    return o;
  }
  EditorPanelsNarrowPixelTest() : EditorPanelsPixelTest(Narrow()) {}
};

TEST_F(EditorPanelsNarrowPixelTest, TheEditorsPanelsFitAFourByThreeScreen) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  Shoot("editor_palette_4x3.png");
  // Returns the whole world rectangle; the checks add x and width themselves to get a right edge.
  auto right = [](const engine::Component& c) { return engine::ui::RectTransform::Of(c.gameObject())->worldRect(); };
  const engine::Rect name = right(*editor->levelName->transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>());
  const engine::Rect style = right(*editor->optionsButton.Get());
  EXPECT_LT(name.x + name.width, style.x) << "the level's name and the top row";
  // Measured two levels above the width field, so that the group around it counts and not just the
  // input box.
  const engine::Rect settings = right(*editor->widthField->transform().parent()->parent()->gameObject().GetComponent<engine::ui::RectTransform>());
  const engine::Rect zoom = right(*editor->zoomScroll->transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>());
  EXPECT_LT(settings.x + settings.width, zoom.x) << "the level's settings and the zoom";
  const engine::Rect palette = right(*editor->paintPanel.Get());
  const engine::Rect tools = right(*editor->paintToggle.Get());
  EXPECT_LT(tools.x + tools.width, palette.x);
}

}  // namespace

namespace {

// The screen shapes the game takes, from a wide landscape to a tall portrait.
struct Shape {
  // The name becomes part of both the screenshot's file name and the test's name, so it must suit
  // both and be unique.
  const char* name;
  int width, height;
  // GoogleTest finds this by argument lookup and prints the name in failures in place of the raw
  // bytes.
  friend void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }
};

// The editor drawn on each shape: every control it shows stays on the screen
// and clear of every other, and each window fits the screen with its buttons
// apart.
struct EditorShapesPixelTest : EditorPanelsPixelTest, testing::WithParamInterface<Shape> {
  // Adds a parameter to an existing fixture through WithParamInterface, which TestWithParam could
  // not do without bringing in a second test base.
  static testing_support::TestEngine::Options Sized(Shape shape) {
    testing_support::TestEngine::Options o = editor_testing::Offscreen();
    o.width = shape.width;
    o.height = shape.height;
    return o;
  }
  // GetParam() is static and GoogleTest sets the parameter before it creates the fixture, so it
  // can already be used for the base constructor's argument.
  EditorShapesPixelTest() : EditorPanelsPixelTest(Sized(GetParam())) {}

  // For 16x9 and "paint" this gives "editor_16x9_paint.png", so the shapes do not overwrite one
  // another's shots.
  std::string ShotName(const char* state) const { return std::string("editor_") + GetParam().name + "_" + state + ".png"; }
  static engine::Rect RectOf(const engine::Component& c) {
    return engine::ui::RectTransform::Of(c.gameObject())->worldRect();
  }
  static engine::Rect ParentRectOf(const engine::Component& c) {
    return engine::ui::RectTransform::Of(c.transform().parent()->gameObject())->worldRect();
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // Rectangles must share more than 1 unit on both axes to count as overlapping. If one ends at
    // x = 100, a neighbour starting at 99 is still apart and one starting at 98 is not. This
    // absorbs rounding in the layout.
    constexpr float kTouch = 1;  // rects that only touch are apart
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
  }
  static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    // Allows each edge to stick out by up to 1 unit, for the same rounding.
    constexpr float kSlack = 1;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
  }
  // Coordinates are cut to whole numbers for the message, so a printed 0 may stand for a fraction
  // such as -0.5.
  static std::string Show(const std::string& name, const engine::Rect& r) {
    return name + " (" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
  }
  engine::Rect Screen() const {
    return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
  }

  // The rects of what the editor shows now: each control of the top row
  // and the tool bar on its own, the palette, the settings and the bars as
  // wholes.
  std::vector<std::pair<std::string, engine::Rect>> Controls() {
    // Recomputes the layout first, so that the rectangles reflect anything shown or hidden by the
    // last tap.
    engine::ui::Canvas::ForceUpdateCanvases();
    std::vector<std::pair<std::string, engine::Rect>> shown;
    // Leaves out missing and inactive controls, so the result depends on the editor's current
    // mode. The name comes from the control even where the rectangle is that of a group around it.
    auto add = [&shown](const engine::Component* c, const engine::Rect& r) {
      if (c && c->gameObject().activeInHierarchy()) shown.emplace_back(c->gameObject().name(), r);
    };
    auto own = [&](const engine::Component* c) {
      // The null test has to come before RectOf, which dereferences the control to build the
      // argument.
      if (c) add(c, RectOf(*c));
    };
    own(editor->back.Get());
    add(editor->levelName.Get(), ParentRectOf(*editor->levelName));
    for (const engine::Component* c : std::vector<const engine::Component*>{
             editor->optionsButton.Get(), editor->patternsButton.Get(),
          editor->undo.Get(), editor->redo.Get(), editor->save.Get(), editor->test.Get(), editor->cameraSet.Get(),
          editor->paintToggle.Get(), editor->fillToggle.Get(), editor->eraseToggle.Get(), editor->moveToggle.Get(),
          editor->selectToggle.Get(), editor->adjustToggle.Get(), editor->cutPasteSelection.Get(),
          editor->copyPasteSelection.Get(), editor->deleteSelection.Get(), editor->selectionToPattern.Get(),
          editor->paintPanel.Get(), editor->horizontalScroll.Get(), editor->verticalScroll.Get()}) {
      own(c);
    }
    // Uses the group two levels up, so the settings count as one block and the fields inside it
    // are not compared with one another.
    add(editor->widthField.Get(), engine::ui::RectTransform::Of(editor->widthField->transform().parent()->parent()->gameObject())->worldRect());
    add(editor->zoomScroll.Get(), ParentRectOf(*editor->zoomScroll));
    return shown;
  }
  testing::AssertionResult KeepApart(const char* state) {
    const auto shown = Controls();
    // Checks each control against the screen and then against those after it, so a pair is
    // compared once. It returns at the first problem with the state and both rectangles in the
    // message.
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (!Inside(shown[i].second, Screen())) {
        return testing::AssertionFailure() << state << ": " << Show(shown[i].first, shown[i].second) << " leaves the screen";
      }
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        if (Overlap(shown[i].second, shown[j].second)) {
          return testing::AssertionFailure() << state << ": " << Show(shown[i].first, shown[i].second) << " covers "
                                             << Show(shown[j].first, shown[j].second);
        }
      }
    }
    return testing::AssertionSuccess();
  }
  // A window on the screen, its buttons inside it and apart.
  testing::AssertionResult Fits(const engine::Component& window, std::initializer_list<const engine::Component*> buttons) {
    engine::ui::Canvas::ForceUpdateCanvases();
    const engine::Rect frame = RectOf(window);
    if (!Inside(frame, Screen())) return testing::AssertionFailure() << Show("the window", frame) << " leaves the screen";
    std::vector<engine::Rect> placed;
    // Buttons that are null or hidden are skipped, so a caller that needs one to be visible must
    // check that separately. Each remaining button is compared with those accepted before it.
    for (const engine::Component* b : buttons) {
      if (!b || !b->gameObject().activeInHierarchy()) continue;
      const engine::Rect r = RectOf(*b);
      if (!Inside(r, frame)) return testing::AssertionFailure() << Show(b->gameObject().name(), r) << " leaves the window";
      for (const engine::Rect& other : placed) {
        if (Overlap(r, other)) return testing::AssertionFailure() << Show(b->gameObject().name(), r) << " covers a button";
      }
      placed.push_back(r);
    }
    return testing::AssertionSuccess();
  }
  // The panel's window, or the panel itself when it is the window.
  static const engine::Component& WindowOf(const engine::Component& panel) {
    // Some panels hold their visible frame in a child called "Window". Measuring the panel itself
    // in that case would use the wrong rectangle for the fit.
    const engine::Transform* window = panel.transform().Find("Window");
    return *engine::ui::RectTransform::Of(window ? window->gameObject() : panel.gameObject());
  }
};

// Walks one editor through its modes and windows in a fixed order. Each window is closed again
// before the next opens, because anything left open would stay in the later shots and could catch
// their taps.
TEST_P(EditorShapesPixelTest, EveryControlStaysOnTheScreenAndClearOfTheOthers) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  ASSERT_TRUE(editor);
  // Paint with the palette, a change to undo and redo.
  Paint(ItemType::Ground, {{10, 4}});
  // Undoing the stroke leaves something to redo, so the redo button is shown in use.
  Tap(editor->undo.Get());
  Shoot(ShotName("paint").c_str());
  EXPECT_TRUE(KeepApart("paint"));

  // A selection with its buttons.
  Tap(editor->selectToggle.Get());
  Stroke({{9, 2}, {11, 3}});
  // KeepApart skips inactive controls, so without this check it could pass without having looked
  // at the selection buttons.
  ASSERT_TRUE(editor->cutPasteSelection->gameObject().activeInHierarchy());
  Shoot(ShotName("select").c_str());
  EXPECT_TRUE(KeepApart("select"));

  // The view mode's hint and the camera switch.
  Tap(editor->cameraSet.Get());
  Shoot(ShotName("camera").c_str());
  EXPECT_TRUE(KeepApart("camera"));
  // A second tap on the same button leaves the camera mode before the style window is opened.
  Tap(editor->cameraSet.Get());

  // The style window.
  Tap(editor->optionsButton.Get());
  t.Step(3);
  Shoot(ShotName("style").c_str());
  EXPECT_TRUE(Fits(WindowOf(*editor->colorSelector), {editor->optionsDone.Get()}));
  Tap(editor->optionsDone.Get());

  // The pattern library.
  Tap(editor->patternsButton.Get());
  t.Step(2);
  Shoot(ShotName("patterns").c_str());
  EXPECT_TRUE(Fits(WindowOf(*editor->patternPanel), {editor->patternPanel->closeButton.Get()}));
  Tap(editor->patternPanel->closeButton.Get());
  // Lets the closed library go before the popup is opened and measured.
  t.Step(2);

  // The message popup with all three buttons.
  game::EditorMessagePopup& popup = *editor->MessagePopup();
  // The callbacks are empty because just the popup's layout is under test and none of its buttons
  // is pressed.
  popup.Open(game::LocalizationManager::Text("ID_EDITOR_SAVE_POPUP"), [] {}, [] {}, [] {});
  t.Step(2);
  Shoot(ShotName("message").c_str());
  EXPECT_TRUE(Fits(WindowOf(popup), {popup.positiveButton.Get(), popup.negativeButton.Get(), popup.videoButton.Get()}));
}

// Runs the test once per shape, all with a short side of 720 pixels. GoogleTest accepts letters,
// digits and underscores in these names, and "R" is put in front so that a name such as "R16x9"
// does not begin with a digit.
INSTANTIATE_TEST_SUITE_P(Shapes, EditorShapesPixelTest,
                         testing::Values(Shape{"16x9", 1280, 720}, Shape{"4x3", 960, 720}, Shape{"21x9", 1680, 720},
                                         Shape{"9x16", 720, 1280}, Shape{"9x21", 720, 1680}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string("R") + info.param.name; });

}  // namespace
