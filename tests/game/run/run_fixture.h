#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/foundation/messenger.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/blob_template.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "support/test_engine.h"

namespace run_testing {

/// The level a RunFixture pretends to play.
struct RunLevel {
  std::string name = "Run test";
  int number = 5;
  int world = 0;
  float finishX = 100;
};

/// The level scene's run without a level file: the run's state, a level
/// manager with an empty level of the given number, the handler with its
/// spawn point, and solid blocks the test places. Frames of one fixed step
/// each, so that step n of the blob is frame n after its start.
struct RunFixture {
  static constexpr double kStep = 0.02;
  static constexpr float kRadius = game::BlobTemplate::kColliderRadius;

  testing_support::TestEngine t;
  game::GameStateController* state = nullptr;
  game::LevelManager* level = nullptr;
  game::CharacterHandler* handler = nullptr;
  engine::GameObject* spawn = nullptr;
  engine::GameObject* finish = nullptr;
  std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
  std::vector<engine::ScopedConnection> listening;

  using Level = RunLevel;

  explicit RunFixture(Level l = Level()) {
    game::Messenger::RegisterTemplate();
    game::ProtectedPlayerPrefs::DeleteAll();
    game::BlobTemplate::Register();
    state = engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
    game::Messenger::Instance()->SendDefaultMessage("Level", {{"ActualLevel", l.name},
                                                              {"LevelNumber", l.number},
                                                              {"WorldIndex", l.world},
                                                              {"EditorMode", false}});
    engine::GameObject* levelObject = engine::GameObject::Create("LevelManager");
    finish = engine::GameObject::Create("Finish");
    level = levelObject->AddComponent<game::LevelManager>();
    level->finalPoint = finish;
    spawn = engine::GameObject::Create("Spawn");
    spawn->transform().SetPosition({0, kRadius, 0});
    handler = engine::GameObject::Create("CharacterHandler")->AddComponent<game::CharacterHandler>();
    handler->spawnPosition = spawn;
    t.Step(1, kStep);
    // The level manager puts its finish at the level's finish column.
    finish->transform().SetPosition({l.finishX, 0, 0});
    listening.push_back(state->OnGameStarting().Add([e = events] { e->push_back("starting"); }));
    listening.push_back(state->OnTryUpdate().Add([e = events] { e->push_back("try"); }));
    listening.push_back(state->OnGameEnding().Add([e = events](bool win) { e->push_back(win ? "win" : "lose"); }));
  }

  /// A static solid box from (x, y) of size (w, h), with the tag.
  engine::GameObject* Block(float x, float y, float w, float h, const char* tag = game::CharacterMover::kGroundTag) {
    engine::GameObject* block = engine::GameObject::Create(std::string(tag) + " block");
    block->SetTag(tag);
    block->transform().SetPosition({x + w / 2, y + h / 2, 0});
    block->AddComponent<engine::BoxCollider2D>()->SetSize({w, h});
    return block;
  }
  /// A long floor whose top is y = 0.
  engine::GameObject* Floor() { return Block(-50, -5, 1200, 5); }

  /// Starts a play run and lets the blob take its first step.
  game::CharacterMover* StartRun() {
    handler->StartGame(false);
    game::CharacterMover* blob = handler->ActualCharacter();
    Steps(1);
    return blob;
  }
  void Steps(int n) { t.Step(n, kStep); }
  /// Runs frames of `frameSeconds` until the blob has taken `n` more steps
  /// (or is gone).
  void StepsAtFrameRate(int n, double frameSeconds) {
    game::CharacterMover* blob = handler->ActualCharacter();
    const int until = blob ? blob->fixedSteps() + n : 0;
    while (handler->ActualCharacter() == blob && blob && blob->fixedSteps() < until) t.Step(1, frameSeconds);
  }

  static void Press() { Pointer(engine::InputEvent::Type::PointerDown); }
  static void Release() { Pointer(engine::InputEvent::Type::PointerUp); }
  static void Pointer(engine::InputEvent::Type type) {
    engine::Input::Inject(engine::InputEvent::Pointer(type, {640, 360}));
  }

  static engine::Vec3 At(const game::CharacterMover* blob) { return blob->transform().position(); }
};

}  // namespace run_testing
