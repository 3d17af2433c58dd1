#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/items/cell_centre.h"
#include "game/items/fly_up.h"
#include "game/items/level_item_catalogue.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_item.h"
#include "game/level/level_manager.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/ui_handler.h"
#include "support/test_engine.h"

namespace pickup_testing {

/// The pickups' fixture level (tests/data/levels/pickups.txt), 32 by 8:
/// ground along the bottom row and one block over the jetpack's beam; every
/// item lies in the first 18 columns.
struct Cells {
  static constexpr engine::Vec2 kCeiling{9, 5};
  static constexpr engine::Vec2 kAntiGravity{1, 1}, kAntiGravityBeam{4, 1};
  static constexpr engine::Vec2 kJetPack{5, 1}, kJetPackBeam{9, 1};
  static constexpr engine::Vec2 kCoin{2, 3}, kCoinInBeam{4, 4};
  static constexpr int kVialColumn = 11;  // vial ids 0..4 in columns 11..15 of row 1
  static constexpr engine::Vec2 kSnippet{7, 2}, kBlueprint{17, 1};
  /// Cells with nothing in them, for the blob to wait in.
  static constexpr engine::Vec2 kFree{7, 1}, kStart{0, 1}, kBetween{10, 1};
};

/// Ground for the fixture's solid cells: a box over its cells with a plain
/// rounded tile, so that the pickups' tests stand on their own.
struct StandInGround : game::LevelItem {
  game::ItemType Type() const override { return game::ItemType::Ground; }
  void Init(game::VrelAtlas& grid, int x, int y, int w, int h) override {
    game::LevelItem::Init(grid, x, y, w, h);
    const engine::Vec2 size(w * game::LevelManager::GRID_SIZE, h * game::LevelManager::GRID_SIZE);
    transform().SetPosition(engine::Vec3(x * game::LevelManager::GRID_SIZE + size.x / 2,
                                         y * game::LevelManager::GRID_SIZE + size.y / 2, 0));
    GetComponent<engine::BoxCollider2D>()->SetSize(size);
    GetComponent<engine::SpriteRenderer>()->SetSize(size);
  }
  static void Register() {
    engine::Resources::RegisterTemplate("T/Ground", [] {
      engine::GameObject* object = engine::GameObject::Create("Ground");
      object->AddComponent<engine::BoxCollider2D>();
      auto* tile = object->AddComponent<engine::SpriteRenderer>();
      tile->SetSprite(engine::Sprites::Get("ui/rounded-panel"));
      tile->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
      tile->SetColor(engine::Color::FromHex(0x8CCB5E));
      object->AddComponent<StandInGround>();
      return object;
    });
  }
};

/// The level scene's run objects, the real catalogue (the fixture's ground
/// stood in), the fly-up layer, a camera over the level and a blob with two
/// colliders, all on the fake clock. Load() builds the fixture level.
class PickupLevel : public testing::Test {
 protected:
  static constexpr engine::Color kSky = engine::Color::FromHex(0x9ED8F5);

  explicit PickupLevel(testing_support::TestEngine::Options options = {}) : t(options) {
    state = engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
    handler = engine::GameObject::Create("CharacterHandler")->AddComponent<game::CharacterHandler>();
    hud = engine::GameObject::Create("UIHandler")->AddComponent<game::UIHandler>();
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();
    // The first 18 columns as a phone would show them.
    camera->SetOrthographicSize(11);
    camera->SetBackgroundColor(kSky);
    cameraObject->transform().SetPosition({18.9f, 9.5f, -10});
    game::RegisterItemTemplates();
    StandInGround::Register();
    manager = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    auto catalogue = game::LevelItemCatalogue();
    for (auto& group : catalogue) {
      for (auto& entry : group.items) {
        if (entry.type == game::ItemType::Ground) entry.ElemTemplate = "T/Ground";
      }
    }
    manager->RegisterCatalogue(std::move(catalogue));
    engine::Resources::Instantiate(game::FlyUp::kTemplate);
    t.Step();  // the scene starts: an empty level in the editor
  }

  /// Builds the fixture level in `mode`.
  void Load(game::SceneMode mode) {
    state->SetSceneMode(mode);
    std::filesystem::copy_file(std::filesystem::path(VREL_TEST_DATA_DIR) / "levels" / "pickups.bytes",
                               t.dataDir() / "Pickups.bytes", std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(manager->LoadLevel("Pickups", true));
    t.Step();
  }

  /// A blob (two colliders tagged "Player") at the world point; the current
  /// one unless `current` is false.
  game::CharacterMover* SpawnBlob(engine::Vec3 at, bool current = true, const char* tag = "Player") {
    engine::GameObject* object = engine::GameObject::Create("Blob");
    object->SetTag(tag);
    object->transform().SetPosition(at);
    object->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    object->AddComponent<engine::CircleCollider2D>()->SetRadius(0.45f);
    auto* head = object->AddComponent<engine::CircleCollider2D>();
    head->SetRadius(0.3f);
    head->SetOffset({0, 0.3f});
    auto* mover = object->AddComponent<game::CharacterMover>();
    if (current) handler->SetActualCharacter(mover);
    return mover;
  }
  /// A current blob whose running speed is 0, so that it stays where it lands.
  game::CharacterMover* StandingBlob(engine::Vec3 at) {
    game::CharacterMover* mover = SpawnBlob(at);
    mover->startSpeed = 0;
    return mover;
  }

  /// The built item anchored at the cell, as T (null when it is another kind).
  template <class T>
  T* ItemAt(engine::Vec2 cell) const {
    return dynamic_cast<T*>(manager->BuiltItemAt(static_cast<int>(cell.x), static_cast<int>(cell.y)));
  }
  static engine::Vec3 Centre(engine::Vec2 cell) {
    return game::CellCentre(static_cast<int>(cell.x), static_cast<int>(cell.y));
  }

  testing_support::TestEngine t;
  game::GameStateController* state = nullptr;
  game::CharacterHandler* handler = nullptr;
  game::UIHandler* hud = nullptr;
  engine::Camera* camera = nullptr;
  game::LevelManager* manager = nullptr;
};

}  // namespace pickup_testing
