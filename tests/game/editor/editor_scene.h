#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/editor/editor_camera.h"
#include "game/editor/level_canvas.h"
#include "game/editor/level_editor_layout.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/level/game_state_controller.h"
#include "game/level/item_fixture.h"
#include "game/level/level_item_child.h"
#include "game/level/level_manager.h"
#include "game/level/level_message.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/blob_template.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "level_text/level_text_format.h"
#include "support/pixel_probe.h"
#include "support/test_engine.h"

namespace editor_testing {

using game::AtlasPosition;
using game::ItemType;

/// An engine that draws offscreen, at 1280x720.
using testing_support::Offscreen;
using testing_support::PixelAt;

/// Row y of the grid from column `from` up to `to` (excluded), one
/// character per cell as the level text tool writes it.
inline std::string Cells(const game::VrelAtlas& grid, int y, int from, int to) {
  std::string row;
  for (int x = from; x < to; ++x) row += tools::LevelTextFormat::CharOf(grid.GetAtlasItem(x, y)).value_or('?');
  return row;
}

/// Every link of the level starts on a spring's cell (the one item of the
/// catalogue with a child) and ends in the grid, and every built spring's
/// target stands at its link.
inline testing::AssertionResult LinksConsistent(const game::LevelManager& level) {
  const game::VrelAtlas& grid = *level.Atlas();
  auto inGrid = [&](AtlasPosition p) { return p.x >= 0 && p.y >= 0 && p.x < grid.Width() && p.y < grid.Height(); };
  for (const auto& [key, child] : grid.LinkedPositions()) {
    const AtlasPosition anchor = game::VrelAtlas::FromKey(key);
    const std::string link = "link (" + std::to_string(anchor.x) + ", " + std::to_string(anchor.y) + ") -> (" +
                             std::to_string(child->x) + ", " + std::to_string(child->y) + ")";
    if (!inGrid(anchor)) return testing::AssertionFailure() << link << " is anchored outside the grid";
    if (!inGrid(*child)) return testing::AssertionFailure() << link << " ends outside the grid";
    if (grid.Item(anchor.x, anchor.y) != ItemType::PlatformThrowUp) {
      return testing::AssertionFailure() << link << " is anchored on a cell without a parent";
    }
  }
  for (game::LevelItem* item : level.GetItems<game::LevelItem>()) {
    const game::LevelItemChild* target = item->Child();
    if (!target || item->gameObject().IsDestroying()) continue;
    auto link = grid.GetLinkedAtlasPosition(item->PosX(), item->PosY());
    if (!link || link->x != target->PosX() || link->y != target->PosY()) {
      return testing::AssertionFailure() << "the spring at (" << item->PosX() << ", " << item->PosY()
                                         << ") has its target away from its link";
    }
  }
  return testing::AssertionSuccess();
}

/// The level scene as the editor finds it: the run's state handing the
/// scene mode to the editor, the level manager with a small catalogue of
/// test items (ground and pipe fillable, checkpoints limited to 3, springs
/// with a linked target), a main camera, and "MyLevel" opened in the editor
/// by the level message. The camera then looks at the level's cells 0..18
/// by rows 0..7, clear of the editor's controls (the tool bar at the left,
/// the palette at the right).
class EditorScene : public testing::Test {
 protected:
  static constexpr int kCheckpointLimit = 3;
  static constexpr engine::Vec2 kView{23.3f, 8.0f};

  explicit EditorScene(testing_support::TestEngine::Options options = {}) : t(options) {
    game::ProtectedPlayerPrefs::DeleteAll();
    game::Messenger::RegisterTemplate();
    game::LocalizationManager::RegisterTemplate();
    game::LevelEditorLayout::RegisterTemplate();
    game::BlobTemplate::Register();
    using level_testing::Entry;
    using level_testing::RegisterTestItem;
    RegisterTestItem<ItemType::Ground>("T/Ground");
    RegisterTestItem<ItemType::Pipe>("T/Pipe");
    RegisterTestItem<ItemType::Platform>("T/Platform");
    RegisterTestItem<ItemType::PickupCoin>("T/Coin");
    RegisterTestItem<ItemType::Checkpoint>("T/Checkpoint");
    RegisterTestItem<ItemType::PlatformThrowUp>("T/Spring", true);

    engine::GameObject* view = engine::GameObject::Create("Main Camera");
    view->SetTag("MainCamera");
    view->transform().SetPosition({11, 10, -10});
    camera = view->AddComponent<engine::Camera>();
    state = engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
    handler = engine::GameObject::Create("CharacterHandler")->AddComponent<game::CharacterHandler>();
    manager = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    manager->RegisterCatalogue(
        {{"Enviroment", {Entry("", ItemType::Null), Entry("T/Ground", ItemType::Ground), Entry("T/Pipe", ItemType::Pipe)}},
         {"Platforms", {Entry("T/Platform", ItemType::Platform), Entry("T/Spring", ItemType::PlatformThrowUp)}},
         {"Pickups", {Entry("T/Coin", ItemType::PickupCoin)}},
         {"Checkpoint", {Entry("T/Checkpoint", ItemType::Checkpoint, kCheckpointLimit)}}});
    game::Messenger::Instance()->SendDefaultMessage(
        game::LevelMessage::kId,
        {{game::LevelMessage::kActualLevel, std::string("MyLevel")}, {game::LevelMessage::kEditorMode, true},
         {game::LevelMessage::kAuthor, std::string("me")}});
    t.Step();  // the scene starts: the level opens in the editor
    editor = game::LevelCanvas::Instance();
    LookAtTheLevel();
  }

  /// Aims the editor's camera at the fixture's view and lets it get there.
  void LookAtTheLevel() {
    if (!editor) return;
    editor->camera->JumpTo(kView.x, kView.y);
    t.Step();
  }

  game::VrelAtlas& Grid() { return *manager->Atlas(); }

  /// The pixel over the centre of a cell.
  engine::Vec2 ScreenOf(AtlasPosition cell) const {
    const float size = game::LevelManager::GRID_SIZE;
    const engine::Vec3 p = camera->WorldToScreenPoint(
        {static_cast<float>(cell.x) * size + size / 2, static_cast<float>(cell.y) * size + size / 2, 0});
    return {p.x, p.y};
  }
  /// The pixel over the centre of a control.
  static engine::Vec2 ScreenOf(const engine::Component& control) {
    const engine::Rect r = engine::ui::RectTransform::Of(control.gameObject())->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  void Inject(engine::InputEvent::Type type, engine::Vec2 at, int pointer = 0) {
    engine::Input::Inject(engine::InputEvent::Pointer(type, at, pointer));
  }
  /// Press, drag over each cell in turn (a frame each), release.
  void Stroke(std::initializer_list<AtlasPosition> cells) {
    using Type = engine::InputEvent::Type;
    bool first = true;
    for (AtlasPosition cell : cells) {
      Inject(Type::PointerMove, ScreenOf(cell));
      if (first) Inject(Type::PointerDown, ScreenOf(cell));
      first = false;
      t.Step();
    }
    Inject(Type::PointerUp, ScreenOf(*(cells.end() - 1)));
    t.Step(2);
  }
  /// A tap on a control of the editor's screen.
  void Tap(const engine::Component* control) {
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->gameObject().activeInHierarchy()) << control->gameObject().name() << " is hidden";
    // Controls shown or hidden this frame move their neighbours in the next layout pass.
    engine::ui::Canvas::ForceUpdateCanvases();
    t.Tap(ScreenOf(*control));
  }
  void Paint(ItemType type, std::initializer_list<AtlasPosition> cells) {
    editor->SetSelectedItem(type);
    Stroke(cells);
  }

  testing_support::TestEngine t;
  engine::Camera* camera = nullptr;
  game::GameStateController* state = nullptr;
  game::CharacterHandler* handler = nullptr;
  game::LevelManager* manager = nullptr;
  game::LevelCanvas* editor = nullptr;
};

}  // namespace editor_testing
