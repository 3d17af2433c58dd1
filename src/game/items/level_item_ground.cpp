/*
 * Sizes a block of ground and fits its edge strips to the cells around it. The strips depend on
 * the neighbours as well as on the size, so Init calls SetSize even for a block that is reused
 * unchanged. SetSize works out the widening beside a pipe once and passes it to both strip
 * layouts. Colour takes a separate path: it is stored in cap_ and painted on the strips, and
 * copies made later are painted from the same field. OnCreated must have measured the strips
 * before the first layout, which scales from their one-cell sizes.
 */
#include "game/items/level_item_ground.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/ground_spike_item.h"
#include "game/items/item_template_parts.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
constexpr float kHalf = LevelManager::GRID_HALF_SIZE;
// The collider sits a little lower than the picture, so the blob sinks into the cap.
constexpr float kColliderInset = 0.5f;
constexpr engine::Color kGrass = engine::Color::FromHex(0x7DD35A);

// These four codes cover the edge beneath them; under any other code, such as Jelly or Pipe, the
// edge counts as open.
bool IsGroundOrSpikedGround(ItemType t) {
  return t == ItemType::Ground || t == ItemType::GroundWithTopSpikes || t == ItemType::GroundWithBottomSpikes ||
         t == ItemType::GroundWithBoothSpikes;
}

// Accepts a null strip and leaves one alone that is already in the wanted state.
void Show(engine::SpriteRenderer* strip, bool shown) {
  if (strip && strip->gameObject().activeSelf() != shown) strip->gameObject().SetActive(shown);
}

}  // namespace

ItemType LevelItemGround::ClampGroundType(ItemType t) {
  const int code = static_cast<int>(t);
  return static_cast<ItemType>(std::clamp(code, 1, 11));
}

// Keeps the hue and replaces the brightness. For (0.2, 0.4, 0.8) the chroma is 0.6 and the hue
// 3.67; the saturation 0.75 is cut to 0.68, and the result is about (0.27, 0.46, 0.84).
engine::Color LevelItemGround::CapColorFor(std::optional<engine::Color> levelColor) {
  if (!levelColor) return kGrass;
  const engine::Color c = *levelColor;
  const float hi = std::max({c.r, c.g, c.b});
  const float lo = std::min({c.r, c.g, c.b});
  const float chroma = hi - lo;
  // A grey level has no hue to borrow: it keeps the grass.
  if (chroma < 0.08f) return kGrass;
  float hue = 0;
  if (hi == c.r) {
    // Adding 6 before the remainder keeps hues between magenta and red positive: (1, 0, 0.5) gives
    // 5.5 instead of -0.5, which would spoil the sector index below.
    hue = std::fmod((c.g - c.b) / chroma + 6.0f, 6.0f);
  } else if (hi == c.g) {
    hue = (c.b - c.r) / chroma + 2;
  } else {
    hue = (c.r - c.g) / chroma + 4;
  }
  // The cap is a fresh, fairly saturated shade of the level's hue.
  const float v = 0.84f;
  const float s = std::clamp(chroma / std::max(hi, 1e-3f), 0.45f, 0.68f);
  const float k = v * s;
  const float x = k * (1 - std::abs(std::fmod(hue, 2.0f) - 1));
  const float m = v - k;
  const int sector = static_cast<int>(hue) % 6;
  const float rgb[6][3] = {{k, x, 0}, {x, k, 0}, {0, k, x}, {0, x, k}, {x, 0, k}, {k, 0, x}};
  return {rgb[sector][0] + m, rgb[sector][1] + m, rgb[sector][2] + m, 1};
}

void LevelItemGround::OnCreated() {
  spriteSize = {kCell, kCell};
  type = ClampGroundType(type);
  if (!collider) collider = gameObject().GetComponent<engine::BoxCollider2D>();
  // Measured now, while the strip still has its template size; every layout stretches it, so a
  // later reading would be wrong.
  if (top) {
    topSize = top->size();
    topSpike = top->gameObject().GetComponentInChildren<GroundSpikeItem>(true);
  }
  if (bottom) {
    bottomSize = bottom->size();
    bottomSpike = bottom->gameObject().GetComponentInChildren<GroundSpikeItem>(true);
  }
}

void LevelItemGround::OnEnable() {
  LevelManager* manager = LevelManager::Instance();
  if (!manager) return;
  QOVLevelData& record = manager->ActualLevel();
  levelColorChanged_ = record.onColorChanged().Add([this](engine::Color c) { TintCap(c); });
  // The handler hears only later changes, so the current colour is fetched here. Without a lookup
  // the cap keeps the colour it had.
  if (record.colorLookup) cap_ = CapColorFor(record.colorLookup(record.color()));
  ApplyCap();
}

// The handler captures this block, so it must not stay connected once the block is disabled.
void LevelItemGround::OnDisable() { levelColorChanged_.Disconnect(); }

void LevelItemGround::TintCap(engine::Color levelColor) {
  ++capColorChanges_;
  cap_ = CapColorFor(levelColor);
  ApplyCap();
}

void LevelItemGround::ApplyCap() {
  if (top) top->SetColor(cap_);
  for (const auto& clone : clones) {
    if (auto* strip = clone ? clone->GetComponent<engine::SpriteRenderer>() : nullptr) strip->SetColor(cap_);
  }
}

void LevelItemGround::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  if (IsNeedInitialise(grid, x, y, w, h)) {
    // Read before the base Init, because the colliders are released only on the first
    // initialisation.
    const bool first = !isInitialised();
    LevelItemSprite::Init(grid, x, y, w, h);
    if (first) ReleaseColliders(gameObject());
  } else {
    SetSize(w, h);
  }
}

// A block at column 3 that is 2 wide looks at columns 2 and 5. Before an atlas is set the answer
// is false.
bool LevelItemGround::IsPipeMyNeighbor() const {
  if (!vrelAtlas) return false;
  const int right = map_x + width;
  for (int y = map_y; y < map_y + height; ++y) {
    if (vrelAtlas->GetAtlasItem(map_x - 1, y) == ItemType::Pipe) return true;
    if (right < vrelAtlas->Width() && vrelAtlas->GetAtlasItem(right, y) == ItemType::Pipe) return true;
  }
  return false;
}

void LevelItemGround::SetSize(int w, int h) {
  const float widening = IsPipeMyNeighbor() ? kHalf : 0;
  // The base class sizes the body from spriteSize, so the widening is lent to it for this one call
  // and taken back, or it would add up with every call.
  spriteSize.x += widening;
  LevelItemSprite::SetSize(w, h);
  spriteSize.x -= widening;
  const engine::Vec2 body{static_cast<float>(w - 1) * kCell + spriteSize.x + widening,
                          static_cast<float>(h - 1) * kCell + spriteSize.y};
  if (collider) collider->SetSize(body - engine::Vec2(0, kColliderInset));
  LayOutTop(widening);
  LayOutBottom(widening);
}

void LevelItemGround::LayOutTop(float widening) {
  std::map<int, int> found;
  const int above = map_y + height;
  const bool rowAbove = vrelAtlas && above < vrelAtlas->Height();
  // A block on the top row has no row above to examine, so it finds no stretch and its top strip
  // is hidden.
  if (rowAbove) {
    for (int k = 0; k < width; ++k) {
      if (IsGroundOrSpikedGround(vrelAtlas->GetAtlasItem(map_x + k, above))) continue;
      // A column extends the stretch that ends just before it, otherwise it starts one. With width
      // 5 and ground above column 2 only, the result is {0: 2, 3: 2}.
      auto stretch = std::find_if(found.begin(), found.end(), [k](const auto& s) { return s.first + s.second == k; });
      if (stretch != found.end()) {
        ++stretch->second;
      } else {
        found.emplace(k, 1);
      }
    }
  }
  // laidOutWidening_ starts at -1, which no real widening equals, so the first call always gets
  // past this check.
  if (found == ups && widening == laidOutWidening_ && width == laidOutWidth_ && height == laidOutHeight_) return;
  ups = std::move(found);
  laidOutWidening_ = widening;
  laidOutWidth_ = width;
  laidOutHeight_ = height;

  for (const auto& clone : clones) {
    if (clone) engine::Destroy(clone.Get());
  }
  clones.clear();
  if (!top) return;
  if (ups.empty()) {
    Show(top.Get(), false);
    return;
  }
  engine::Transform* parent = top->transform().parent();
  // The first stretch uses the template's own strip and each further one a fresh copy; if a copy
  // cannot be made, the remaining stretches go without.
  bool first = true;
  for (const auto& [start, length] : ups) {
    engine::SpriteRenderer* strip = top.Get();
    GroundSpikeItem* spikes = topSpike.Get();
    if (!first) {
      engine::GameObject* copy =
          topTemplate.empty() ? nullptr : engine::Resources::Instantiate(topTemplate, parent);
      if (!copy) break;
      clones.emplace_back(copy);
      strip = copy->GetComponent<engine::SpriteRenderer>();
      spikes = copy->GetComponentInChildren<GroundSpikeItem>(true);
      if (!strip) continue;
      strip->SetColor(cap_);
    }
    const float n = static_cast<float>(length);
    // Only the middle part repeats, while the two end caps count once: a strip 2.5 wide with
    // borders of 0.2 becomes 2.1 * 3 + 0.4 = 6.7 over three cells.
    strip->SetSize({widening + (topSize.x - 2 * topBorderSize) * n + 2 * topBorderSize, topSize.y});
    // The place is relative to the block's centre: a stretch of 2 from column 3 in a block 5 wide
    // sits 3 + 1 - 2.5 = 1.5 cells to the right.
    strip->transform().SetLocalPosition(
        topOffset + engine::Vec3((static_cast<float>(start) + n / 2 - static_cast<float>(width) / 2) * kCell,
                                 static_cast<float>(height - 1) * kHalf, 0));
    if (spikes) spikes->SetWidth(length);
    // A copy's hazard waits like its template's until it is in place.
    if (!first) ReleaseColliders(strip->gameObject());
    first = false;
    Show(strip, true);
  }
}

// One strip spans the whole width whatever lies below, so unlike the top it needs no stretches or
// copies.
void LevelItemGround::LayOutBottom(float widening) {
  if (!bottom) return;
  if (map_y == 0) {
    Show(bottom.Get(), false);
    return;
  }
  bottom->SetSize({widening + 2 * bottomBorderSize + (bottomSize.x - 2 * bottomBorderSize) * static_cast<float>(width),
                   bottomSize.y});
  // Each row beyond the first moves the lower edge half a cell further from the centre.
  bottom->transform().SetLocalPosition(bottomOffset - engine::Vec3(0, static_cast<float>(height - 1) * kHalf, 0));
  if (bottomSpike) bottomSpike->SetWidth(width);
  Show(bottom.Get(), true);
}

}  // namespace game
