/*
 * Turns the current blob's touches into a change of movement and its end. A touch on the pickup or
 * its beam reaches Respond with the functionality of the object touched: an activator starts the
 * effect and arms the beam, a deactivator ends it, a notifier blinks the brightness. The used tag
 * and activeState_ survive ResetItem while pickedUp_ does not, so after a restart the beam still
 * responds and the pickup can be used again.
 */
#include "game/items/game_play_modifier_pick_up.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shader.h"
#include "game/items/cell_centre.h"
#include "game/items/game_play_modifier_pick_up_child.h"
#include "game/level/game_state_controller.h"
#include "game/player/config_database.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"

namespace game {
namespace {

using Types = GamePlayModifierPickUp::GamePlayModifierPickUpTypes;
using Functionality = GamePlayModifierPickUp::ModifierFunctionality;

constexpr float kFadeSeconds = 0.25f;
constexpr float kBlinkHigh = 0.8f;
constexpr engine::Color kEditorLineColor{1, 0, 0};
constexpr float kEditorLineWidth = 0.2f;
constexpr int kEditorLineOrder = 100;

CharacterMover* CurrentBlob() {
  const CharacterHandler* handler = CharacterHandler::Instance();
  return handler ? handler->ActualCharacter() : nullptr;
}

bool InEditor() {
  const GameStateController* state = GameStateController::Instance();
  return state && state->sceneMode() == SceneMode::Edit;
}

// The clamp lets a timer run past its end: the result then stays at b.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

std::optional<ItemType> GamePlayModifierPickUp::CodeOf(GamePlayModifierPickUpTypes type) {
  switch (type) {
    case Types::AntiGravity: return ItemType::PickupAntiGravity;
    case Types::JetPack: return ItemType::PickupJetPack;
    case Types::LightSpeed: break;
  }
  return std::nullopt;
}

// Null when the item has no child or the child is of another class, so callers check it.
GamePlayModifierPickUpChild* GamePlayModifierPickUp::Beam() const {
  return dynamic_cast<GamePlayModifierPickUpChild*>(Child());
}

void GamePlayModifierPickUp::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  LevelItem::Init(grid, x, y, w, h);
  GamePlayModifierPickUpChild* beam = Beam();
  if (InEditor()) {
    engine::LineRenderer* l = line.Get();
    // A line left from an earlier Init is reused, so repeated builds do not stack up renderers.
    if (!l) l = GetComponent<engine::LineRenderer>();
    if (!l) l = gameObject().AddComponent<engine::LineRenderer>();
    l->SetSortingOrder(kEditorLineOrder);
    l->SetColors(kEditorLineColor, kEditorLineColor);
    l->SetWidth(kEditorLineWidth, kEditorLineWidth);
    l->SetUseWorldSpace(true);
    // Both ends start on the pickup because the beam may not be placed yet; LateUpdate moves the
    // second end to it.
    l->SetPositions({transform().position(), transform().position()});
    if (editorLineMaterial) l->SetSharedMaterial(editorLineMaterial);
    line = l;
    if (beam) beam->Activate(true);
  } else {
    if (engine::LineRenderer* l = line.Get()) engine::Destroy(l);
    line = nullptr;
    if (beam) beam->Activate(false);
  }
}

void GamePlayModifierPickUp::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  transform().SetPosition(CellCentre(map_x, map_y));
  // The beam's object hangs under this one: put it back over its own cell.
  // On a new grid the beam is placed by its own Init, right after this.
  if (GamePlayModifierPickUpChild* beam = Beam(); beam && beam->isInitialised() && beam->Atlas() == vrelAtlas) {
    beam->SetPosition(beam->PosX(), beam->PosY());
  }
}

void GamePlayModifierPickUp::LateUpdate() {
  engine::LineRenderer* l = line.Get();
  const GamePlayModifierPickUpChild* beam = Beam();
  if (l && beam) l->SetPositions({transform().position(), beam->transform().position()});
}

void GamePlayModifierPickUp::OnTriggerEnter2D(engine::Collider2D& other) {
  // Enter runs before the pickedUp_ check, so the contact is noted even when the touch does
  // nothing else.
  if (!blob_.Enter(other)) return;
  if (functionality == Functionality::Activator && pickedUp_) return;
  Respond(functionality);
}

void GamePlayModifierPickUp::OnTriggerExit2D(engine::Collider2D& other) { blob_.Exit(other); }

void GamePlayModifierPickUp::Respond(ModifierFunctionality touched) {
  // The tag is set by Activate and not removed by ResetItem. Before the first use, a deactivator
  // or notifier does nothing.
  const bool used = gameObject().CompareTag(kActivatedTag);
  switch (touched) {
    case Functionality::Activator: Activate(0, nullptr); break;
    case Functionality::Deactivator:
      if (used) DeActivate(0);
      break;
    case Functionality::Notifier:
      if (used) Notify();
      break;
  }
}

void GamePlayModifierPickUp::Activate(int, engine::Collider2D*) {
  gameObject().SetTag(kActivatedTag);
  GameStateController* state = GameStateController::Instance();
  switch (pickUpType) {
    case Types::JetPack:
      if (state) state->JetPackPickUp(true);
      break;
    case Types::LightSpeed:
      if (state) state->LightSpeedPickUp(true);
      break;
    case Types::AntiGravity:
      if (CharacterMover* blob = CurrentBlob()) blob->InverseGravity(true);
      break;
  }
  // Only the collider and the body go. The object itself has to stay active, because the beam
  // hangs under it and the fade and blink routines run on it.
  if (engine::Collider2D* c = pickUpCollider.Get()) c->SetEnabled(false);
  if (engine::GameObject* body = activatorObject.Get()) body->SetActive(false);
  if (GamePlayModifierPickUpChild* beam = Beam()) beam->Activate(true);
  // Not cleared by DeActivate or ResetItem; ResetItem reads it to decide whether the beam comes
  // back.
  activeState_ = true;
  pickedUp_ = true;
}

void GamePlayModifierPickUp::DeActivate(int) {
  // A fade still running is stopped so that two do not write the brightness in turn; the new one
  // goes on from the current value. The effect itself is switched off below in this same call,
  // without waiting for the fade.
  if (fade_) StopRoutine(fade_);
  fade_ = StartRoutine(FadeOut());
  GameStateController* state = GameStateController::Instance();
  switch (pickUpType) {
    case Types::AntiGravity:
      if (CharacterMover* blob = CurrentBlob()) blob->InverseGravity(false);
      break;
    case Types::LightSpeed:
      if (state) state->LightSpeedPickUp(false);
      break;
    case Types::JetPack:
      if (state) state->JetPackPickUp(false);
      break;
  }
}

void GamePlayModifierPickUp::Notify() {
  if (blink_) StopRoutine(blink_);
  blink_ = StartRoutine(Blink());
}

void GamePlayModifierPickUp::ResetItem() {
  pickedUp_ = false;
  // Forgets contacts from before the restart, so the blob's next touch counts as a new entry.
  blob_.Clear();
  if (engine::Collider2D* c = pickUpCollider.Get()) c->SetEnabled(true);
  if (engine::GameObject* body = activatorObject.Get()) body->SetActive(true);
  if (GamePlayModifierPickUpChild* beam = Beam()) beam->Activate(InEditor() || activeState_);
}

void GamePlayModifierPickUp::SetBrightness(float value) {
  brightnessValue = value;
  // The shader value is global and shared by all pickups, while brightnessValue remembers only
  // what this one wrote last.
  engine::Shader::SetGlobalFloat(kBrightness, value);
}

engine::Routine GamePlayModifierPickUp::FadeOut() {
  const float start = brightnessValue;
  float t = 0;
  // The loop ends only after t has passed kFadeSeconds, so the last pass is clamped and writes
  // exactly 0. From 0.8, the value at t = 0.125 is 0.4.
  while (t <= kFadeSeconds) {
    t += engine::Time::deltaTime();
    SetBrightness(Lerp(start, 0, t / kFadeSeconds));
    co_await engine::NextFrame{};
  }
}

engine::Routine GamePlayModifierPickUp::Blink() {
  const ConfigDatabase* config = ConfigDatabase::Instance();
  const float basePeriod = config ? config->GravityPickUpBlinkingPeriod : 0.3f;
  // How far the pickup sits in its parent scales how fast the blink quickens.
  const float reach = std::abs(transform().localPosition().x);
  float period = basePeriod;
  float target = 0;
  float timer = 0;
  while (true) {
    // Each period ramps between 0 and kBlinkHigh within kFadeSeconds and holds the end value for
    // the rest; with 0.3 s that is 0.25 s of ramp and 0.05 s of hold. The blob is looked up only
    // when a period is up, so that is also where the routine can end.
    if (timer >= period) {
      const CharacterMover* blob = CurrentBlob();
      if (!blob) co_return;
      const engine::Vec3 d = blob->transform().position() - transform().position();
      const float distance = std::hypot(d.x, d.y);
      // With a base period of 0.3 and a reach of 5, a distance of 5 gives 0.3 - 0.12 = 0.18 s and
      // 10 gives 0.06 s. From 2.25 times the reach on, the floor of 0.03 s holds. A pickup with
      // almost no reach keeps the base period, which avoids dividing by zero.
      period = reach > 1e-4f ? std::max(0.1f * basePeriod, basePeriod - 0.4f * basePeriod * distance / reach)
                             : basePeriod;
      target = kBlinkHigh - target;
      timer = 0;
    }
    timer += engine::Time::deltaTime();
    SetBrightness(Lerp(target, kBlinkHigh - target, timer / kFadeSeconds));
    co_await engine::NextFrame{};
  }
}

}  // namespace game
