/*
 * Paints the pickup pictures and keeps them as named sprites for the running engine. Every sprite
 * request goes through Get: if the engine lacks the sparkle sprite, Get registers a sprite for
 * each image from Pictures, then looks the name up. Pictures paints the whole set on its first
 * call and keeps the images for the rest of the program, so a later engine needs only the
 * registering. The painting functions work back to front, mostly shadow or glow, outline, body and
 * shine, so the order of their calls decides what stays visible.
 */
#include "game/items/pickup_sprites.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "game/items/item_painter.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = ItemPainter;

constexpr float kPi = 3.14159265358979f;

// The lab's liquid shades, in vial order.
constexpr std::array<Color, 5> kLiquids = {Color::FromHex(0x5CCB4E), Color::FromHex(0x3FA4F0),
                                           Color::FromHex(0x2E2B3A), Color::FromHex(0xF0485A),
                                           Color::FromHex(0xF6F4F8)};
constexpr Color kShadow = Color(0.08f, 0.06f, 0.16f, 0.22f);
constexpr Color kInk = Color::FromHex(0x2A2140);

// The result keeps the alpha of a, so mixing a see-through colour with an opaque one leaves it as
// see-through as before.
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t).WithAlpha(a.a); }
Color Lighter(Color c, float t) { return Mix(c, Color(1, 1, 1), t); }
Color Darker(Color c, float t) { return Mix(c, kInk, t); }

// The image comes by value: Get passes one from the lasting list, so the copy is what moves into
// the texture and the list stays whole for the next engine.
void Register(const std::string& name, engine::Image image) {
  engine::Sprites::Register(name, engine::Sprite::Create(engine::Texture::FromImage(std::move(image)), {}, Vec2(0.5f),
                                                         PickupSprites::kPixelsPerUnit));
}

// Both the registering in Pictures and the lookup in PickupSprites::Vial build the name here, so
// the two cannot drift apart.
std::string VialName(int id) { return "items/vial" + std::to_string(id); }

// A five-point star (or any count), point up.
P::Shape Star(Vec2 c, float outer, float inner, int points = 5) {
  std::vector<Vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Five points make ten corners, 36 degrees apart and starting at 90: the outer tip at 90, an
    // inner notch at 126, the next tip at 162.
    const float angle = kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    corners.emplace_back(c.x + r * std::cos(angle), c.y + r * std::sin(angle));
  }
  return P::Polygon(std::move(corners));
}

// A glint: a slim four-point star.
P::Shape Glint(Vec2 c, float size) { return P::Grow(Star(c, size, size * 0.22f, 4), 0.6f); }

// The shine on an upper-left rim: a thin crescent inside the circle.
P::Shape Crescent(Vec2 c, float r, float thickness) {
  // The first circle moves up and left, the cut moves down and right, and the outer intersection
  // trims the result to the original circle. With r 33 and thickness 6, the cut reaches about 26.9
  // pixels from c towards the upper left, leaving a crescent about 6 thick there and nothing at
  // the lower right.
  return P::Intersect(P::Circle(c, r), P::Subtract(P::Circle(c + Vec2(-thickness, thickness) * 0.5f, r),
                                                   P::Circle(c + Vec2(thickness, -thickness) * 0.6f, r - 1)));
}

// A round body with its outline, lit from above.
void RoundBody(P& p, Vec2 c, float radius, Color outline, Color bottom, Color top) {
  // The outline is a full disc, and the body drawn over it leaves a ring 3.5 pixels wide.
  p.Fill(P::Circle(c, radius + 3.5f), outline);
  p.Fill(P::Circle(c, radius), P::Vertical(bottom, top, c.y - radius, c.y + radius * 0.85f));
}

engine::Image Coin() {
  P p(96, 96);
  const Vec2 c(48, 50);
  p.Glow(P::Circle(c + Vec2(2, -4), 36), 7, kShadow);
  RoundBody(p, c, 35.5f, Color::FromHex(0xB36A00), Color::FromHex(0xF29E00), Color::FromHex(0xFFE27A));
  p.Fill(P::Subtract(P::Circle(c, 28), P::Circle(c, 24.5f)), Color::FromHex(0xD98700));
  p.Fill(P::Circle(c, 24.5f), P::Vertical(Color::FromHex(0xFFD95E), Color::FromHex(0xF6AE12), c.y - 25, c.y + 25));
  // A darker star, one pixel right and one and a half down, goes first so that only its lower
  // right edge shows as relief.
  p.Fill(Star(c + Vec2(1, -1.5f), 15, 6.5f), Color::FromHex(0xC97F00));
  p.Fill(Star(c, 15, 6.5f), Color::FromHex(0xFFF4C4));
  p.Fill(Crescent(c, 33, 6), Color(1, 1, 1, 0.6f));
  p.Fill(Glint(c + Vec2(24, 26), 9), Color(1, 1, 1, 0.95f));
  return p.Take();
}

engine::Image Vial(int id) {
  // The index is not checked here, so id must be 0 to 4. Pictures passes just those.
  const Color liquid = kLiquids[static_cast<std::size_t>(id)];
  const Color outline = Darker(liquid, id == 4 ? 0.55f : 0.5f);
  P p(88, 120);
  const P::Shape body = P::Circle({44, 42}, 31);
  const P::Shape neck = P::Box({44, 80}, {12, 16}, 4);
  const P::Shape lip = P::Box({44, 96}, {16.5f, 4.5f}, 4);
  const P::Shape cork = P::Box({44, 107}, {12.5f, 8}, 4);
  // The parts overlap on purpose: the body spans rows 11 to 73, the neck 64 to 96, the lip 91.5 to
  // 100.5 and the cork 99 to 115. Their union therefore takes one outline without lines across the
  // joints.
  const P::Shape flask = P::Union(body, neck);
  const P::Shape all = P::Union(P::Union(flask, lip), cork);
  p.Glow(P::Moved(P::Union(flask, cork), {2, -4}), 7, kShadow);
  p.Fill(P::Grow(all, 3.5f), outline);
  // Clear glass first, so the sky shows through above the liquid.
  p.Fill(flask, Color::FromHex(0xDDEFFC, 0.72f));
  // Shrinking the body by 4 leaves a wall of glass around the liquid. The inner circle spans rows
  // 15 to 69 and the half plane cuts it at 58, so the top 11 rows stay empty.
  const P::Shape inside = P::Grow(body, -4);
  const P::Shape fill = P::Intersect(inside, P::HalfPlane(58));
  p.Fill(fill, P::Vertical(Darker(liquid, 0.18f), Lighter(liquid, id == 2 ? 0.18f : 0.12f), 12, 58));
  // Rows 53 to 58 of the same liquid shape get a lighter tone, which reads as its surface.
  // Changing the fill height means moving this row too.
  p.Fill(P::Intersect(fill, P::HalfPlane(53, true)), Lighter(liquid, 0.35f).WithAlpha(0.8f));
  p.Fill(P::Circle({53, 28}, 3.5f), Color(1, 1, 1, 0.55f));
  p.Fill(P::Circle({37, 36}, 2.5f), Color(1, 1, 1, 0.5f));
  p.Fill(P::Circle({47, 20}, 2), Color(1, 1, 1, 0.45f));
  // The glass's shine along its left side and up the neck.
  std::vector<Vec2> arc;
  // Steps of 5 degrees from 150 to 215 give 14 points around the left side, where 180 is straight
  // left. The arc shares the body's centre, and its radius 23 keeps it inside the glass of radius
  // 31.
  for (float a = 150; a <= 215; a += 5) {
    arc.emplace_back(44 + 23 * std::cos(a * kPi / 180), 42 + 23 * std::sin(a * kPi / 180));
  }
  p.Fill(P::Stroke(std::move(arc), 2.8f), Color(1, 1, 1, 0.85f));
  p.Fill(P::Capsule({38, 72}, {38, 88}, 2), Color(1, 1, 1, 0.7f));
  p.Fill(lip, Color::FromHex(0xEAF6FF));
  p.Fill(P::Subtract(lip, P::Grow(lip, -2.5f)), outline.WithAlpha(0.6f));
  // The cork's outline reaches down to row 96 and covers the upper part of the lip, so the cork
  // has to follow the lip.
  p.Fill(P::Grow(cork, 3), Color::FromHex(0x6B3F1D));
  p.Fill(cork, P::Vertical(Color::FromHex(0xB5763F), Color::FromHex(0xD9A067), 99, 115));
  p.Fill(P::Capsule({38, 104}, {38, 111}, 1.4f), Color(1, 1, 1, 0.35f));
  return p.Take();
}

engine::Image Dna() {
  P p(104, 104);
  const Vec2 c(52, 52);
  p.Glow(P::Circle(c + Vec2(2, -4), 43), 7, kShadow);
  RoundBody(p, c, 42.5f, Color::FromHex(0x7A4FC4), Color::FromHex(0xDCC3FF), Color::FromHex(0xF8F0FF));
  p.Fill(P::Intersect(P::Circle(c, 42.5f), P::Ellipse({38, 80}, {22, 9})), Color(1, 1, 1, 0.55f));
  std::vector<Vec2> a, b;
  // One full sine wave over rows 20 to 84, swinging 16 pixels to either side. At row 36 the
  // strands stand at x 68 and 36; at rows 20, 52 and 84 both are at 52 and cross.
  auto x = [&](float y, float sign) { return c.x + sign * 16 * std::sin((y - 20) / 64 * 2 * kPi); };
  // The bound lies just above 84 so that the last point, where the strands meet, is included.
  for (float y = 20; y <= 84.01f; y += 2) {
    a.emplace_back(x(y, 1), y);
    b.emplace_back(x(y, -1), y);
  }
  // The rows mirror each other around the crossing at 52 and keep clear of it, since a rung there
  // would have no length. The rungs come before the strands, which then hide their ends.
  for (float y : {25.0f, 35.0f, 47.0f, 57.0f, 69.0f, 79.0f}) {
    const P::Shape rung = P::Capsule({x(y, 1), y}, {x(y, -1), y}, 2.2f);
    p.Fill(P::Grow(rung, 1.5f), Color::FromHex(0x7A4FC4));
    p.Fill(rung, Color::FromHex(0xFFFFFF));
  }
  const P::Shape teal = P::Stroke(b, 4.5f);
  const P::Shape pink = P::Stroke(a, 4.5f);
  p.Fill(P::Grow(teal, 2.5f), Color::FromHex(0x127A77));
  p.Fill(teal, Color::FromHex(0x2FC6C0));
  // The pink outline goes over the finished teal strand, so pink passes in front at the crossings
  // with a dark gap between the two.
  p.Fill(P::Grow(pink, 2.5f), Color::FromHex(0xB0245F));
  p.Fill(pink, PickupSprites::kDnaColor);
  p.Fill(Glint(c + Vec2(28, 28), 8), Color(1, 1, 1, 0.95f));
  return p.Take();
}

// A gear of `teeth` rounded teeth around a hub with a hole.
P::Shape Gear(Vec2 c, float r, int teeth) {
  P::Shape gear = P::Circle(c, r);
  for (int i = 0; i < teeth; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(teeth);
    const Vec2 axis(std::cos(angle), std::sin(angle));
    // The tooth starts 2 pixels inside the rim, so no gap opens between them. For r 15 it runs
    // from 13 to 19 and its round end reaches 22.2.
    const P::Shape tooth = P::Capsule(c + axis * (r - 2), c + axis * (r + 4), 3.2f);
    gear = P::Union(std::move(gear), tooth);
  }
  return P::Subtract(gear, P::Circle(c, r * 0.42f));
}

engine::Image Blueprint() {
  P p(120, 100);
  const P::Shape sheet = P::Box({64, 50}, {44, 35}, 7);
  const P::Shape roll = P::Capsule({18, 17}, {18, 83}, 10);
  p.Glow(P::Moved(P::Union(sheet, roll), {2, -4}), 7, kShadow);
  const Color ink = Color::FromHex(0x1D4F96);
  p.Fill(P::Grow(P::Union(sheet, roll), 3.5f), ink);
  p.Fill(sheet, P::Vertical(Color::FromHex(0x3C86E4), Color::FromHex(0x64A9F4), 15, 85));
  const P::Shape paper = P::Grow(sheet, -4);
  // The lines run the picture's full height and the intersection trims them to the sheet less a
  // margin of 4. The steps give seven columns, from 36 to 102, inside a paper that spans 24 to
  // 104.
  for (float gx = 36; gx < 106; gx += 11) p.Fill(P::Intersect(paper, P::Capsule({gx, 0}, {gx, 100}, 0.7f)), Color(1, 1, 1, 0.28f));
  for (float gy = 22; gy < 82; gy += 11) p.Fill(P::Intersect(paper, P::Capsule({0, gy}, {120, gy}, 0.7f)), Color(1, 1, 1, 0.28f));
  p.Fill(Gear({66, 50}, 15, 8), Color(1, 1, 1, 0.95f));
  p.Fill(P::Capsule({88, 30}, {98, 30}, 1.6f), Color(1, 1, 1, 0.8f));
  p.Fill(P::Capsule({88, 70}, {98, 70}, 1.6f), Color(1, 1, 1, 0.8f));
  p.Fill(P::Intersect(paper, P::HalfPlane(78, true)), Color(1, 1, 1, 0.22f));
  // Drawn after the sheet and its grid so that the roll covers their left side.
  p.Fill(roll, P::Vertical(Color::FromHex(0x5FA7F2), Color::FromHex(0xA9D4FF), 8, 92));
  p.Fill(P::Subtract(P::Circle({18, 80}, 6), P::Circle({18, 80}, 3.5f)), ink.WithAlpha(0.7f));
  p.Fill(P::Capsule({13, 24}, {13, 70}, 2), Color(1, 1, 1, 0.55f));
  return p.Take();
}

// The round body the modifier pickups share: a glow, an outline, a lit body and its shine.
void Orb(P& p, Vec2 c, Color color) {
  // Radius 44 plus a glow of 14 makes 58, which stays within the 60 pixels from the centre to the
  // picture's edge.
  p.Glow(P::Circle(c, 44), 14, color.WithAlpha(0.5f));
  RoundBody(p, c, 43.5f, Darker(color, 0.5f), Darker(color, 0.12f), Lighter(color, 0.35f));
  p.Fill(P::Intersect(P::Circle(c, 43.5f), P::Ellipse(c + Vec2(-14, 28), {21, 10})), Color(1, 1, 1, 0.5f));
}

P::Shape Arrow(Vec2 tip, float direction, float length) {
  const Vec2 base = tip - Vec2(0, direction * 20);
  // The direction is 1 for up and -1 for down. For a tip at row 92 pointing up, the triangle runs
  // from 72 to 90, and growing it by 2.5 rounds the corners and brings the point back to about 92.
  // The shaft then goes from 72 down to 40.
  const P::Shape head = P::Grow(P::Polygon({tip - Vec2(0, direction * 2), base + Vec2(-13, 0), base + Vec2(13, 0)}), 2.5f);
  return P::Union(head, P::Capsule(base, tip - Vec2(0, direction * length), 5.5f));
}

engine::Image AntiGravity() {
  P p(120, 120);
  const Vec2 c(60, 60);
  const Color color = PickupSprites::kAntiGravityColor;
  Orb(p, c, color);
  const P::Shape arrows = P::Union(Arrow({47, 92}, 1, 52), Arrow({73, 28}, -1, 52));
  p.Fill(P::Grow(arrows, 2.5f), Darker(color, 0.55f));
  p.Fill(arrows, Color::FromHex(0xFFFFFF));
  p.Fill(Glint(c + Vec2(28, 30), 8), Color(1, 1, 1, 0.95f));
  return p.Take();
}

engine::Image JetPack() {
  P p(120, 120);
  const Vec2 c(60, 60);
  const Color color = PickupSprites::kJetPackColor;
  Orb(p, c, color);
  const Color dark = Color::FromHex(0x3E3550);
  const Color red = Color::FromHex(0xE8394A);
  // Two little rockets on a back plate, each with a flame: reads as "fly".
  for (float x : {47.0f, 73.0f}) {
    // The flames come before the rockets, so the nozzles, at rows 36.5 to 43.5, cover their round
    // tops.
    const P::Shape flame = P::Union(P::Circle({x, 33}, 7), P::Grow(P::Polygon({{x - 5.5f, 33}, {x + 5.5f, 33}, {x, 13}}), 1));
    p.Fill(P::Grow(flame, 2), Color::FromHex(0xD9480F));
    p.Fill(flame, Color::FromHex(0xFFD23F));
    p.Fill(P::Grow(flame, -3.5f), Color::FromHex(0xFFF8D6));
  }
  auto rocket = [](float x) {
    return P::Union(P::Box({x, 59}, {9.5f, 17}, 8), P::Box({x, 40}, {6, 3.5f}, 2));
  };
  auto cone = [](float x) { return P::Grow(P::Polygon({{x - 8.5f, 72}, {x + 8.5f, 72}, {x, 90}}), 1.5f); };
  // The sign in out mirrors the fin: -1 for the left rocket and 1 for the right. Its inner side
  // lies within the rocket's body, which is painted later and hides the joint.
  auto fin = [](float x, float out) {
    return P::Grow(P::Polygon({{x + out * 8, 54}, {x + out * 8, 42}, {x + out * 15, 40}}), 1);
  };
  const P::Shape body = P::Union(P::Box({60, 58}, {8, 12}, 3), P::Union(rocket(47), rocket(73)));
  const P::Shape cones = P::Union(cone(47), cone(73));
  const P::Shape fins = P::Union(fin(47, -1), fin(73, 1));
  // A single grown union beneath everything gives the whole pack one outline, with none between
  // its parts.
  p.Fill(P::Grow(P::Union(P::Union(body, cones), fins), 2.5f), dark);
  p.Fill(fins, red);
  p.Fill(body, P::Vertical(Color::FromHex(0xB9C1D1), Color::FromHex(0xF4F6FA), 40, 76));
  p.Fill(cones, red);
  p.Fill(P::Box({60, 58}, {5, 9}, 2), dark);
  p.Fill(P::Capsule({42, 50}, {42, 70}, 2), Color(1, 1, 1, 0.9f));
  p.Fill(P::Capsule({68, 50}, {68, 70}, 2), Color(1, 1, 1, 0.9f));
  p.Fill(Glint(c + Vec2(30, 32), 8), Color(1, 1, 1, 0.95f));
  return p.Take();
}

// A glow across the beam's width, the same all the way up, so it stretches.
engine::Image BeamGlow(Color color) {
  P p(64, 32);
  // The box reaches 24 rows past both ends of the picture, so the rows come out alike. Sideways, 6
  // plus a glow of 26 is exactly half the width of 64, so the light fades out at the edge.
  p.Glow(P::Box({32, 16}, {6, 40}, 0), 26, color.WithAlpha(0.7f));
  p.Glow(P::Box({32, 16}, {2, 40}, 0), 8, Lighter(color, 0.5f).WithAlpha(0.8f));
  return p.Take();
}

// A tile of rising sparkles for the beam's core.
engine::Image BeamCore() {
  P p(32, 64);
  // The strip runs through the top and bottom edges and the sparkles stay clear of them, so
  // stacked tiles join without a visible seam.
  p.Glow(P::Box({16, 32}, {1.5f, 40}, 0), 3, Color(1, 1, 1, 0.85f));
  p.Fill(Glint({16, 14}, 7), Color(1, 1, 1, 0.95f));
  p.Fill(P::Circle({9, 42}, 2.2f), Color(1, 1, 1, 0.8f));
  p.Fill(P::Circle({23, 54}, 1.6f), Color(1, 1, 1, 0.7f));
  return p.Take();
}

engine::Image BeamCap(Color color) {
  P p(80, 36);
  p.Glow(P::Ellipse({40, 18}, {22, 6}), 12, color.WithAlpha(0.7f));
  p.Fill(P::Ellipse({40, 18}, {20, 5}), Darker(color, 0.4f));
  p.Fill(P::Ellipse({40, 18}, {17, 3.2f}), Lighter(color, 0.6f));
  return p.Take();
}

engine::Image Sparkle() {
  P p(32, 32);
  p.Glow(P::Circle({16, 16}, 3), 8, Color(1, 1, 1, 0.6f));
  p.Fill(Glint({16, 16}, 12), Color(1, 1, 1, 1));
  return p.Take();
}

struct Picture {
  std::string name;
  engine::Image image;
};

// Painted once for the program's life, the pictures never change: each new
// engine only uploads them again.
const std::vector<Picture>& Pictures() {
  // The lambda runs on the first call only. The list is constant afterwards, and references to it
  // stay valid.
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> all;
    all.push_back({PickupSprites::kCoin, Coin()});
    for (int id = 0; id < 5; ++id) all.push_back({VialName(id), Vial(id)});
    all.push_back({PickupSprites::kRecipeSnippet, Dna()});
    all.push_back({PickupSprites::kBlueprint, Blueprint()});
    all.push_back({PickupSprites::kAntiGravity, AntiGravity()});
    all.push_back({PickupSprites::kJetPack, JetPack()});
    all.push_back({PickupSprites::kAntiGravityBeam, BeamGlow(PickupSprites::kAntiGravityColor)});
    all.push_back({PickupSprites::kJetPackBeam, BeamGlow(PickupSprites::kJetPackColor)});
    all.push_back({PickupSprites::kBeamCore, BeamCore()});
    all.push_back({PickupSprites::kAntiGravityCap, BeamCap(PickupSprites::kAntiGravityColor)});
    all.push_back({PickupSprites::kJetPackCap, BeamCap(PickupSprites::kJetPackColor)});
    // Last: its presence in an engine says the set is there.
    all.push_back({PickupSprites::kSparkle, Sparkle()});
    return all;
  }();
  return pictures;
}

}  // namespace

std::shared_ptr<engine::Sprite> PickupSprites::Get(std::string_view name) {
  // The sparkle is registered last, so finding it means the loop below has finished for this
  // engine. A picture added after it in the list would break that.
  if (!engine::Sprites::Has(kSparkle)) {
    for (const Picture& picture : Pictures()) Register(picture.name, picture.image);
  }
  return engine::Sprites::Get(name);
}

std::shared_ptr<engine::Sprite> PickupSprites::Vial(int vialId) {
  // An id out of range falls back to 0, as in LiquidColor, so picture and colour still match: 7
  // gives the first vial and its green.
  return Get(VialName(vialId >= 0 && vialId < 5 ? vialId : 0));
}

Color PickupSprites::LiquidColor(int vialId) {
  return kLiquids[static_cast<std::size_t>(vialId >= 0 && vialId < 5 ? vialId : 0)];
}

}  // namespace game
