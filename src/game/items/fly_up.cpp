/*
 * Flies pictures from a pool of UI images to the HUD counters and redraws the counters as each
 * flight ends. UseFlyUpObject moves an image from idle_ to flying_ and starts Fly, which steers it
 * frame by frame and finishes in Land, where the image goes back to idle_. A request that cannot
 * fly redraws at once, and OnDisable lands whatever is still in the air.
 */
#include "game/items/fly_up.h"

#include <algorithm>
#include <utility>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/run/ui_handler.h"

namespace game {
namespace {

using engine::ui::RectTransform;

// Progress runs from 0 to 1, so at 60 frames a second each frame adds 0.05 and a flight takes
// about 20 frames.
constexpr float kFlightsPerSecond = 3;
constexpr float kDnaScale = 1.3f;
constexpr engine::Vec2 kImageSize{96, 96};

engine::GameObject* BuildLayer() {
  RectTransform* root = RectTransform::Create(FlyUp::kTemplate);
  auto* canvas = root->gameObject().AddComponent<engine::ui::Canvas>();
  canvas->SetSortingOrder(40);  // over the HUD
  root->gameObject().AddComponent<engine::ui::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  RectTransform* layer = RectTransform::Create("FlyUpLayer", root);
  layer->StretchToParent();
  layer->gameObject().AddComponent<FlyUp>();
  // Stand-ins for the HUD's counters, in a row along the top-left corner,
  // until the HUD brings its own; the first target of a type wins, so the
  // HUD's must come first or these go.
  RectTransform* counters = RectTransform::Create("CounterStandIns", root);
  counters->StretchToParent();
  for (int type = 0; type <= static_cast<int>(FlyUpTypes::DNA); ++type) {
    RectTransform* spot = RectTransform::Create("Counter" + std::to_string(type), counters);
    spot->SetAnchors({0, 1}, {0, 1});
    spot->SetSizeDelta(kImageSize);
    // Type 0 stands at x = 110 and type 5 at 110 + 5 * 120 = 710, all 90 units below the top edge.
    spot->SetAnchoredPosition({110.0f + 120.0f * static_cast<float>(type), -90});
    spot->gameObject().AddComponent<FlyUpTargets>()->type = static_cast<FlyUpTypes>(type);
  }
  return &root->gameObject();
}

engine::GameObject* BuildImage() {
  RectTransform* rt = RectTransform::Create(FlyUp::kImageTemplate);
  // With both anchors in the lower-left corner, an anchored position is an offset from that
  // corner, which is what StartPointOf and AnchoredOf deliver. Other anchors would shift the whole
  // flight.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(kImageSize);
  auto* image = rt->gameObject().AddComponent<engine::ui::Image>();
  image->raycastTarget = false;
  image->preserveAspect = true;
  return &rt->gameObject();
}

}  // namespace

void RedrawHudCounters() {
  if (UIHandler* hud = UIHandler::Instace()) hud->UpdateTexts();
}

void FlyUp::RegisterTemplates() {
  engine::Resources::RegisterTemplate(kTemplate, BuildLayer);
  engine::Resources::RegisterTemplate(kImageTemplate, BuildImage);
}

void FlyUp::Start() { EnsurePool(); }

void FlyUp::EnsurePool() {
  if (pooled_) return;
  // Start and UseFlyUpObject both come here, as a pickup may ask for a flight before Start has
  // run. The flag is set up front and copies that fail are not tried again, so the pool can hold
  // fewer than kPoolSize images.
  pooled_ = true;
  for (int i = 0; i < kPoolSize; ++i) {
    engine::GameObject* copy = engine::Resources::Instantiate(flyUpImages, &transform());
    auto* image = copy ? copy->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) {
      if (copy) engine::Destroy(copy);
      continue;
    }
    image->SetEnabled(false);
    idle_.emplace_back(image);
    if (flyUpImagesSize == engine::Vec2(0)) flyUpImagesSize = image->rectTransform().size();
  }
  // Targets are gathered only this once, so a counter created later is not found by
  // TargetPosition.
  for (FlyUpTargets* target : engine::FindObjectsOfType<FlyUpTargets>(true)) targets.emplace_back(target);
  canvas = engine::ui::Canvas::Of(gameObject());
}

void FlyUp::UseFlyUpObject(std::shared_ptr<engine::Sprite> sprite, engine::Vec2 startPos, FlyUpTypes targetType) {
  EnsurePool();
  // Images destroyed meanwhile are dropped before the empty check, so the front handle taken below
  // still points to an image.
  std::erase_if(idle_, [](const engine::Handle<engine::ui::Image>& image) { return !image; });
  if (idle_.empty() || !sprite || !isActiveAndEnabled()) {
    // Nothing flies, but the counter the flight was for still shows its new value.
    RedrawHudCounters();
    return;
  }
  engine::Handle<engine::ui::Image> handle = idle_.front();
  idle_.erase(idle_.begin());
  engine::ui::Image* image = handle.Get();
  // Read before the sprite is moved away on the next line, which leaves the pointer null.
  const engine::Rect r = sprite->rect();
  image->SetSprite(std::move(sprite));
  image->SetEnabled(true);
  flying_.push_back(handle);
  RectTransform& rt = image->rectTransform();
  // Has to come before StartRoutine, because Fly takes its starting point from where the image
  // stands.
  rt.SetAnchoredPosition(startPos);
  image->transform().SetLocalScale(engine::Vec3(1));
  // Fits the longer side to the pool size. With 96 x 96, a 50 x 100 sprite gets s = 0.96 and
  // becomes 48 x 96, while a 200 x 100 one gets 0.48 and becomes 96 x 48. DNA is then enlarged by
  // 1.3. The lower bound of 1 keeps an empty rect from dividing by zero.
  const float s = r.width < r.height ? flyUpImagesSize.y / r.height : flyUpImagesSize.x / std::max(r.width, 1.0f);
  rt.SetSizeDelta(engine::Vec2(r.width, r.height) * s * (targetType == FlyUpTypes::DNA ? kDnaScale : 1.0f));
  StartRoutine(Fly(handle, targetType));
}

engine::Routine FlyUp::Fly(engine::Handle<engine::ui::Image> image, FlyUpTypes type) {
  const engine::Vec3 from = image->transform().position();
  float progress = 0;
  while (progress < 1) {
    progress += kFlightsPerSecond * engine::Time::deltaTime();
    // The image can be destroyed between two frames; Land then gets null and still redraws the
    // HUD.
    if (!image) break;
    // Looked up anew each frame, so the flight follows a counter that moves.
    const engine::Vec3 to = TargetPosition(type);
    // The clamp ends the flight exactly on the target: a last step from 0.95 to 1.10 counts as 1.
    const engine::Vec3 at = glm::mix(from, to, std::min(progress, 1.0f));
    image->rectTransform().SetAnchoredPosition(AnchoredOf({at.x, at.y, 0}));
    co_await engine::NextFrame{};
  }
  Land(image.Get());
}

void FlyUp::Land(engine::ui::Image* image) {
  std::erase_if(flying_, [&](const engine::Handle<engine::ui::Image>& h) { return !h || h == image; });
  if (image) {
    image->SetEnabled(false);
    idle_.emplace_back(image);
  }
  RedrawHudCounters();
}

void FlyUp::OnDisable() {
  StopAllRoutines();
  // The stopped routines no longer reach Land, so it is called for them here. The list is moved
  // out first because Land erases from flying_, which would upset a loop over it.
  std::vector<engine::Handle<engine::ui::Image>> landing = std::move(flying_);
  flying_.clear();
  for (const auto& image : landing) Land(image.Get());
}

engine::Vec3 FlyUp::TargetPosition(FlyUpTypes type) const {
  for (const auto& target : targets) {
    if (target && target->type == type) return target->transform().position();
  }
  return engine::Vec3(0);
}

std::optional<engine::Vec2> FlyUp::StartPointOf(engine::Vec3 world) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  // Collectible::FlyToHud asks for the start point before it requests the flight, so EnsurePool
  // may not have set the canvas yet.
  const engine::ui::Canvas* c = canvas.Get() ? canvas.Get() : engine::ui::Canvas::Of(gameObject());
  const float scale = c ? c->scaleFactor() : 1.0f;
  // A screen point (960, 540) at scale 1.5 becomes (640, 360).
  return engine::Vec2(screen.x, screen.y) / (scale > 0 ? scale : 1.0f);
}

engine::Vec2 FlyUp::AnchoredOf(engine::Vec3 world) const {
  // The images are anchored at this layer's lower-left corner.
  const engine::Vec3 local = transform().InverseTransformPoint(world);
  const RectTransform* rt = RectTransform::Of(gameObject());
  const engine::Rect r = rt ? rt->rect() : engine::Rect{};
  // Local coordinates count from the layer's pivot. With a centred pivot and a width of 1920, r.x
  // is -960, so local x = 0 becomes 960 from the left edge.
  return engine::Vec2(local.x - r.x, local.y - r.y);
}

}  // namespace game
