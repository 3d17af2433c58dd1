/*
 * Builds the scenery around a level: floor, wall, finish gate, start sign and record marker. The
 * helpers paint their pictures in pixels, back to front, and register them as sprites, while the
 * floor, cap and label plate use sprites looked up by name. BuildLevelFrame hangs these on new
 * objects and leaves the root objects, and the gate's two shadows, in the manager's fields,
 * through which the level can reach them later.
 */
#include "game/items/level_frame.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/text_renderer.h"
#include "game/items/hazard_motion.h"
#include "game/items/item_painter.h"
#include "game/items/item_template_parts.h"
#include "game/items/terrain_sprites.h"
#include "game/items/terrain_templates.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using P = ItemPainter;

constexpr float kPpu = TerrainPictures::kPixelsPerUnit;
constexpr float kTau = 6.2831853f;
constexpr float kFloorDepth = 30;
// Draw orders from back to front: the cap covers the floor's edge, the gate stands over its
// shadows, and the portal lies over the gate.
constexpr int kFloorOrder = -4;
constexpr int kFloorCapOrder = -3;
constexpr int kShadowOrder = 3;
constexpr int kGateOrder = 4;
constexpr int kPortalOrder = 5;
constexpr int kMarkerOrder = 6;

constexpr Color kGold = Color::FromHex(0xFFC93C);
constexpr Color kGoldDark = Color::FromHex(0x9A6A12);
constexpr Color kInk = Color::FromHex(0x2C2440);

// The finish gate: two striped posts under a chequered arch.
std::shared_ptr<engine::Sprite> Gate() {
  constexpr int kW = 190;
  constexpr int kH = 236;
  ItemPainter painter(kW, kH);
  // The post spans y 2 to 190, and the knob painted after it spans 180 to 212, so the knob hides
  // the post's upper end.
  const auto post = [](Vec2 p, float x) { return P::Box(p, {x, 96}, {13, 94}, 12); };
  for (float x : {20.0f, kW - 20.0f}) {
    painter.Fill([&](Vec2 p) { return post(p, x); },
                 [&](Vec2 p) {
                   // Candy stripes going up the post.
                   const bool red = std::fmod(p.y + (p.x - x) * 0.6f + 400, 34.0f) < 17;
                   return red ? Color::FromHex(0xF0524A) : Color::FromHex(0xFFF8EC);
                 },
                 4, kInk);
    painter.Fill([&](Vec2 p) { return P::Circle(p, {x, 196}, 16); }, P::Vertical(kGoldDark, kGold, 180, 212), 4, kInk);
  }
  // The arch: a chequered band between the posts' knobs.
  const auto arch = [](Vec2 p) {
    const Vec2 c(kW / 2.0f, 118);
    // The larger of two distances is the overlap of two shapes: a ring from radius 70 to 102, and
    // everything above y 150, which leaves only the upper arc.
    return std::max(std::abs(glm::length(p - c) - 86) - 16, -(p.y - 150));
  };
  painter.Fill(arch,
               [](Vec2 p) {
                 const Vec2 c(kW / 2.0f, 118);
                 const float a = std::atan2(p.y - c.y, p.x - c.x);
                 const bool outer = glm::length(p - c) > 86;
                 // The full circle is split into 28 sectors, and the outer half of the band is
                 // shifted by one so the colours swap at radius 86. At an angle of 1.5 the sector
                 // is floor(6.68) = 6, dark inside; outside it becomes 7, which is white.
                 const bool dark = (static_cast<int>(std::floor(a / kTau * 28)) + (outer ? 1 : 0)) % 2 == 0;
                 return dark ? kInk : Color::FromHex(0xFFFFFF);
               },
               4, kInk);
  painter.Fill([](Vec2 p) { return P::Box(p, {kW / 2.0f, 218}, {34, 14}, 10); }, P::Vertical(kGoldDark, kGold, 204, 232),
               4, kInk);
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    // Starts a quarter turn round, so the first point is straight up, then steps 36 degrees,
    // alternating radius 10.5 and 4.5 for a five-pointed star.
    const float a = kTau / 4 + static_cast<float>(i) * kTau / 10;
    star.push_back(Vec2(kW / 2.0f, 218) + Vec2(std::cos(a), std::sin(a)) * (i % 2 ? 4.5f : 10.5f));
  }
  painter.Fill([&](Vec2 p) { return P::Polygon(p, star); }, Color::FromHex(0xFFFDF0));
  // The pivot is the middle of the lower edge, so the gate stands on the height its object is
  // placed at.
  return RegisterItemSprite("items/frame/finish-gate", painter.Take(), kPpu, Vec2(0.5f, 0));
}

// The swirl inside the gate that takes the blob in.
std::shared_ptr<engine::Sprite> Portal() {
  constexpr int kSize = 150;
  const Vec2 c(kSize / 2.0f);
  ItemPainter painter(kSize, kSize);
  // Fades out at radius 58 + 14 = 72, inside the 75 pixels from centre to border, so the halo is
  // not cut off.
  painter.Shadow([&](Vec2 p) { return P::Circle(p, c, 58); }, Color::FromHex(0x8FE9FF, 0.7f), 14);
  painter.Fill([&](Vec2 p) { return P::Circle(p, c, 60); },
               [&](Vec2 p) {
                 const Vec2 q = p - c;
                 const float r = glm::length(q) / 60;
                 const float a = std::atan2(q.y, q.x);
                 // The whole factor 3 gives three arms and makes the pattern meet itself where
                 // atan2 jumps from pi to -pi; a fraction would show a seam there. The r term
                 // bends the arms into a spiral.
                 const float arm = 0.5f + 0.5f * std::sin(a * 3 + r * 9);
                 // The light colour weakens outward: the strongest arm has weight 1 at the centre
                 // and 0.6 at the rim.
                 return Color::Lerp(Color::FromHex(0x6C4BD8), Color::FromHex(0x7FE3FF), arm * (1 - r * 0.4f));
               },
               4, Color::FromHex(0x3A2A8C));
  painter.Fill([&](Vec2 p) { return P::Circle(p, c, 14); }, Color(1, 1, 1, 0.9f));
  return RegisterItemSprite("items/frame/finish-portal", painter.Take(), kPpu);
}

std::shared_ptr<engine::Sprite> Shadow() {
  constexpr int kW = 96;
  constexpr int kH = 36;
  ItemPainter painter(kW, kH);
  // With the fade the shadow reaches 38 by 16 pixels from its centre, which fits the picture's 48
  // by 18.
  painter.Shadow([](Vec2 p) { return P::Ellipse(p, {kW / 2.0f, kH / 2.0f}, {28, 6}); },
                 Color(0.1f, 0.06f, 0.16f, 0.45f), 10);
  return RegisterItemSprite("items/frame/finish-shadow", painter.Take(), kPpu);
}

// A sign post at the start with an arrow pointing the way.
std::shared_ptr<engine::Sprite> StartSign() {
  constexpr int kW = 110;
  constexpr int kH = 130;
  ItemPainter painter(kW, kH);
  painter.Fill([](Vec2 p) { return P::Box(p, {kW / 2.0f, 40}, {7, 40}, 4); },
               P::Horizontal(Color::FromHex(0xC9905C), Color::FromHex(0x8B5A33), kW / 2.0f - 7, kW / 2.0f + 7), 3.5f,
               Color::FromHex(0x5B3A20));
  const std::vector<Vec2> arrow{{8, 72}, {70, 72}, {70, 56}, {104, 94}, {70, 128}, {70, 114}, {8, 114}};
  // Taking 0.5 off the distance grows the arrow by half a pixel all round. It is painted over the
  // post, whose top at y 80 disappears behind the arrow's lower edge at y 72.
  painter.Fill([&](Vec2 p) { return P::Polygon(p, arrow) - 0.5f; },
               P::Vertical(Color::FromHex(0x3FAE4F), Color::FromHex(0x86E36B), 60, 124), 4.5f, Color::FromHex(0x1F5B28));
  painter.Fill([](Vec2 p) { return P::Capsule(p, {18, 105}, {64, 105}, 2.2f); }, Color(1, 1, 1, 0.6f));
  return RegisterItemSprite("items/frame/start-sign", painter.Take(), kPpu, Vec2(0.5f, 0));
}

// The record marker's flag: a gold pennant on a thin pole.
std::shared_ptr<engine::Sprite> RecordFlag() {
  constexpr int kW = 100;
  constexpr int kH = 170;
  ItemPainter painter(kW, kH);
  painter.Fill([](Vec2 p) { return P::Capsule(p, {18, 4}, {18, 160}, 4); }, Color::FromHex(0xE9EDF5), 3, kInk);
  const std::vector<Vec2> pennant{{22, 158}, {94, 134}, {22, 108}};
  painter.Fill([&](Vec2 p) { return P::Polygon(p, pennant) - 1; }, P::Vertical(kGoldDark, kGold, 108, 158), 4, kInk);
  painter.Fill([](Vec2 p) { return P::Circle(p, {18, 162}, 7); }, kGold, 3, kInk);
  // A pivot of 0.18 of 100 pixels is x 18, the pole's own line, so the object's position marks the
  // pole's foot and not the middle of the flag.
  return RegisterItemSprite("items/frame/record-flag", painter.Take(), kPpu, Vec2(0.18f, 0));
}

}  // namespace

void BuildLevelFrame(LevelManager& manager) {
  const auto soil = engine::Sprites::Find("items/terrain/floor");
  const auto cap = engine::Sprites::Find("items/terrain/ground-top");

  // The floor's top is the grid's bottom edge.
  GameObject* floor = GameObject::Create("Ground");
  floor->SetTag(kGroundTag);
  floor->transform().SetPosition({0, -kFloorDepth, 0});
  AddPicture(*floor, soil, kFloorOrder, SpriteRenderer::DrawMode::Sliced);
  floor->AddComponent<engine::BoxCollider2D>();
  manager.ground = floor;

  GameObject* floorCap = GameObject::Create("GroundTop");
  // The cap is only a picture, with neither tag nor collider; the floor object alone is solid.
  floorCap->transform().SetPosition({0, 0.12f, 0});
  AddPicture(*floorCap, cap, kFloorCapOrder, SpriteRenderer::DrawMode::Tiled)->SetColor(Color::FromHex(0x7DD35A));
  manager.groundTop = floorCap;

  // The wall hangs down from the level's top-right corner to the floor's bottom.
  GameObject* wall = GameObject::Create("GroundRight");
  wall->SetTag(kGroundTag);
  // The negative y scale mirrors the object about its origin, so what would rise from it hangs
  // below.
  wall->transform().SetLocalScale({1, -1, 1});
  AddPicture(*wall, soil, kFloorOrder, SpriteRenderer::DrawMode::Sliced);
  wall->AddComponent<engine::BoxCollider2D>();
  manager.groundRight = wall;

  GameObject* finish = GameObject::Create("FinalPoint");
  GameObject* gate = AddChild("Gate", *finish, {LevelManager::GRID_HALF_SIZE, 0, 0});
  AddPicture(*gate, Gate(), kGateOrder);
  // The portal is a child of the gate, so it follows the gate while its spin turns only itself.
  // Its sprite keeps the default centre pivot and so turns on the spot.
  GameObject* portal = AddChild("StargateEffect", *gate, {0, 1.7f, 0});
  AddPicture(*portal, Portal(), kPortalOrder);
  auto* swirl = portal->AddComponent<HazardMotion>();
  swirl->kind = HazardMotion::Kind::Spin;
  swirl->speed = 90;
  const auto shadow = Shadow();
  for (float x : {-0.12f, 2.22f}) {  // under the gate's posts
    // The feet hang on the finish object rather than the gate, so their x is measured from the
    // finish point.
    GameObject* foot = AddChild("Shadow", *finish, {x, 0, 0});
    AddPicture(*foot, shadow, kShadowOrder);
    manager.fpShadow.emplace_back(foot);
  }
  manager.finalPoint = finish;

  GameObject* spawn = GameObject::Create("SpawnPoint");
  spawn->transform().SetPosition({5.25f, 3.6f, 0});
  // The sign's foot ends up at (5.25 - 2, 3.6 - 1.75) = (3.25, 1.85), to the left of and below the
  // spawn point.
  AddPicture(*AddChild("Sign", *spawn, {-2.0f, -1.75f, 0}), StartSign(), kMarkerOrder);
  manager.spawnPoint = spawn;

  // Placed where the farthest run ended once a run has ended; out of sight until then.
  GameObject* record = GameObject::Create("RecordPoint");
  record->transform().SetPosition({-20, 0, 0});
  AddPicture(*record, RecordFlag(), kMarkerOrder);
  GameObject* label = AddChild("Label", *record, {0.55f, 3.1f, 0});
  auto* plate = AddPicture(*label, engine::Sprites::Find("ui/rounded-panel"), kMarkerOrder, SpriteRenderer::DrawMode::Sliced);
  // Replaces the size AddPicture took from the sprite, so it has to come after that call.
  plate->SetSize({2.6f, 0.85f});
  plate->SetColor(Color(0.17f, 0.14f, 0.25f, 0.8f));
  GameObject* text = AddChild("Text", *label, {0, 0, 0});
  auto* words = text->AddComponent<engine::TextRenderer>();
  engine::TextSettings settings;
  settings.fontSize = 44;
  settings.bold = true;
  settings.color = kGold;
  settings.horizontalAlign = engine::TextSettings::HorizontalAlign::Center;
  settings.verticalAlign = engine::TextSettings::VerticalAlign::Middle;
  words->SetSettings(settings);
  words->SetPixelsPerUnit(80);
  // One above the plate, which shares its order with the flag, so the word is drawn on top of it.
  words->SetSortingOrder(kMarkerOrder + 1);
  words->SetText("Record");
  manager.recordPoint = record;
}

}  // namespace game
