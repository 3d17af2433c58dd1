/*
 * Sends a background object across a camera's view again and again, and eases a spawner's speed
 * when light speed is switched on or off. ColumnCamera parks its object beyond the right edge,
 * then Loop carries it to the left edge, pauses and begins again from wherever the camera then is.
 * ColumnSpawner is independent of that: it listens for the light-speed event while enabled and
 * runs one easing routine at a time.
 */
#include "game/run/column_camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/game_state_controller.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

using engine::Vec3;

// Does not clamp t, so callers cap it at 1 themselves.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// False when any link from handler to sprite is missing, which holds the column still.
bool ColumnCamera::BlobShown() {
  const CharacterHandler* handler = CharacterHandler::Instance();
  const CharacterMover* blob = handler ? handler->ActualCharacter() : nullptr;
  const engine::SpriteRenderer* body = blob ? blob->bodySprite.Get() : nullptr;
  return body && body->enabled();
}

// Distance from the view's centre at which the object is just out of sight. A half height of 5, an
// aspect of 2 and a sprite 3 wide at scale 1 give 10 + 1.5 = 11.5. Returns 0 if the camera or the
// object is missing.
float ColumnCamera::Reach() const {
  const engine::Camera* eye = thisCam_.Get();
  const engine::GameObject* object = column.Get();
  if (!eye || !object) return 0;
  const engine::Transform* item = &object->transform();
  // The view's half width, not its half height: on a wide screen the
  // decoration would otherwise appear and vanish inside the view.
  float width = item->localScale().x;
  if (const auto* look = object->GetComponent<engine::SpriteRenderer>()) {
    width = std::max(width, look->worldBounds().width / 2);
  }
  return eye->orthographicSize() * eye->aspect() + width;
}

void ColumnCamera::Start() {
  thisCam_ = GetComponent<engine::Camera>();
  const engine::Camera* eye = thisCam_.Get();
  engine::GameObject* object = column.Get();
  if (!eye || !object) return;
  engine::Transform* item = &object->transform();
  const Vec3 at = item->position();
  // Placed out of sight before the loop starts, so it is not seen at its scene position.
  item->SetPosition(Vec3(eye->transform().position().x + Reach(), at.y, at.z));
  StartRoutine(Loop());
}

engine::Routine ColumnCamera::Loop() {
  while (true) {
    const engine::Camera* eye = thisCam_.Get();
    if (!eye || !column.Get()) co_return;
    const float reach = Reach();
    const float x = eye->transform().position().x;
    // Both ends are fixed for the whole pass, from the camera's position at its beginning.
    const float start = x + reach, end = x - reach;
    for (float t = 0; t <= travelTime;) {
      // Travel time advances only while this holds, so the column halts mid-way and later
      // continues from the same place. A supplied moving function replaces the blob check.
      if (moving ? moving() : BlobShown()) {
        t += engine::Time::deltaTime();
        // This local pointer hides the moving function of the same name inside the block.
        if (engine::GameObject* moving = column.Get()) {
          const Vec3 at = moving->transform().position();
          moving->transform().SetPosition(Vec3(Lerp(start, end, std::min(1.0f, t / travelTime)), at.y, at.z));
        }
      }
      // Waits even when nothing moved; otherwise a halted column would keep this loop spinning
      // within one frame.
      co_await engine::NextFrame{};
      if (!column.Get()) co_return;
    }
    co_await engine::Seconds{kPause};
  }
}

void ColumnSpawner::Start() {
  if (const engine::Camera* eye = bgCam.Get()) {
    // At least 1, so a zero screen height cannot cause a division by zero. The result is half the
    // view's width: 1920 by 1080 with a half height of 5 gives about 8.9.
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    actualCamWidth = static_cast<float>(engine::Screen::width()) / h * eye->orthographicSize();
  }
  if (const engine::Camera* main = engine::Camera::main()) mainCamPreviousX = main->transform().position().x;
}

void ColumnSpawner::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    // The connection is kept so that OnDisable can end it; each enable makes a new one.
    lightSpeed_ = state->OnLightSpeedPickUp().Add(this, &ColumnSpawner::SpeedUp);
  }
}

void ColumnSpawner::OnDisable() { lightSpeed_.Disconnect(); }

void ColumnSpawner::SpeedUp(bool onoff) {
  // Any running ease is stopped first, so two routines do not write speed in the same frame.
  StopRoutine(easing_);
  const float to = onoff ? speed * kSpeedUp : speed / kSpeedUp;
  if (gameObject().activeInHierarchy()) easing_ = StartRoutine(Ease(speed, to));
}

engine::Routine ColumnSpawner::Ease(float from, float to) {
  for (float t = 0; t < kEaseTime;) {
    t += engine::Time::deltaTime();
    // The cap makes the last step land exactly on the target even when the frame overshoots the
    // easing time.
    speed = Lerp(from, to, std::min(1.0f, t / kEaseTime));
    co_await engine::NextFrame{};
  }
}

}  // namespace game
