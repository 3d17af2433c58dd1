/*
 * Covers a background camera's view with a row of tiles and shifts the row as the main camera
 * moves. Start measures the view, puts the layer at its lower-left corner and fills it. After that
 * LateUpdate turns camera movement into a change of `aim_`, Settle moves the layer toward it, and
 * KeepCovered recycles and adds tiles. Tiles are children of the layer, so moving the layer moves
 * them all; `tiles_` must stay ordered from left to right, because both ends are trimmed and
 * extended by position.
 */
#include "game/run/parallax_scroll.h"

#include <algorithm>
#include <limits>

#include "engine/anim/smooth_damp.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/level_manager.h"
#include "game/player/config_database.h"

namespace game {
namespace {

using engine::Vec3;

// A layer never fills more tiles than this in one step (a camera that
// jumps far refills over the next frames instead of stalling one).
constexpr int kMostTilesPerFill = 64;
// Closer than this to its aim, a layer is there.
constexpr float kSettled = 1e-4f;

}  // namespace

std::vector<engine::SpriteRenderer*> ParallaxScroll::generatedObjects() const {
  std::vector<engine::SpriteRenderer*> out;
  for (const auto& tile : tiles_) {
    if (auto* t = tile.Get()) out.push_back(t);
  }
  return out;
}

void ParallaxScroll::OnEnable() {
  if (LevelManager* level = LevelManager::Instance()) {
    // The event reports changes; the colour in force at the beginning is read in Start.
    colorChanged_ = level->ActualLevel().onColorChanged().Add([this](engine::Color c) { ChangeColor(c); });
  }
}

void ParallaxScroll::OnDisable() { colorChanged_.Disconnect(); }

void ParallaxScroll::Start() {
  LevelManager* level = LevelManager::Instance();
  const ConfigDatabase* config = ConfigDatabase::Instance();
  if (level && config) {
    const int index = level->ActualLevel().color();
    if (index >= 0 && index < static_cast<int>(config->bgColors.size())) {
      actualColor = config->bgColors[static_cast<std::size_t>(index)].color;
    }
  }
  float lowest = std::numeric_limits<float>::max();
  for (const Tile& tile : Elems) {
    // Templates without a sprite don't count; if none has one, `lowest` keeps its starting value
    // and Start gives up below, leaving `started_` false and LateUpdate idle.
    if (tile.sprite) lowest = std::min(lowest, tile.sprite->worldSize().y * tile.scale);
  }
  const engine::Camera* view = renderCamera.Get();
  if (!view || lowest == std::numeric_limits<float>::max()) return;
  const float h = 2 * view->orthographicSize();
  const float w = h * view->aspect();
  // How far the layer may move down, as a negative number: a view 10 high with a shortest tile of
  // 12 gives -2. A positive result means that tile is lower than the view, and DoScroll then
  // allows no vertical movement.
  sizeY = h - lowest;
  const Vec3 eye = view->transform().position();
  visibleArea = engine::Rect{eye.x - w / 2, eye.y - h / 2, w, h};
  transform().SetPosition(Vec3(visibleArea.xMin(), visibleArea.yMin(), 0));
  aim_ = transform().position();
  if (const engine::Camera* main = engine::Camera::main()) previousPos = main->transform().position();
  started_ = true;
  // Local x 0 is the view's left edge, since the layer was just placed there.
  FillForward(0);
}

void ParallaxScroll::LateUpdate() {
  const engine::Camera* main = engine::Camera::main();
  if (!started_ || !main) return;
  const Vec3 eye = main->transform().position();
  if (eye != previousPos) {
    DoScroll(eye);
  } else if (transform().position() != aim_) {
    // The camera stopped: the layer still settles on where it aims.
    Settle();
  }
}

void ParallaxScroll::Settle() {
  Vec3 next = engine::SmoothDamp(transform().position(), aim_, velocity, kSmoothTime,
                                 std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
  // Smoothing closes in on the aim without landing exactly on it. Snapping makes the exact
  // comparison in LateUpdate come out equal, so the settling ends.
  if (glm::length(next - aim_) < kSettled) {
    next = aim_;
    velocity = Vec3(0);
  }
  transform().SetPosition(next);
  KeepCovered();
}

// The distance to the next tile rather than the drawn width: a tile 10 wide takes up 9.94, and the
// rest is overlap that hides the seam.
float ParallaxScroll::Width(const engine::SpriteRenderer& tile) const {
  const float w = tile.sprite() ? tile.sprite()->worldSize().x : 0;
  return w * tile.transform().localScale().x * kOverlap;
}

engine::SpriteRenderer* ParallaxScroll::AddTile(float localX) {
  if (Elems.empty()) return nullptr;
  const Tile& pick = Elems[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Elems.size())))];
  engine::SpriteRenderer* tile = nullptr;
  // Handles of spares that were destroyed meanwhile give null and are dropped until a live one
  // turns up.
  while (!spare_.empty() && !tile) {
    tile = spare_.back().Get();
    spare_.pop_back();
  }
  if (!tile) {
    engine::GameObject* object = engine::GameObject::Create("Tile", &transform());
    object->SetLayer(objectLayer);
    tile = object->AddComponent<engine::SpriteRenderer>();
  }
  // Recycle switched the object off. A reused tile may also get another template, so sprite, scale
  // and colour are set anew.
  tile->gameObject().SetActive(true);
  tile->SetSprite(pick.sprite);
  tile->SetColor(actualColor);
  // A greater distance gives a lower sorting order, so farther layers draw behind nearer ones.
  tile->SetSortingOrder(-distance);
  tile->transform().SetLocalScale(Vec3(pick.scale, pick.scale, 1));
  tile->transform().SetLocalPosition(Vec3(localX, 0, 0));
  return tile;
}

void ParallaxScroll::Recycle(engine::SpriteRenderer& tile) {
  tile.gameObject().SetActive(false);
  spare_.emplace_back(&tile);
}

void ParallaxScroll::FillForward(float localX) {
  float x = localX;
  // Subtracting the layer's x turns the view's world edge into the local x the tiles use.
  for (int n = 0; n < kMostTilesPerFill && x < visibleArea.xMax() - transform().position().x; ++n) {
    engine::SpriteRenderer* tile = AddTile(x);
    if (!tile) return;
    tiles_.emplace_back(tile);
    const float w = Width(*tile);
    // A tile without width would not advance `x`, and the loop would stack tiles on one spot.
    if (w <= 0) return;
    x += w;
  }
}

void ParallaxScroll::FillBackward(float localX) {
  float x = localX;
  for (int n = 0; n < kMostTilesPerFill; ++n) {
    engine::SpriteRenderer* tile = AddTile(x);
    if (!tile) return;
    const float w = Width(*tile);
    x -= w;
    // The tile's width is known once its template is picked, so it is first put at the old edge
    // and then moved left by its own width.
    tile->transform().SetLocalPosition(Vec3(x, 0, 0));
    tiles_.insert(tiles_.begin(), tile);
    if (w <= 0 || x <= visibleArea.xMin() - transform().position().x) return;
  }
}

void ParallaxScroll::DoScroll(Vec3 cameraPosition) {
  // Old minus new position moves the layer against the camera: at distance 4, a camera going 2 to
  // the right shifts the aim by -0.5. The lower bound of 1 prevents a division by zero.
  const Vec3 d = (previousPos - cameraPosition) / static_cast<float>(std::max(1, distance));
  aim_ += d;
  // The layer may sink until its tallest part meets the view's top, and
  // never rises to show its foot.
  aim_.y = std::clamp(aim_.y, std::min(sizeY, 0.0f) + visibleArea.yMin(), visibleArea.yMin());
  Settle();
  previousPos = cameraPosition;
}

void ParallaxScroll::KeepCovered() {
  // Must come first, as the code below dereferences the handles without a check.
  std::erase_if(tiles_, [](const engine::Handle<engine::SpriteRenderer>& t) { return !t.Get(); });
  if (tiles_.empty()) return;
  // A tile that left the view goes; one end that no longer reaches its edge grows.
  auto left = [&](const engine::SpriteRenderer* t) { return t->transform().position().x; };
  // One tile is kept even when it is out of view, because both fills start from an existing tile's
  // position.
  while (tiles_.size() > 1 && left(tiles_.back().Get()) > visibleArea.xMax()) {
    Recycle(*tiles_.back().Get());
    tiles_.pop_back();
  }
  while (tiles_.size() > 1 && left(tiles_.front().Get()) + Width(*tiles_.front().Get()) < visibleArea.xMin()) {
    Recycle(*tiles_.front().Get());
    tiles_.erase(tiles_.begin());
  }
  const engine::SpriteRenderer* first = tiles_.front().Get();
  if (left(first) > visibleArea.xMin()) FillBackward(first->transform().localPosition().x);
  const engine::SpriteRenderer* last = tiles_.back().Get();
  if (left(last) + Width(*last) < visibleArea.xMax()) {
    FillForward(last->transform().localPosition().x + Width(*last));
  }
}

void ParallaxScroll::ChangeColor(engine::Color color) {
  actualColor = color;
  // Spares are not in this list; AddTile gives them `actualColor` when they return.
  for (auto* tile : generatedObjects()) tile->SetColor(color);
}

}  // namespace game
