/*
 * Builds the finish gate's trigger and handles a blob's arrival. Equip adds the collider, the
 * catcher and two child markers; on contact the blob is sent from one marker to the other. If it
 * is the handler's current character, the run is then ended through GameStateController. The swirl
 * is hidden at each accepted arrival and shown again by the game-starting event.
 */
#include "game/run/final_point.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/profile.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

// The gate stands on its cell's middle; its arch is about three units high.
constexpr engine::Vec2 kCatchOffset{LevelManager::GRID_HALF_SIZE, 1.6f};
// Centred 1.6 above the object's position, a height of 3.2 makes the trigger reach from the ground
// line at 0 up to 3.2.
constexpr engine::Vec2 kCatchSize{1.0f, 3.2f};
constexpr engine::Vec3 kTubeMouth{LevelManager::GRID_HALF_SIZE, 1.7f, 0};
// The tube leads up and out of the view.
constexpr float kTubeLength = 16;

bool TutorialIsOver() {
  const Profile* profile = Profile::Instance();
  // Without a profile the tutorial counts as over. The comparison is strict, so inGameStep5 itself
  // still belongs to the tutorial.
  return !profile || profile->tutorialState > TutorailStates::inGameStep5;
}

}  // namespace

FinalPoint* FinalPoint::Equip(engine::GameObject& finish) {
  auto* trigger = finish.AddComponent<engine::BoxCollider2D>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(kCatchSize);
  trigger->SetOffset(kCatchOffset);
  auto* catcher = finish.AddComponent<FinalPoint>();
  auto marker = [&](const char* name, engine::Vec3 at) {
    engine::GameObject* point = engine::GameObject::Create(name, &finish.transform());
    point->transform().SetLocalPosition(at);
    return point;
  };
  catcher->tubeStartPositionObject = marker("TubeStart", kTubeMouth);
  // Both markers are children of the finish and move with it; the end sits at local height 1.7 +
  // 16 = 17.7.
  catcher->tubeEndPositionObject = marker("TubeEnd", kTubeMouth + engine::Vec3(0, kTubeLength, 0));
  if (engine::Transform* swirl = finish.transform().Find("Gate/StargateEffect")) {
    catcher->stargateEffect = &swirl->gameObject();
  }
  return catcher;
}

void FinalPoint::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    starting_ = state->OnGameStarting().Add([this] {
      if (engine::GameObject* swirl = stargateEffect.Get()) swirl->SetActive(true);
    });
  }
}

// The handler captures this object, so it must not stay connected while the catcher is disabled.
void FinalPoint::OnDisable() { starting_.Disconnect(); }

void FinalPoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(CharacterMover::kPlayerTag)) return;
  CharacterMover* blob = other.gameObject().GetComponentInParent<CharacterMover>();
  // A blob already being sucked in is ignored, so further contacts cannot replay the sound or end
  // the run again.
  if (!blob || !blob->enabled() || blob->isSucked() || blob->isDead()) return;
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  SoundManager* sounds = SoundManager::Instance();
  if (audio && sounds) sounds->CreateOneShot(audio->stargateFinishSound);
  // A marker that is unset or destroyed falls back to the gate's own position.
  const auto at = [](const engine::Handle<engine::GameObject>& point, engine::Vec3 otherwise) {
    const engine::GameObject* p = point.Get();
    return p ? p->transform().position() : otherwise;
  };
  const engine::Vec3 here = transform().position();
  blob->SimulateSuck(at(tubeStartPositionObject, here), at(tubeEndPositionObject, here));
  player = &blob->gameObject();
  const CharacterHandler* handler = CharacterHandler::Instance();
  GameStateController* state = GameStateController::Instance();
  // Other blobs are drawn into the tube as well, but the run goes on until the current one
  // arrives.
  if (handler && handler->ActualCharacter() == blob && state) {
    state->percent = 100;
    state->EndGame(TutorialIsOver() || state->ActualPlatforms != 0);
  }
  if (engine::GameObject* swirl = stargateEffect.Get()) swirl->SetActive(false);
}

}  // namespace game
