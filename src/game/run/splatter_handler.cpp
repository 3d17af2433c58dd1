/*
 * Places paint splashes and hands out the stencil values that confine them to their surfaces. Both
 * Create methods get an object from TakeSplashObject, mark the surfaces with a value and finish in
 * Start, which marks the splash and files a record. The objects in splats_ are kept in order of
 * use and limited in number, while the records in splatters_ decide which values are held. Reusing
 * an object leaves its older record in place, so that record's value stays held until
 * SearchAndReleaseStencilValue or DistroyAllSplatter drops it.
 */
#include "game/run/splatter_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/game_state_controller.h"
#include "game/player/profile.h"
#include "game/run/character_mover.h"
#include "game/run/splatter_object.h"

namespace game {
namespace {

using engine::StencilState;
using engine::Vec3;

constexpr float kStaticAlpha = 0.5f;
constexpr float kDynamicAlpha = 0.9f;
// The paint is a shade darker than the liquid it is made of.
constexpr float kPaintShade = 0.7f;
// Where a splash sits in front of the blob's centre.
constexpr float kSplashNearer = 0.1f;

// A surface writes its value where it draws; value 0 leaves the stencil alone.
void MarkSurface(engine::Renderer* surface, int value) {
  if (!surface) return;
  surface->properties().SetInt(SplatterHandler::kStencilValue, value);
  surface->SetStencil(value > 0 ? StencilState{StencilState::Mode::Write, value} : StencilState{});
}

// The counterpart of MarkSurface: the splash only compares, so it shows just where a surface wrote
// the same value.
void MarkSplash(engine::Renderer* splash, int value) {
  if (!splash) return;
  splash->properties().SetInt(SplatterHandler::kStencilValue, value);
  splash->SetStencil({StencilState::Mode::Equal, value});
}

// Ground and platforms may be drawn by any renderer; drops are no surface.
engine::Renderer* FirstSurface(const engine::GameObject& object) {
  for (auto* look : object.GetComponentsInChildren<engine::Renderer>(true)) {
    if (!dynamic_cast<engine::ParticleSystem*>(look)) return look;
  }
  return nullptr;
}

engine::Renderer* OwnOrChildSprite(engine::Transform& object) { return FirstSurface(object.gameObject()); }

}  // namespace

std::vector<engine::GameObject*> SplatterHandler::splats() const {
  std::vector<engine::GameObject*> live;
  for (const auto& splash : splats_) {
    // An object already marked for destruction is left out even while its handle still answers.
    if (SplatterObject* s = splash.Get(); s && !s->gameObject().IsDestroying()) live.push_back(&s->gameObject());
  }
  return live;
}

void SplatterHandler::Prune() {
  std::erase_if(splats_, [](const engine::Handle<SplatterObject>& s) {
    return !s.Get() || s->gameObject().IsDestroying();
  });
}

SplatterObject* SplatterHandler::TakeSplashObject(Vec3 position, int rotation) {
  // Dead entries must go first: they would count towards maxCount, and the reuse branch needs a
  // live object at the front.
  Prune();
  const Vec3 at(position.x, position.y, position.z - kSplashNearer);
  const engine::Quat turn = glm::angleAxis(glm::radians(static_cast<float>(rotation)), Vec3(0, 0, 1));
  SplatterObject* splash = nullptr;
  // With maxCount at 3, the first three splashes are new objects; a fourth takes the object at the
  // front and moves it to the back, so the front is again the one longest in use.
  if (static_cast<int>(splats_.size()) < maxCount) {
    if (!engine::Resources::HasTemplate(kSplatterTemplate)) return nullptr;
    engine::GameObject* made = engine::Resources::Instantiate(kSplatterTemplate, at, turn);
    splash = made ? made->GetComponent<SplatterObject>() : nullptr;
    if (!splash) return nullptr;
  } else {
    splash = splats_.front().Get();
    splats_.erase(splats_.begin());
    // The older record no longer owns what it showed: releasing it later
    // must leave this object to the new splash.
    for (Splatter& record : splatters_) {
      if (record.splashObject == &splash->gameObject()) record.splashObject.Reset();
    }
    // Taken off its old carrier, a reused object no longer follows the surface of its former
    // splash, which matters most for a static splash, since that one is given no new parent.
    splash->transform().SetParent(nullptr);
    splash->transform().SetPosition(at);
    splash->transform().SetRotation(turn);
  }
  splats_.emplace_back(splash);
  return splash;
}

engine::Color SplatterHandler::RandomPaint(float alpha) {
  engine::Color paint(1, 1, 1, 1);
  if (const Profile* profile = Profile::Instance(); profile && !profile->fluidColors.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(profile->fluidColors.size()));
    paint = profile->fluidColors[static_cast<std::size_t>(pick)].color;
  }
  return engine::Color(paint.r * kPaintShade, paint.g * kPaintShade, paint.b * kPaintShade, alpha);
}

void SplatterHandler::Start(Splatter record, SplatterObject& splash, int stencil, engine::Color color, Vec3 from,
                            int type) {
  MarkSplash(splash.sprite.Get(), stencil);
  // Initialize starts the routine that passes the colour and stencil on to the sprite and the
  // drops, so both are set before it.
  splash.color = color;
  splash.stencil = stencil;
  splash.Initialize(static_cast<SplatterObject::SplatterTypes>(type), from);
  record.stencilValue = stencil;
  splatters_.push_back(std::move(record));
}

void SplatterHandler::CreateStaticSplash(const std::vector<engine::Transform*>& splashSharedWIthTheseObjects,
                                         Vec3 positionToSplash, Vec3 from, int rotation, int type) {
  SplatterObject* splash = TakeSplashObject(positionToSplash, rotation);
  if (!splash) return;
  Splatter record;
  record.splashObject = &splash->gameObject();
  record.splatterMaterial = splash->sprite;
  for (engine::Transform* object : splashSharedWIthTheseObjects) {
    if (!object) continue;
    if (engine::Renderer* surface = OwnOrChildSprite(*object)) {
      record.sharedSplatterMaterials.emplace_back(surface);
      MarkSurface(surface, 1);
    }
  }
  Start(std::move(record), *splash, 1, RandomPaint(kStaticAlpha), from, type);
}

void SplatterHandler::CreateDynamicSplash(engine::Transform& objectToSplashTo, Vec3 positionToSplash, Vec3 from,
                                          int rotation, int type) {
  engine::GameObject& target = objectToSplashTo.gameObject();
  // Asked before an object is taken, because TakeSplashObject may already pull the oldest splash
  // from its place.
  if (takesNoPaint && takesNoPaint(target)) return;
  SplatterObject* splash = TakeSplashObject(positionToSplash, rotation);
  if (!splash) return;
  if (!(paintStaysInPlace && paintStaysInPlace(target))) {
    engine::Transform* carrier = objectToSplashTo.childCount() > 0 ? objectToSplashTo.GetChild(0) : &objectToSplashTo;
    splash->transform().SetParent(carrier, true);
  }
  Splatter record;
  record.splashObject = &splash->gameObject();
  record.splatterMaterial = splash->sprite;
  record.connectedEnvironmentMaterial = FirstSurface(target);
  int value = 0;
  // Every splash on one moving surface shares its value.
  for (const Splatter& other : splatters_) {
    // The first test keeps records without a surface, as static ones are, from matching a target
    // that has no renderer and lending it their value.
    if (other.connectedEnvironmentMaterial && other.connectedEnvironmentMaterial == record.connectedEnvironmentMaterial) {
      value = other.stencilValue;
    }
  }
  // If the records hold 1, 1 and 2, the search gives 3. If every value up to range is held it
  // gives 0, and the next step frees one.
  if (value == 0) value = SearchForFirstAvaialableStencilValue();
  // The new splash has no record yet, so the release cannot destroy it along with the old ones.
  if (value == 0) value = SearchAndReleaseStencilValue();
  MarkSurface(record.connectedEnvironmentMaterial.Get(), value);
  Start(std::move(record), *splash, value, RandomPaint(kDynamicAlpha), from, type);
}

Vec3 SplatterHandler::LandingPoint(Vec3 centre, float reach) {
  constexpr int kRays = 16;
  float nearest = reach;
  Vec3 landing = centre;
  for (int i = 0; i < kRays; ++i) {
    // The 16 rays lie 22.5 degrees apart, the first along positive x. If two of them hit at 1.2
    // and 0.8, the point at 0.8 wins, because nearest shrinks with each closer hit.
    const float angle = 2 * glm::pi<float>() * static_cast<float>(i) / kRays;
    const engine::Vec2 way(std::cos(angle), std::sin(angle));
    for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(
             engine::Vec2(centre), way, reach, engine::Physics2D::AllLayers, engine::QueryTriggers::Ignore)) {
      if (!hit.collider || hit.collider->gameObject().CompareTag(CharacterMover::kPlayerTag)) continue;
      if (hit.distance < nearest) {
        nearest = hit.distance;
        landing = Vec3(hit.point, centre.z);
      }
      // The first hit that counts ends the ray, which relies on the hits coming nearest first.
      // Hits on the player were skipped above, so the search goes on behind its collider.
      break;
    }
  }
  return landing;
}

int SplatterHandler::SearchForFirstAvaialableStencilValue() const {
  for (int v = 1; v <= range; ++v) {
    const bool held = std::any_of(splatters_.begin(), splatters_.end(),
                                  [v](const Splatter& record) { return record.stencilValue == v; });
    if (!held) return v;
  }
  return 0;
}

int SplatterHandler::SearchAndReleaseStencilValue() {
  if (splatters_.empty()) return 0;
  const engine::Camera* camera = engine::Camera::main();
  const Vec3 eye = camera ? camera->transform().position() : Vec3(0);
  auto farFromView = [&](const Splatter& record) {
    // Paint that no object shows any more is free to go first.
    const engine::GameObject* shown = record.splashObject.Get();
    if (!shown) return true;
    const Vec3 at = shown->transform().position();
    // Only x and y count, so the camera's depth plays no part. A splash 20 across and 25 up is
    // about 32 away and counts as far.
    return glm::length(engine::Vec2(at.x - eye.x, at.y - eye.y)) > kReleaseDistance;
  };
  // Records are appended as splashes are made, so among several that qualify the oldest gives up
  // its value.
  auto picked = std::find_if(splatters_.begin(), splatters_.end(), farFromView);
  if (picked == splatters_.end()) {
    // The max keeps the upper bound above the lower one when range is below 3.
    const int value = engine::Random::Range(2, std::max(3, range));
    picked = std::find_if(splatters_.begin(), splatters_.end(),
                          [value](const Splatter& record) { return record.stencilValue == value; });
    // No record may hold the drawn value. The oldest one then steps in, and it exists because an
    // empty list has already returned.
    if (picked == splatters_.end()) picked = splatters_.begin();
  }
  const int released = picked->stencilValue;
  std::vector<Splatter> freed;
  for (auto it = splatters_.begin(); it != splatters_.end();) {
    // Every record with the value goes, not just the picked one, since a value still on record
    // would count as held.
    if (it->stencilValue == released) {
      freed.push_back(std::move(*it));
      it = splatters_.erase(it);
    } else {
      ++it;
    }
  }
  for (Splatter& record : freed) {
    // The old moving surface stops writing the value; otherwise the next splash to receive it
    // would show there too. Static records have no such surface and pass through unchanged.
    MarkSurface(record.connectedEnvironmentMaterial.Get(), 0);
    if (engine::GameObject* shown = record.splashObject.Get()) engine::Destroy(shown);
  }
  Prune();
  return released;
}

void SplatterHandler::DistroyAllSplatter() {
  for (Splatter& record : splatters_) {
    if (engine::GameObject* shown = record.splashObject.Get()) engine::Destroy(shown);
  }
  for (auto& splash : splats_) {
    if (SplatterObject* s = splash.Get()) engine::Destroy(&s->gameObject());
  }
  splatters_.clear();
  splats_.clear();
}

void SplatterHandler::Update() {
  // With no paint there is nothing to clear, so the scene mode is looked up only while some
  // exists.
  if (splatters_.empty() && splats_.empty()) return;
  const GameStateController* state = GameStateController::Instance();
  if (state && state->sceneMode() == SceneMode::Edit) DistroyAllSplatter();
}

}  // namespace game
