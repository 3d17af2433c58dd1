#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/items/level_frame.h"
#include "game/items/level_item_catalogue.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/character_mover.h"
#include "support/test_engine.h"

namespace item_testing {

inline const std::filesystem::path kLevels = std::filesystem::path(VREL_TEST_DATA_DIR) / "levels";

/// The level scene as the game sets it up (the real catalogue, its
/// templates and the frame), opened on a fixture level from tests/data/levels.
struct ItemLevel {
  testing_support::TestEngine t;
  game::GameStateController* state =
      engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  game::LevelManager* manager = nullptr;

  explicit ItemLevel(testing_support::TestEngine::Options options = {}) : t(options) {
    game::ProtectedPlayerPrefs::DeleteAll();
    game::Messenger::RegisterTemplate();
    game::LocalizationManager::RegisterTemplate();
    game::RegisterItemTemplates();
    manager = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    manager->RegisterCatalogue(game::LevelItemCatalogue());
    game::BuildLevelFrame(*manager);
    t.Step();  // the scene starts on an empty level
  }

  /// Opens the fixture (its name without ".bytes") as an own level.
  void Open(const std::string& name) {
    std::filesystem::copy_file(kLevels / (name + ".bytes"), t.dataDir() / (name + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(manager->LoadLevel(name, true));
    t.Step();
  }

  /// The centre of a cell, in world units.
  static engine::Vec2 Centre(int x, int y) {
    return {x * game::LevelManager::GRID_SIZE + game::LevelManager::GRID_HALF_SIZE,
            y * game::LevelManager::GRID_SIZE + game::LevelManager::GRID_HALF_SIZE};
  }

  /// A ball of radius 0.5 at `at`; tagged "Player" with a standing
  /// CharacterMover, past its first harmless moments, when `blob`.
  engine::GameObject* Ball(engine::Vec2 at, bool blob, float gravityScale = 1) {
    auto* ball = engine::GameObject::Create(blob ? "Blob" : "Ball");
    ball->transform().SetPosition(engine::Vec3(at, 0));
    auto* body = ball->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(gravityScale);
    body->SetFreezeRotation(true);
    auto* shape = ball->AddComponent<engine::CircleCollider2D>();
    shape->SetRadius(0.5f);
    if (blob) {
      ball->SetTag(game::CharacterMover::kPlayerTag);
      auto* mover = ball->AddComponent<game::CharacterMover>();
      mover->physicalCollider = shape;
      mover->startSpeed = 0;  // it only falls
      // A new blob cannot die at first: it waits that out far from the level.
      ball->transform().SetPosition(engine::Vec3(-40, 40, 0));
      body->SetGravityScale(0);
      t.StepSeconds(game::CharacterMover::kSpawnImmortalSeconds + 0.1);
      ball->transform().SetPosition(engine::Vec3(at, 0));
      body->SetVelocity({0, 0});
      body->SetGravityScale(gravityScale);
    }
    return ball;
  }
};

}  // namespace item_testing
