#pragma once

#include <filesystem>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/items/item_painter.h"
#include "game/items/level_item_catalogue.h"
#include "game/items/spring_and_hazard_templates.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_item_sprite.h"
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "support/test_engine.h"

namespace item_testing {

inline const std::filesystem::path kFixtures = VREL_TEST_DATA_DIR "/levels";
constexpr float kCell = game::LevelManager::GRID_SIZE;

/// The lower-left corner of cell (x, y) in world units.
inline engine::Vec2 CellCorner(int x, int y) { return {static_cast<float>(x) * kCell, static_cast<float>(y) * kCell}; }
inline engine::Vec2 CellCentre(int x, int y) { return CellCorner(x, y) + engine::Vec2(kCell / 2); }

/// Ground stands in for the terrain here: a solid earth block over its
/// cells with a grass cap, enough to stand on and to look like a level.
struct StandInGround : game::LevelItemSprite {
  game::ItemType Type() const override { return game::ItemType::Ground; }
  void SetSize(int w, int h) override {
    LevelItemSprite::SetSize(w, h);
    if (auto* box = gameObject().GetComponent<engine::BoxCollider2D>()) {
      box->SetSize({static_cast<float>(w) * kCell, static_cast<float>(h) * kCell});
    }
  }
};

inline std::shared_ptr<engine::Sprite> StandInGroundPicture() {
  using game::ItemPainter;
  return ItemPainter::Once("test/ground", [] {
    ItemPainter p({kCell, kCell});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const engine::Color earth = engine::Color::FromHex(0x9A6644), grass = engine::Color::FromHex(0x6BC24A);
    p.Fill(ItemPainter::Box({w / 2, h / 2}, {w / 2, h / 2}, 0), ItemPainter::Vertical(game::Darker(earth, 0.15f), earth, 0, h));
    p.Fill(ItemPainter::Box({w / 2, h - 10}, {w / 2, 10}, 0), ItemPainter::Vertical(grass, game::Lighter(grass, 0.25f), h - 20, h));
    return p.Register("test/ground", engine::Vec2(0.5f), {0, 0, 0, 24});
  });
}

inline void RegisterStandInGround() {
  engine::Resources::RegisterTemplate(game::ItemTemplatePath("Ground"), [] {
    engine::GameObject* o = engine::GameObject::Create("Ground");
    o->SetTag("Ground");
    auto* picture = o->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(StandInGroundPicture());
    picture->SetDrawMode(engine::SpriteRenderer::DrawMode::Tiled);
    picture->SetSize({kCell, kCell});
    picture->SetSortingOrder(-1);
    o->AddComponent<engine::BoxCollider2D>();
    o->AddComponent<StandInGround>();
    return o;
  });
}

/// The level scene's objects the items talk to: the run's state, the
/// blob's handler and the level manager with the game's catalogue, this
/// branch's item templates and the stand-in ground.
struct ItemScene {
  testing_support::TestEngine& t;
  game::GameStateController* state =
      engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  game::CharacterHandler* handler = engine::GameObject::Create("CharacterHandler")->AddComponent<game::CharacterHandler>();
  game::LevelManager* manager = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();

  explicit ItemScene(testing_support::TestEngine& engine) : t(engine) {
    game::ProtectedPlayerPrefs::DeleteAll();
    game::Messenger::RegisterTemplate();
    game::LocalizationManager::RegisterTemplate();
    game::RegisterSpringAndHazardTemplates();
    RegisterStandInGround();
    manager->RegisterCatalogue(game::LevelItemCatalogue());
    t.Step();  // the scene starts, in the editor
  }

  /// Opens a fixture level of tests/data/levels as an own level, in `mode`.
  void Load(const std::string& fixture, game::SceneMode mode) {
    std::filesystem::copy_file(kFixtures / (fixture + ".bytes"), t.dataDir() / (fixture + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
    state->SetSceneMode(mode);
    manager->LoadLevel(fixture, true);
    t.Step();
  }

  template <class T>
  T* At(int x, int y) const {
    return dynamic_cast<T*>(manager->BuiltItemAt(x, y));
  }

  /// Outside the level and out of every item's reach.
  static constexpr engine::Vec2 kWaitingRoom{-40, 40};

  /// A blob of the given radius at rest at `position`, the handler's current
  /// blob. Once started it runs at `runSpeed`: 0 keeps it where the test puts it.
  game::CharacterMover* SpawnBlob(engine::Vec2 position, float gravityScale = 1, float radius = 0.45f,
                                  float runSpeed = 0) {
    engine::GameObject* o = engine::GameObject::Create("Blob");
    o->SetTag(game::CharacterMover::kPlayerTag);
    o->transform().SetPosition({position, 0});
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    body->SetGravityScale(gravityScale);
    auto* shape = o->AddComponent<engine::CircleCollider2D>();
    shape->SetRadius(radius);
    auto* blob = o->AddComponent<game::CharacterMover>();
    blob->physicalCollider = shape;
    blob->startSpeed = runSpeed;
    handler->SetActualCharacter(blob);
    return blob;
  }

  /// A standing, weightless blob past its first moments, in which nothing
  /// kills it: it waits them out in kWaitingRoom, for the test to put it
  /// where it wants it.
  game::CharacterMover* MortalBlob() {
    game::CharacterMover* blob = SpawnBlob(kWaitingRoom, 0);
    t.StepSeconds(game::CharacterMover::kSpawnImmortalSeconds + 0.1);
    return blob;
  }
  static void Put(game::CharacterMover& blob, engine::Vec2 position) { blob.transform().SetPosition({position, 0}); }

  /// A run begins; each death ends one, and an ended run hears no second death.
  void StartRun() { state->StartGame(); }

  /// A plain falling box (not the blob).
  engine::GameObject* DropBox(engine::Vec2 position, float gravityScale = 1) {
    engine::GameObject* o = engine::GameObject::Create("Box");
    o->transform().SetPosition({position, 0});
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    body->SetGravityScale(gravityScale);
    o->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 0.8f});
    return o;
  }
};

}  // namespace item_testing
