#include "game/items/terrain_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "game/items/hazard_palette.h"
#include "game/items/item_painter.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = ItemPainter;
using H = HazardPalette;

constexpr int kCell = TerrainPictures::kCellPixels;
constexpr float kPpu = TerrainPictures::kPixelsPerUnit;

// The soil of every block.
constexpr Color kSoil = Color::FromHex(0xB97C4E);
constexpr Color kSoilDark = Color::FromHex(0x9A6239);
constexpr Color kSoilLight = Color::FromHex(0xD39A68);
constexpr Color kSoilOutline = Color::FromHex(0x6B4226);

// Pebbles at fixed places of the part that repeats, none across its edges
// (so the soil repeats without seams). As the border is as wide as the part
// starts from the block's edge, a picture pixel is the same pixel of the
// cell: the cell's centre (67, 67) stays clear.
void Pebbles(ItemPainter& painter) {
  struct Pebble {
    float x, y, rx, ry;
  };
  const Pebble pebbles[] = {{34, 34, 9, 6}, {104, 34, 11, 7}, {118, 86, 8, 5}, {38, 104, 10, 6},
                            {84, 120, 7, 4}, {58, 31, 4, 3}, {130, 122, 5, 3}, {92, 70, 4, 3}};
  for (const Pebble& b : pebbles) {
    const Vec2 c(b.x, b.y);
    painter.Fill([&](Vec2 p) { return P::Ellipse(p, c, {b.rx, b.ry}); }, kSoilDark);
    // Lit from above: a light crescent on each pebble's upper side.
    painter.Fill(
        [&](Vec2 p) { return std::max(P::Ellipse(p, c, {b.rx, b.ry}), -P::Ellipse(p, c - Vec2(0, 2.5f), {b.rx, b.ry})); },
        Shade(kSoilLight, 0.1f));
  }
}

std::shared_ptr<engine::Sprite> GroundBody() {
  constexpr int kBorder = 20;
  constexpr int kSize = kCell + 2 * kBorder;
  ItemPainter painter(kSize, kSize);
  const Vec2 half(kSize / 2.0f);
  const auto block = [&](Vec2 p) { return P::Box(p, half, half, 24); };
  painter.Fill(block, kSoil, 5, kSoilOutline);
  Pebbles(painter);
  // A light rim just inside the outline, even all round so the edges repeat.
  painter.Fill([&](Vec2 p) { return std::abs(block(p) + 8.5f) - 1.4f; }, Color(1, 0.93f, 0.8f, 0.28f));
  return RegisterItemSprite("items/terrain/ground-body", painter.Take(), kPpu, Vec2(0.5f), engine::Vec4(kBorder));
}

std::shared_ptr<engine::Sprite> GroundTop() {
  constexpr int kBorder = TerrainPictures::kTopBorderPixels;
  constexpr int kWidth = kCell + 2 * kBorder;
  constexpr int kHeight = 40;
  ItemPainter painter(kWidth, kHeight);
  // A rounded band with four soft drips per cell along its lower edge.
  const auto cap = [&](Vec2 p) {
    float d = P::Box(p, {kWidth / 2.0f, 26}, {kWidth / 2.0f - 1, 12.5f}, 12);
    for (int k = 0; k < 4; ++k) {
      const float x = kBorder + (static_cast<float>(k) + 0.5f) * kCell / 4.0f;
      d = std::min(d, P::Circle(p, {x, 15.5f}, 9.5f));
    }
    return d;
  };
  // Greys, so the renderer's tint gives the level's colour.
  painter.Fill(cap, P::Vertical(Color(0.74f, 0.74f, 0.74f), Color(1, 1, 1), 6, 38), 3.5f, Color(0.48f, 0.48f, 0.48f));
  painter.Fill([&](Vec2 p) { return P::Capsule(p, {14, 32}, {kWidth - 14.0f, 32}, 1.6f); }, Color(1, 1, 1, 0.85f));
  return RegisterItemSprite("items/terrain/ground-top", painter.Take(), kPpu, Vec2(0.5f),
                            engine::Vec4(kBorder, 0, kBorder, 0));
}

std::shared_ptr<engine::Sprite> GroundBottom() {
  constexpr int kBorder = TerrainPictures::kBottomBorderPixels;
  constexpr int kWidth = kCell + 2 * kBorder;
  constexpr int kHeight = 36;
  ItemPainter painter(kWidth, kHeight);
  const auto lip = [&](Vec2 p) { return P::Box(p, {kWidth / 2.0f, 27}, {kWidth / 2.0f - 7, 8}, 8); };
  painter.Shadow([&](Vec2 p) { return P::Box(p, {kWidth / 2.0f, 24}, {kWidth / 2.0f - 10, 6}, 6); },
                 Color(0.12f, 0.07f, 0.1f, 0.32f), 11);
  painter.Fill(lip, Shade(kSoilDark, -0.12f), 4, kSoilOutline);
  return RegisterItemSprite("items/terrain/ground-bottom", painter.Take(), kPpu, Vec2(0.5f),
                            engine::Vec4(kBorder, 0, kBorder, 0));
}

// Four spikes per cell on a red warning band, lit from the left.
engine::Image SpikeRow() {
  constexpr int kBorder = TerrainPictures::kStripBorderPixels;
  constexpr int kWidth = kCell + 2 * kBorder;
  constexpr int kHeight = 56;
  constexpr float kBand = 14;
  ItemPainter painter(kWidth, kHeight);
  for (int k = 0; k < 4; ++k) {
    const float left = kBorder + static_cast<float>(k) * kCell / 4.0f + 2;
    const float right = left + kCell / 4.0f - 4;
    const float tip = (left + right) / 2;
    const std::vector<Vec2> spike{{left, kBand - 3}, {right, kBand - 3}, {tip, kHeight - 3.0f}};
    painter.Fill([&](Vec2 p) { return P::Polygon(p, spike) - 1.0f; },
                 [&](Vec2 p) { return p.x < tip - 1 ? H::kSteelLight : H::kSteelDark; }, 3, H::kSteelOutline);
  }
  painter.Fill([&](Vec2 p) { return P::Box(p, {kWidth / 2.0f, kBand / 2 + 1}, {kWidth / 2.0f - 2, kBand / 2}, 6); },
               P::Vertical(Shade(H::kWarning, -0.15f), Shade(H::kWarning, 0.12f), 1, kBand), 3, H::kWarningDark);
  painter.Fill([&](Vec2 p) { return P::Capsule(p, {8, kBand - 3.5f}, {kWidth - 8.0f, kBand - 3.5f}, 1.2f); },
               Color(1, 0.85f, 0.8f, 0.6f));
  return painter.Take();
}

std::shared_ptr<engine::Sprite> Electric() {
  // Wide enough ends to hold the electrodes: the middle repeats once per cell.
  constexpr int kBorder = 20;
  constexpr int kWidth = kCell + 2 * kBorder;
  constexpr int kHeight = 42;
  ItemPainter painter(kWidth, kHeight);
  const float mid = kHeight / 2.0f;
  painter.Fill([&](Vec2 p) { return P::Box(p, {kWidth / 2.0f, mid}, {kWidth / 2.0f - 3, 13}, 13); },
               P::Vertical(Color::FromHex(0x262A3D), Color::FromHex(0x4A5170), mid - 13, mid + 13), 3.5f,
               H::kSteelOutline);
  // A zigzag spark, four zigs per cell, over a soft glow.
  std::vector<std::pair<Vec2, Vec2>> zigs;
  for (int k = 0; k < 8; ++k) {
    const float x0 = kBorder + static_cast<float>(k) * kCell / 8.0f;
    const float x1 = x0 + kCell / 8.0f;
    zigs.emplace_back(Vec2(x0, k % 2 ? mid + 6 : mid - 6), Vec2(x1, k % 2 ? mid - 6 : mid + 6));
  }
  const auto spark = [&](Vec2 p) {
    float d = 1e9f;
    for (auto& [a, b] : zigs) d = std::min(d, P::Capsule(p, a, b, 2.8f));
    return d;
  };
  painter.Shadow(spark, Color(1.0f, 0.9f, 0.35f, 0.7f), 6);
  painter.Fill(spark, H::kSpark);
  painter.Fill([&](Vec2 p) { return spark(p) + 1.6f; }, Color(1, 1, 0.92f));
  // Electrodes at both ends, ringed in warning red.
  for (float x : {10.0f, kWidth - 10.0f}) {
    painter.Fill([&](Vec2 p) { return P::Circle(p, {x, mid}, 8.5f); }, Color::FromHex(0xE9EDF5), 3.5f, H::kWarning);
  }
  return RegisterItemSprite("items/terrain/electric", painter.Take(), kPpu, Vec2(0.5f),
                            engine::Vec4(kBorder, 0, kBorder, 0));
}

std::shared_ptr<engine::Texture> JellyBubbles() {
  constexpr int kSize = 64;
  ItemPainter painter(kSize, kSize);
  struct Bubble {
    float x, y, r;
  };
  for (const Bubble& b : {Bubble{18, 20, 7}, Bubble{44, 40, 5}, Bubble{26, 50, 3}, Bubble{50, 14, 2.5f}}) {
    painter.Fill([&](Vec2 p) { return std::abs(P::Circle(p, {b.x, b.y}, b.r)) - 0.9f; }, Color(1, 0.9f, 1, 0.7f));
    painter.Fill([&](Vec2 p) { return P::Circle(p, {b.x - b.r * 0.35f, b.y + b.r * 0.35f}, b.r * 0.28f); },
                 Color(1, 1, 1, 0.9f));
  }
  auto texture = engine::Texture::FromImage(painter.Take());
  texture->SetWrap(engine::Texture::Wrap::Repeat);
  return texture;
}

std::shared_ptr<engine::Sprite> Floor() {
  // Plain soil, stretched over the level's whole length: nothing in it repeats.
  constexpr int kSize = 96;
  constexpr int kBorder = 28;
  ItemPainter painter(kSize, kSize);
  const Vec2 half(kSize / 2.0f);
  painter.Fill([&](Vec2 p) { return P::Box(p, half, half, 24); }, Shade(kSoil, -0.2f), 5, kSoilOutline);
  return RegisterItemSprite("items/terrain/floor", painter.Take(), kPpu, Vec2(0), engine::Vec4(kBorder));
}

}  // namespace

TerrainPictures TerrainPictures::Make() {
  TerrainPictures pictures;
  pictures.groundBody = GroundBody();
  pictures.groundTop = GroundTop();
  pictures.groundBottom = GroundBottom();
  constexpr engine::Vec4 kStrip(kStripBorderPixels, 0, kStripBorderPixels, 0);
  engine::Image up = SpikeRow();
  engine::Image down = up;
  down.FlipVertically();
  pictures.spikesUp = RegisterItemSprite("items/terrain/spikes-up", std::move(up), kPpu, Vec2(0.5f), kStrip);
  pictures.spikesDown = RegisterItemSprite("items/terrain/spikes-down", std::move(down), kPpu, Vec2(0.5f), kStrip);
  pictures.electric = Electric();
  pictures.jellyBubbles = JellyBubbles();
  pictures.floor = Floor();
  pictures.wall = pictures.floor;
  return pictures;
}

}  // namespace game
