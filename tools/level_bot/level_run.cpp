/*
 * Plays a level without drawing, on a clock that moves only when a frame is asked for, and reports
 * how the run came out. The constructor brings up an engine on its own data folder and builds the
 * scene; Play then starts a run, turns the record into pointer events ahead of the frames they
 * belong to, and watches the blob after each frame. The scene is kept from one run to the next, so
 * Play clears a leftover blob at its end and StartRun resets the level before a repeat.
 */
#include "level_bot/level_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unistd.h>

#include "engine/app/engine_app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "game/foundation/messenger.h"
#include "game/items/bear_trap.h"
#include "game/items/kill_on_contact.h"
#include "game/items/level_frame.h"
#include "game/items/level_item_catalogue.h"
#include "game/items/level_item_platform.h"
#include "game/items/wheel_rotating.h"
#include "game/level/game_state_controller.h"
#include "game/level/item_type.h"
#include "game/level/level_manager.h"
#include "game/level/level_message.h"
#include "game/level/vrel_atlas.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/blob_template.h"
#include "game/run/camera_follow_target.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/input_manager.h"

namespace tools {
namespace {

// One fixed step per frame: the blob's step n is the nth frame of its run.
constexpr double kStep = 0.02;
// Where the bot's finger is: anywhere, since the bot's scene has no UI.
constexpr engine::Vec2 kFinger{640, 360};

// The process id keeps bots running side by side apart, and the counter keeps several runs within
// one process apart.
std::filesystem::path FreshDataDir() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("vrel-level-bot-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process id can come round again, so a folder left by an earlier process is emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void Finger(bool down) {
  using Type = engine::InputEvent::Type;
  engine::Input::Inject(engine::InputEvent::Pointer(down ? Type::PointerDown : Type::PointerUp, kFinger));
}

// The gap from a circle to a box, less the circle's radius; 0 inside.
float Gap(engine::Vec3 centre, float radius, const engine::Bounds& box) {
  // On each axis the distance is 0 between the box's edges. A box from x 2 to 4 and a centre at x
  // 1 give dx = max(1, 0, -3) = 1; level with the box and with radius 0.4, the gap is 0.6.
  const float dx = std::max({box.min().x - centre.x, 0.0f, centre.x - box.max().x});
  const float dy = std::max({box.min().y - centre.y, 0.0f, centre.y - box.max().y});
  return std::max(0.0f, std::sqrt(dx * dx + dy * dy) - radius);
}

template <class Killer>
void AddShapes(const engine::GameObject& root, std::vector<const engine::Collider2D*>& out) {
  for (Killer* killer : root.GetComponentsInChildren<Killer>()) {
    // Takes the colliders on the killer's own object, not those of its children. An object found
    // under two killer types is listed twice, which does not change a minimum.
    for (auto* shape : killer->gameObject().template GetComponents<engine::Collider2D>()) out.push_back(shape);
  }
}

}  // namespace

LevelRun::LevelRun(Level level, engine::EngineConfig::Video video)
    : clock_(std::make_shared<engine::ManualClock>()), dataDir_(FreshDataDir()), levelData_(std::move(level)) {
  engine::EngineConfig config;
  config.video = video;
  config.dataDir = dataDir_;
  // Read from the member, since the parameter has been moved from by now.
  config.assetsDir = levelData_.assetsDir;
  config.clock = clock_;
  // The seed is the same for each LevelRun, so a replay in a new scene starts from the same one.
  config.seed = 1;
  app_ = std::make_unique<engine::EngineApp>(config);
  BuildScene();
}

LevelRun::~LevelRun() {
  // The engine goes before the folder it was given for its data. The error code overload keeps a
  // failed removal from throwing out of the destructor.
  app_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

// The run's share of the level scene, as the game builds it, less its
// screens and music.
void LevelRun::BuildScene() {
  game::Messenger::RegisterTemplate();
  game::ProtectedPlayerPrefs::DeleteAll();
  game::RegisterItemTemplates();
  game::BlobTemplate::Register();
  game::Messenger::Instance()->SendDefaultMessage(
      game::LevelMessage::kId, {{game::LevelMessage::kActualLevel, levelData_.name},
                                {game::LevelMessage::kLevelNumber, levelData_.number},
                                {game::LevelMessage::kWorldIndex, levelData_.world},
                                {game::LevelMessage::kEditorMode, false}});
  state_ = engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  level_ = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
  level_->RegisterCatalogue(game::LevelItemCatalogue());
  engine::GameObject* run = engine::GameObject::Create("CharacterHandler");
  handler_ = run->AddComponent<game::CharacterHandler>();
  run->AddComponent<game::InputManager>();
  game::BuildLevelFrame(*level_);
  // The level's camera follows the blob as in the game: what it frames decides the deaths out of view.
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform().SetPosition({11, 10, -10});
  eye->AddComponent<engine::Camera>();
  eye->AddComponent<game::CameraFollowTarget>();
  // The level manager's start reads the message and builds the level.
  engine::Log::Info("Level bot: loading ", levelData_.name);
  Frames(1);
  // Set after the first frame, in which the level manager builds the named level; set earlier, the
  // grid would be overwritten by that build.
  if (levelData_.grid) level_->SetAtlas(*levelData_.grid);
  // A grid no larger than a new level's in either direction, with nothing in its first cell, is
  // taken for a level that was not read.
  loaded_ = level_->Width() > game::LevelManager::kNewWidth || level_->Height() > game::LevelManager::kNewHeight ||
            level_->Atlas()->Item(0, 0) != game::ItemType::Null;
}

void LevelRun::Frames(int frames) {
  for (int i = 0; i < frames; ++i) Frame(kStep);
}

void LevelRun::Frame(double seconds) {
  // The clock moves first, so that the frame finds the time already passed and runs its step.
  clock_->Advance(seconds);
  app_->Frame();
}

game::CharacterMover* LevelRun::Blob() const { return handler_->ActualCharacter(); }

float LevelRun::FinishX() const {
  const engine::GameObject* finish = level_->FinalPoint();
  // A level without a finish gives 0, which Play takes as having no gate to pass and no percent to
  // count.
  return finish ? finish->transform().position().x : 0;
}

std::vector<float> LevelRun::Untouched() const {
  std::vector<float> xs;
  const engine::GameObject& root = level_->gameObject();
  for (const game::LevelItemPlatform* item : root.GetComponentsInChildren<game::LevelItemPlatform>(true)) {
    switch (item->Type()) {
      case game::ItemType::Platform:
      case game::ItemType::PlatformMoveUp:
      case game::ItemType::PlatformMoveUpInverse:
      case game::ItemType::PlatformInverse:
      case game::ItemType::FloatingPlatform:
      case game::ItemType::FloatingPlatformInverse:
        if (!item->isReached() && !item->gameObject().IsDestroying()) {
          // PosX counts grid columns, so the product is in world units; dividing by GRID_SIZE
          // gives the column back.
          xs.push_back(static_cast<float>(item->PosX()) * game::LevelManager::GRID_SIZE);
        }
        break;
      default: break;
    }
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

void LevelRun::StartRun() {
  // The first run uses the scene as the constructor left it; only later ones need the reset.
  if (played_) {
    // A restart in place, as the in-game panel's restart does.
    state_->RestartValues();
    level_->RestartLevel(false);
    handler_->RestartCharacter();
    handler_->MoveSpawnToStart();
    Frames(1);  // the dead blob is gone
  }
  played_ = true;
  handler_->StartGame(false);
}

RunOutcome LevelRun::Play(const game::JumpRecord& inputs, const Options& options) {
  RunOutcome out;
  bool ended = false;
  bool won = false;
  // The handler writes to locals of this call, so the connection must not outlive it. It is made
  // before StartRun so that no ending is missed.
  engine::ScopedConnection ending =
      state_->OnGameEnding().Add([&ended, &won](bool win) { ended = true, won = win; });
  StartRun();
  // A handle: the blob is gone at the end of the frame it dies in.
  const engine::Handle<game::CharacterMover> blob(handler_->ActualCharacter());
  const float finishX = FinishX();
  const float speed = game::BlobTemplate::kRunSpeed;
  // The steps to the finish at run speed, cut to a whole number, times three, plus 200. A finish
  // 1,000 steps away allows 3,200; a level without a finish allows 200.
  const int maxSteps =
      options.maxSteps > 0 ? options.maxSteps : 3 * static_cast<int>(finishX / (speed * kStep)) + 200;
  std::vector<const engine::Collider2D*> killers;
  if (options.measureNearestDeath) {
    AddShapes<game::KillOnContact>(level_->gameObject(), killers);
    AddShapes<game::WheelRotating>(level_->gameObject(), killers);
    AddShapes<game::BearTrap>(level_->gameObject(), killers);
  }
  bool held = false;
  int step = 0;
  while (!ended && step < maxSteps) {
    game::CharacterMover* runner = blob.Get();
    if (!runner || runner->isDead()) break;
    // The blob's own count, not the loop's, picks the input, as the record is written in the
    // blob's steps.
    step = runner->fixedSteps();
    const bool down = inputs.IsHeldAt(step);
    // Only a change is sent, ahead of the frame that must see it. Held at steps 10 to 13 means one
    // press before step 10's frame and one release before step 14's.
    if (down != held) Finger(down);
    held = down;
    Frames(1);
    runner = blob.Get();
    // A blob that died in this frame gives no sample: the farthest x and the step count stay as
    // they were before it.
    if (!runner || runner->isDead()) break;
    const engine::Vec3 at = runner->transform().position();
    out.farthestX = std::max(out.farthestX, at.x);
    if (options.measureNearestDeath) {
      const float r = game::BlobTemplate::kColliderRadius;
      for (const engine::Collider2D* shape : killers) {
        if (shape->enabled() && shape->gameObject().activeInHierarchy()) {
          out.nearestDeath = std::min(out.nearestDeath, Gap(at, r, shape->bounds()));
        }
      }
    }
    // Read again after the frame, so that the callback and both step limits see the step just run.
    step = runner->fixedSteps();
    if (options.onStep) {
      const bool acts = runner->isGrounded || runner->wearingJetpack;
      options.onStep(step, StepSample{at.x, at.y, acts, state_->ActualPlatforms});
    }
    // Past the finish's gate counts as there, whether or not a finish takes it in.
    if (finishX > 0 && at.x >= finishX) {
      won = true;
      break;
    }
    // Leaves both won and ended false, so the run counts as lost.
    if (options.stopAfter > 0 && step >= options.stopAfter) break;
  }
  // The next Play assumes a raised finger, so a press still held here must not carry over.
  if (held) Finger(false);
  // The results are taken before the clean-up below, which may end the game and destroys the blob.
  out.steps = step;
  // Only presses begun before the end count: one due at step 300 is left out of a run that ended
  // at 250.
  for (const game::JumpRecord::Hold& hold : inputs.presses()) out.presses += hold.down < out.steps ? 1 : 0;
  out.won = won;
  // A lost run is held to 99, so that 100 means a win. Reaching x 45 with the finish at 60 gives
  // 75.
  out.percent = won ? 100 : (finishX > 0 ? std::clamp(static_cast<int>(out.farthestX / finishX * 100), 0, 99) : 0);
  out.platforms = state_->ActualPlatforms;
  out.platformCount = level_->ActualLevel().numberOfPlatfroms;
  out.missed = Untouched();
  out.stars = won ? game::GameStateController::StarsForRun(out.platforms, out.platformCount) : 0;
  // A blob still running is taken off, so the next run starts from a clean state.
  const bool leave = options.leaveBlob && !won && !ended;
  if (game::CharacterMover* left = blob.Get(); left && handler_->ActualCharacter() == left && !leave) {
    // Skipped when the game has already ended by itself, so that one run does not end twice.
    if (!ended) state_->EndGame(won);
    // Cleared before the destroy, so that the handler keeps no pointer to a blob that is going
    // away.
    handler_->actualCharacter = nullptr;
    engine::Destroy(&left->gameObject());
  }
  // Lets the destroy take effect; a blob left running must not be moved on by an extra frame.
  if (!leave) Frames(1);
  return out;
}

}  // namespace tools
