/*
 * Drops of liquid are animated here by coroutines on one layer. ShootStar turns both world points
 * into layer coordinates and starts Flight, which waits out the delay, carries the drop along an
 * arc, reports the landing and starts Splash as a routine of its own. The count of running flights
 * is held by a guard inside Flight. Switching the effect off hides the images, while flights and
 * their landing callbacks go on.
 */
#include "game/lab/star_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/vector_extension.h"
#include "game/lab/lab_art.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;

void StarCamera::OnAwake() { layer_ = RectTransform::Of(gameObject()); }

void StarCamera::ShootStar(Vec3 from, Vec3 to, fColors color, std::function<void()> onLanded, float delay) {
  if (!gameObject().activeInHierarchy()) {
    // Nothing can fly on a hidden layer; the unit still arrives.
    if (onLanded) onLanded();
    return;
  }
  StartRoutine(Flight(ToLayer(from), ToLayer(to), LabArt::Liquid(static_cast<int>(color)), std::move(onLanded), delay));
}

void StarCamera::EnableEffect() {
  effectEnabled_ = true;
  ShowLayer();
}

void StarCamera::DisableEffect() {
  effectEnabled_ = false;
  ShowLayer();
}

// Affects drops already in flight; a drop made later takes the same flag in Flight.
void StarCamera::ShowLayer() {
  if (!layer_) return;
  for (engine::Transform* child : layer_->transform().children()) {
    child->gameObject().SetActive(effectEnabled_);
  }
}

// Called once at launch, so a flight keeps its end points even if the objects there move during
// the delay.
Vec2 StarCamera::ToLayer(Vec3 world) const {
  return layer_ ? Vec2(layer_->transform().InverseTransformPoint(world)) : Vec2(world);
}

namespace {

// Counts a flight while it runs and takes its drop away however it ends,
// also when the layer stops it halfway.
struct FlightGuard {
  // The counter is a member of the owner, so the handle is checked before the reference is used on
  // the way out.
  engine::Handle<StarCamera> owner;
  int& flying;
  engine::Handle<Image> drop;
  FlightGuard(StarCamera* self, int& counter) : owner(self), flying(counter) { ++flying; }
  FlightGuard(const FlightGuard&) = delete;
  FlightGuard& operator=(const FlightGuard&) = delete;
  ~FlightGuard() {
    if (drop) engine::Destroy(&drop->gameObject());
    if (owner) --flying;
  }
};

}  // namespace

engine::Routine StarCamera::Flight(Vec2 from, Vec2 to, engine::Color color, std::function<void()> onLanded,
                                   float delay) {
  // Taken before the delay, so a drop still waiting counts as well.
  FlightGuard guard(this, flying_);
  if (delay > 0) co_await engine::RealSeconds{delay};
  if (!layer_) co_return;
  Image* drop = LabArt::Layer(*layer_, "Star", LabArt::kDrop, from, Vec2(30, 40), color);
  LabArt::Layer(drop->rectTransform(), "Shine", LabArt::kSoft, Vec2(-5, -6), Vec2(10, 8), engine::Color(1, 1, 1, 0.75f));
  drop->gameObject().SetActive(effectEnabled_);
  guard.drop = drop;
  engine::Handle<Image>& handle = guard.drop;
  // An arc up and over, leaning a little to one side.
  const Vec2 apex(VectorExtension::RandomVec(Vec2(-spread, spread)), arcHeight);
  Vec2 last = from;
  for (float t = 0; t <= shootingTime; t += engine::Time::unscaledDeltaTime()) {
    const float u = t / shootingTime;
    // The factor 4u(1 - u) is 0 at both ends and 1 halfway; with an arc height of 150, u = 0.25
    // lifts the drop by 112.5.
    const Vec2 at = from + (to - from) * u + apex * (4 * u * (1 - u));
    if (!handle) break;
    handle->rectTransform().SetAnchoredPosition(at);
    const Vec2 motion = at - last;
    // A step this short gives no usable direction, so the last rotation stays.
    if (glm::length(motion) > 0.01f) {
      // The point trails behind the drop.
      const float angle = std::atan2(motion.y, motion.x) * 57.29578f + 90;
      handle->transform().SetLocalEulerAngles(Vec3(0, 0, angle));
      // Faster drops grow longer and thinner: 21 units in a frame reach the limit of 1.35, with a
      // width of about 0.86.
      const float stretch = std::min(1.0f + glm::length(motion) / 60, 1.35f);
      handle->transform().SetLocalScale(Vec3(1 / std::sqrt(stretch), stretch, 1));
    }
    last = at;
    co_await engine::NextFrame{};
  }
  if (handle) engine::Destroy(&handle->gameObject());
  // Cleared so that the guard does not destroy the same drop again.
  handle.Reset();
  if (onLanded) onLanded();
  // Looked up after the callback, which may have hidden the layer.
  if (gameObject().activeInHierarchy()) StartRoutine(Splash(to, color));
  // The drop has arrived, but the layer still shows its splash: it counts
  // as shooting a little longer.
  co_await engine::RealSeconds{settleTime};
}

engine::Routine StarCamera::Splash(Vec2 at, engine::Color color) {
  if (!layer_ || !effectEnabled_) co_return;
  // A ring and three droplets that fly out and fade.
  engine::Handle<Image> ring = LabArt::Layer(*layer_, "Splash", "shapes/ring", at, Vec2(20), color.WithAlpha(0.8f));
  engine::Handle<Image> drops[3];
  const Vec2 ways[3] = {Vec2(-1, 0.8f), Vec2(0.2f, 1), Vec2(1, 0.7f)};
  for (int i = 0; i < 3; ++i) drops[i] = LabArt::Layer(*layer_, "Droplet", "shapes/circle", at, Vec2(10), color);
  constexpr float kSeconds = 0.35f;
  for (float t = 0; t < kSeconds; t += engine::Time::unscaledDeltaTime()) {
    const float u = t / kSeconds;
    if (ring) {
      ring->rectTransform().SetSizeDelta(Vec2(20 + 50 * u));
      ring->SetColor(color.WithAlpha(0.8f * (1 - u)));
    }
    for (int i = 0; i < 3; ++i) {
      if (!drops[i]) continue;
      // The second term pulls the droplets down with the square of time: the right one ends 40
      // units to the side and 32 below the landing point.
      drops[i]->rectTransform().SetAnchoredPosition(at + ways[i] * (40 * u) + Vec2(0, -60 * u * u));
      drops[i]->SetColor(color.WithAlpha(1 - u));
    }
    co_await engine::NextFrame{};
  }
  if (ring) engine::Destroy(&ring->gameObject());
  for (auto& drop : drops) {
    if (drop) engine::Destroy(&drop->gameObject());
  }
}

}  // namespace game
