/*
 * Slides a strip of tiles against the main camera's movement and renews it from left to right.
 * Start applies the zoom, records the base positions of camera and strip, and lays the tiles.
 * Update works out the strip's place from those bases instead of adding up steps, so no error
 * accumulates. It then replaces the first tile once that has drifted out, and AddTile attaches the
 * new one behind the last.
 */
#include "game/run/parallax_scroller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

using engine::Vec3;

// The strip's tiles are measured in pixels of 100 to the unit.
constexpr float kPixelsPerUnit = 100;
// However small its tiles, a strip stops growing here.
constexpr int kMostTiles = 64;

}  // namespace

std::vector<engine::SpriteRenderer*> ParallaxScroller::generatedObjects() const {
  std::vector<engine::SpriteRenderer*> out;
  for (const auto& tile : tiles_) {
    // Tiles already marked for destruction are left out, so AddTile does not line up with one that
    // is about to vanish.
    if (auto* t = tile.Get(); t && !t->gameObject().IsDestroying()) out.push_back(t);
  }
  return out;
}

float ParallaxScroller::Width(const engine::SpriteRenderer& tile) {
  return tile.sprite() ? tile.sprite()->worldSize().x * tile.transform().lossyScale().x : 0;
}

// Records x as well as y; Update measures camera movement from this point.
void ParallaxScroller::ResetMainCamDefY() {
  if (const engine::Camera* eye = mainCam_.Get()) {
    mainCamDefX_ = eye->transform().position().x;
    mainCamDefY_ = eye->transform().position().y;
  }
}

void ParallaxScroller::AddTile() {
  std::vector<const ParallaxScroll::Tile*> usable;
  for (const auto& tile : Elems) {
    if (tile.sprite) usable.push_back(&tile);
  }
  if (usable.empty()) return;
  const ParallaxScroll::Tile& pick = *usable[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(usable.size())))];
  engine::GameObject* object = engine::GameObject::Create("Tile", &transform());
  object->SetLayer(objectLayer);
  auto* look = object->AddComponent<engine::SpriteRenderer>();
  look->SetSprite(pick.sprite);
  look->SetColor(tint);
  look->SetSortingOrder(static_cast<int>(-ShortingOrder));
  object->transform().SetLocalScale(Vec3(pick.scale, pick.scale, 1));
  // Read before the new tile joins `tiles_`, so the back of the list is its left neighbour.
  const std::vector<engine::SpriteRenderer*> tiles = generatedObjects();
  if (tiles.empty()) {
    object->transform().SetPosition(Vec3(0, 0, -ShortingOrder));
  } else {
    const engine::SpriteRenderer& last = *tiles.back();
    const float step = last.sprite() ? last.sprite()->worldSize().x * object->transform().lossyScale().x : 0;
    object->transform().SetPosition(last.transform().position() + Vec3(step * kOverlap, 0, 0));
  }
  tiles_.emplace_back(look);
}

void ParallaxScroller::Start() {
  defLocalScale_ = transform().localScale();
  // Has to precede the tiles: their widths and spacing use the world scale, which includes this
  // zoom.
  transform().SetLocalScale(defLocalScale_ * zoomAmount);
  mainCam_ = engine::Camera::main();
  ResetMainCamDefY();
  defX_ = transform().position().x;
  defY_ = transform().position().y;
  // The strip should span two screen widths in pixels. On a 1920 wide screen that is 3840, so
  // tiles 5 units wide count 500 each and eight are laid.
  const float wanted = 2.0f * static_cast<float>(engine::Screen::width());
  float covered = 0;
  for (int i = 0; i < kMostTiles && covered < wanted; ++i) {
    const std::size_t before = tiles_.size();
    AddTile();
    // An unchanged count means no template has a sprite, so further tries would add nothing.
    if (tiles_.size() == before) break;
    const float width = Width(*tiles_.back().Get()) * kPixelsPerUnit;
    // Written as a negation so that NaN ends the loop too.
    if (!(width > 0)) break;
    covered += width;
  }
  started_ = true;
}

void ParallaxScroller::Update() {
  const engine::Camera* eye = mainCam_.Get();
  if (!started_ || !eye) return;
  std::erase_if(tiles_, [](const auto& t) { return !t.Get() || t->gameObject().IsDestroying(); });
  const Vec3 here = transform().position();
  const Vec3 camera = eye->transform().position();
  // At speed 0.5, a camera 10 to the right of its base puts the strip 5 to the left of its own.
  const Vec3 aim(defX_ + speed * (mainCamDefX_ - camera.x),
                 std::max(kLowestY, defY_ + speed * (mainCamDefY_ - camera.y)), here.z);
  // A camera moving left raises the aim's x. If the strip lags more than 5 behind it, the tiles
  // are laid out from home again instead of sliding over.
  if (here.x < aim.x - kJumpBack) {
    transform().SetPosition(Vec3(0, 0, here.z));
    if (tiles_.empty()) return;
    // Copied before the loop, which moves the first tile as well; the same shift for each tile
    // keeps their spacing.
    const float shift = tiles_.front()->transform().position().x;
    for (const auto& tile : tiles_) tile->transform().SetPosition(tile->transform().position() - Vec3(shift, 0, 0));
    return;
  }
  transform().SetPosition(aim);
  if (!tiles_.empty() && tiles_.front()->transform().position().x < kDropX) {
    // One tile goes and one comes per frame, which keeps the strip's length in tiles steady.
    engine::Destroy(&tiles_.front()->gameObject());
    tiles_.erase(tiles_.begin());
    AddTile();
  }
}

}  // namespace game
