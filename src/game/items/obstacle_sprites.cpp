/*
 * Paints the obstacle pictures in code and registers each as a sprite. Every painter function
 * opens a pixel canvas, layers shapes on it from back to front and hands the result to
 * RegisterItemSprite. Shapes are distance functions, negative inside, so min joins two shapes, max
 * keeps their overlap and adding a number shrinks one. Pipe pieces also return collider outlines,
 * built from the same pixel measures as the picture and converted to world units.
 * ObstaclePictures::Make runs all the painters and collects their results.
 */
#include "game/items/obstacle_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/sprite.h"
#include "game/items/hazard_palette.h"
#include "game/items/item_painter.h"
#include "game/items/terrain_sprites.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = ItemPainter;
using H = HazardPalette;

constexpr int kCell = TerrainPictures::kCellPixels;
constexpr float kPpu = TerrainPictures::kPixelsPerUnit;
constexpr float kTau = 6.2831853f;

// Pipes: a friendly teal, lit from the upper left.
constexpr Color kPipeLight = Color::FromHex(0xA8EEF2);
constexpr Color kPipeMid = Color::FromHex(0x3FB3C2);
constexpr Color kPipeDark = Color::FromHex(0x23808D);
constexpr Color kPipeOutline = Color::FromHex(0x15505A);
// Platforms: blue-violet bodies with a cream pad that turns green when reached.
constexpr Color kPlatformLight = Color::FromHex(0xA9B2FF);
constexpr Color kPlatformMid = Color::FromHex(0x7080F2);
constexpr Color kPlatformDark = Color::FromHex(0x4E5AD0);
constexpr Color kPlatformOutline = Color::FromHex(0x2F3796);
constexpr Color kPad = Color::FromHex(0xFFF6DE);
constexpr Color kPadShade = Color::FromHex(0xEED9A6);
constexpr Color kPadOutline = Color::FromHex(0x9E7B36);

constexpr float kC = kCell / 2.0f;  // the cell's centre, in pixels
constexpr float kT = 44;            // half the pipe's thickness, in pixels

// A cylinder lit from one side: s runs from -1 (shadow side) to 1 (lit side).
Color Cylinder(float s, Color light, Color mid, Color dark) {
  s = std::clamp(s, -1.0f, 1.0f);
  // Dark reaches mid at s = -0.1 and stays there. The highlight is a narrow bell around s = 0.42,
  // where it mixes in 90% of the light colour; at s = 1 it has faded to almost nothing, so the lit
  // edge shows mid again.
  Color c = Color::Lerp(dark, mid, std::clamp((s + 1) / 0.9f, 0.0f, 1.0f));
  const float band = (s - 0.42f) / 0.2f;
  return Color::Lerp(c, light, std::exp(-band * band) * 0.9f);
}

// --- Pipes ---------------------------------------------------------------

struct Arm {
  Vec2 end;   // where the arm leaves the cell
  bool horizontal;
};

// One arm per set bit, in the order left, right, top, bottom. Pixel y grows upwards, so the top
// arm ends at y = kCell. Mask 5, for example, gives the left and the top arm.
std::vector<Arm> ArmsOf(int mask) {
  std::vector<Arm> arms;
  if (mask & 1) arms.push_back({{0, kC}, true});
  if (mask & 2) arms.push_back({{kCell, kC}, true});
  if (mask & 4) arms.push_back({{kC, kCell}, false});
  if (mask & 8) arms.push_back({{kC, 0}, false});
  return arms;
}

// Pixels from the centre to world units from the pivot.
Vec2 World(Vec2 px) { return (px - Vec2(kC)) / kPpu; }

// Takes any two opposite corners in pixels and returns the four corners counter-clockwise from the
// lower left, in world units around the cell's centre. Sorting the corners here lets callers pass
// an arm's outer end first, whichever side it is on.
std::vector<Vec2> Rectangle(Vec2 a, Vec2 b) {
  const Vec2 lo = World(glm::min(a, b));
  const Vec2 hi = World(glm::max(a, b));
  return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

void PaintBolt(ItemPainter& painter, Vec2 at, float r) {
  painter.Fill([&](Vec2 p) { return P::Circle(p, at, r); }, P::Vertical(kPipeDark, kPipeLight, at.y - r, at.y + r), 2,
               kPipeOutline);
}

// Draws the piece for both no neighbours and four. It is a closed box without arms, so it looks
// the same from every side a pipe could join.
PipePicture Junction(const std::string& name) {
  ItemPainter painter(kCell, kCell);
  const auto box = [](Vec2 p) { return P::Box(p, Vec2(kC), Vec2(62), 20); };
  painter.Fill(box, P::Vertical(kPipeDark, kPipeLight, 4, kCell - 4.0f), 5, kPipeOutline);
  // This gradient runs against the body's, darker towards the top, which makes the inner panel
  // look sunken.
  painter.Fill([](Vec2 p) { return P::Box(p, Vec2(kC), Vec2(42), 14); }, P::Vertical(kPipeMid, kPipeDark, 25, 109), 3,
               Shade(kPipeOutline, 0.1f));
  for (Vec2 bolt : {Vec2(18, 18), Vec2(116, 18), Vec2(18, 116), Vec2(116, 116)}) PaintBolt(painter, bolt, 6.5f);
  painter.Fill([](Vec2 p) { return P::Circle(p, Vec2(kC), 20); }, P::Vertical(kPipeMid, kPipeLight, 47, 87), 3,
               kPipeOutline);
  painter.Fill([](Vec2 p) { return P::Capsule(p, {56, 78}, {78, 78}, 2.2f); }, Color(1, 1, 1, 0.7f));
  PipePicture picture;
  picture.sprite = RegisterItemSprite(name, painter.Take(), kPpu);
  // The outline is the full square of the box, 62 pixels each way from the centre; the rounded
  // corners of the picture are not followed.
  picture.outline.push_back(Rectangle(Vec2(kC - 62), Vec2(kC + 62)));
  return picture;
}

// Builds a piece from its mask: first the tube, then a flange at each cell edge, then a rim if
// there is a single arm. Later fills cover earlier ones, so this order puts the flanges and the
// rim on top of the tube. Expects at least one arm, since the shading and the outline are taken
// from the arms.
PipePicture PipePiece(int mask, const std::string& name) {
  const std::vector<Arm> arms = ArmsOf(mask);
  ItemPainter painter(kCell, kCell);
  const auto armBox = [](const Arm& a, Vec2 p) {
    // The box runs from the cell's edge to its centre. With 134 pixels per cell, the right arm
    // ends at (134, 67), so its middle is (100.5, 67) and its half size (33.5, 44).
    const Vec2 mid = (a.end + Vec2(kC)) / 2.0f;
    const Vec2 half = a.horizontal ? Vec2(std::abs(a.end.x - kC) / 2, kT) : Vec2(kT, std::abs(a.end.y - kC) / 2);
    return P::Box(p, mid, half);
  };
  const auto tube = [&](Vec2 p) {
    // The circle has the tube's own radius, so it rounds the outside of a bend and closes a single
    // arm with a round cap.
    float d = P::Circle(p, Vec2(kC), kT);
    for (const Arm& a : arms) d = std::min(d, armBox(a, p));
    return d;
  };
  const auto shading = [&](Vec2 p) {
    // The arm whose axis is nearest decides the light across the tube.
    float best = 1e9f;
    float s = 0;
    for (const Arm& a : arms) {
      const float along = a.horizontal ? std::abs(p.x - kC) : std::abs(p.y - kC);
      // The signs put the lit side up on a horizontal arm and left on a vertical one, which keeps
      // the light in one direction through bends.
      const float across = a.horizontal ? p.y - kC : kC - p.x;
      const float reach = a.horizontal ? std::abs(a.end.x - kC) : std::abs(a.end.y - kC);
      const float d = std::abs(across) + std::max(0.0f, along - reach);
      // In a bend of left and top arms, pixel (57, 87) lies 20 from the horizontal axis and 10
      // from the vertical one, so the vertical arm shades it with s = 10 / 44. On a tie the arm
      // listed first wins.
      if (d < best) {
        best = d;
        s = across / kT;
      }
    }
    return Cylinder(s, kPipeLight, kPipeMid, kPipeDark);
  };
  painter.Fill(tube, shading, 5, kPipeOutline);
  // Flanges where the tube meets the next cell: half a ring in each cell.
  for (const Arm& a : arms) {
    const Vec2 half = a.horizontal ? Vec2(5, kT + 6) : Vec2(kT + 6, 5);
    // The flange's centre sits 3 pixels inside the edge with a half width of 5, so 8 pixels fall
    // in this cell and the outer 2 are off the canvas. The neighbour draws the mirrored half,
    // giving a ring 16 pixels wide across the joint.
    const Vec2 at = a.end + (a.horizontal ? Vec2(a.end.x < kC ? 3 : -3, 0) : Vec2(0, a.end.y < kC ? 3 : -3));
    painter.Fill([&](Vec2 p) { return P::Box(p, at, half, 3); },
                 a.horizontal ? P::Vertical(kPipeDark, kPipeLight, at.y - half.y, at.y + half.y)
                              : P::Horizontal(kPipeLight, kPipeDark, at.x - half.x, at.x + half.x),
                 3.5f, kPipeOutline);
  }
  PipePicture picture;
  for (const Arm& a : arms) {
    // Each arm adds a rectangle of the full tube thickness from the edge to the centre, where the
    // joint's square overlaps it. A bend therefore has three paths and a three-way piece four. The
    // flanges add none.
    picture.outline.push_back(a.horizontal ? Rectangle({a.end.x, kC - kT}, {kC, kC + kT})
                                           : Rectangle({kC - kT, a.end.y}, {kC + kT, kC}));
  }
  if (arms.size() == 1) {
    // An open end: a wide rim where the tube stops.
    const Arm& a = arms.front();
    // The rim lies just past the centre, on the side away from the arm: for a left arm it is
    // centred on x = 71 and covers 60 to 82.
    const Vec2 at = a.horizontal ? Vec2(a.end.x < kC ? kC + 4 : kC - 4, kC) : Vec2(kC, a.end.y < kC ? kC + 4 : kC - 4);
    const Vec2 half = a.horizontal ? Vec2(11, kT + 9) : Vec2(kT + 9, 11);
    painter.Fill([&](Vec2 p) { return P::Box(p, at, half, 6); },
                 a.horizontal ? P::Vertical(kPipeDark, kPipeLight, at.y - half.y, at.y + half.y)
                              : P::Horizontal(kPipeLight, kPipeDark, at.x - half.x, at.x + half.x),
                 4.5f, kPipeOutline);
    // The rim stands out 9 pixels beyond the tube on both sides, so it gets a path of its own and
    // the collider matches the picture there.
    picture.outline.push_back(Rectangle(at - half, at + half));
  }
  // The round joint at the centre.
  picture.outline.push_back(Rectangle(Vec2(kC - kT), Vec2(kC + kT)));
  picture.sprite = RegisterItemSprite(name, painter.Take(), kPpu);
  return picture;
}

// Kind 0 is a hand wheel, kind 2 a clamp, and any other value the gauge. The canvas is taller than
// a cell but keeps the pipe's centre in its middle, so a decoration placed at the pipe's own
// position lines up with the tube.
std::shared_ptr<engine::Sprite> PipeDecor(int kind) {
  constexpr int kW = 134;
  constexpr int kH = 220;
  constexpr float kCy = kH / 2.0f;  // the pipe's centre, the picture's pivot
  ItemPainter painter(kW, kH);
  const float topOfPipe = kCy + kT;
  if (kind == 2) {
    // A bolted clamp around the tube.
    painter.Fill([&](Vec2 p) { return P::Box(p, {kW / 2.0f, kCy}, {11, kT + 8}, 5); },
                 P::Horizontal(H::kSteelLight, H::kSteelDark, kW / 2.0f - 11, kW / 2.0f + 11), 3.5f, H::kSteelOutline);
    for (float y : {kCy + kT - 2, kCy - kT + 2}) {
      painter.Fill([&](Vec2 p) { return P::Circle(p, {kW / 2.0f, y}, 5); }, H::kSteelLight, 2, H::kSteelOutline);
    }
    return RegisterItemSprite("items/obstacles/pipe-decor-clamp", painter.Take(), kPpu);
  }
  // A short stem up from the tube carries a hand wheel or a gauge.
  painter.Fill([&](Vec2 p) { return P::Box(p, {kW / 2.0f, topOfPipe + 9}, {7, 12}, 2); },
               P::Horizontal(H::kSteelLight, H::kSteelDark, kW / 2.0f - 7, kW / 2.0f + 7), 3, H::kSteelOutline);
  const Vec2 head(kW / 2.0f, topOfPipe + 40);
  if (kind == 0) {
    // Taking the absolute distance turns the circle into a ring, here from radius 19 to 29.
    painter.Fill([&](Vec2 p) { return std::abs(P::Circle(p, head, 24)) - 5; },
                 P::Vertical(Shade(H::kWarning, -0.2f), Shade(H::kWarning, 0.25f), head.y - 28, head.y + 28), 3,
                 H::kWarningDark);
    for (int k = 0; k < 3; ++k) {
      // Each capsule crosses the whole wheel, so three of them at 0, 60 and 120 degrees make six
      // spokes.
      const float a = static_cast<float>(k) * kTau / 6;
      const Vec2 r(std::cos(a) * 21, std::sin(a) * 21);
      painter.Fill([&](Vec2 p) { return P::Capsule(p, head - r, head + r, 3); }, Shade(H::kWarning, -0.1f), 2,
                   H::kWarningDark);
    }
    painter.Fill([&](Vec2 p) { return P::Circle(p, head, 7); }, H::kSteelLight, 2.5f, H::kSteelOutline);
    return RegisterItemSprite("items/obstacles/pipe-decor-valve", painter.Take(), kPpu);
  }
  painter.Fill([&](Vec2 p) { return P::Circle(p, head, 25); }, Color::FromHex(0xFBFBF5), 5, H::kSteelOutline);
  for (int k = 0; k < 5; ++k) {
    // The marks run clockwise from 216 degrees down to 72 in steps of 36. The last one, k = 4,
    // takes the warning colour.
    const float a = kTau * (0.6f - 0.1f * static_cast<float>(k));
    const Vec2 dir(std::cos(a), std::sin(a));
    painter.Fill([&](Vec2 p) { return P::Capsule(p, head + dir * 14.0f, head + dir * 18.0f, 1.5f); },
                 k == 4 ? H::kWarning : H::kSteelDark);
  }
  painter.Fill([&](Vec2 p) { return P::Capsule(p, head, head + Vec2(11, 9), 2.2f); }, H::kWarning);
  painter.Fill([&](Vec2 p) { return P::Circle(p, head, 4); }, H::kSteelDark);
  return RegisterItemSprite("items/obstacles/pipe-decor-gauge", painter.Take(), kPpu);
}

// --- Platforms -----------------------------------------------------------

constexpr int kBodyWidth = 96;
// Passed as the sprite's border on all four sides. The vertical part between the borders, 134 - 28
// = 106 pixels, is what a taller column repeats.
constexpr int kBodyBorder = 14;

// A column's picture is one cell tall, so it stands on its cell whatever its
// pivot; the part between the rounded ends repeats up the column.
std::shared_ptr<engine::Sprite> PlatformBody(int variant) {
  constexpr int kH = kCell;
  constexpr float kRepeat = kCell - 2 * kBodyBorder;
  ItemPainter painter(kBodyWidth, kH);
  const auto body = [](Vec2 p) { return P::Box(p, {kBodyWidth / 2.0f, kH / 2.0f}, {kBodyWidth / 2.0f - 1, kH / 2.0f - 1}, 16); };
  const float left = 4;
  const float right = kBodyWidth - 4;
  // Maps x = 4 to s = 1 and x = 92 to s = -1, so the left side is lit, as on a vertical pipe.
  const auto shading = [=](Vec2 p) { return Cylinder(1 - 2 * (p.x - left) / (right - left), kPlatformLight, kPlatformMid, kPlatformDark); };
  painter.Fill(body, shading, 4.5f, kPlatformOutline);
  // Details repeat once per cell, inside the part that repeats.
  const float y0 = kBodyBorder;
  if (variant == 1) {
    for (int k = 0; k < 2; ++k) {
      // The bands are half a repeat apart, at y = 40 and 93. The next repeat starts its first band
      // at 40 + 106 = 146, again 53 further, so the spacing stays even up a tall column.
      const float y = y0 + 26 + static_cast<float>(k) * kRepeat / 2.0f;
      painter.Fill(
          [&](Vec2 p) { return std::max(body(p) + 5, P::Capsule(p, {8, y - 14}, {kBodyWidth - 8.0f, y + 14}, 7)); },
          Color(1, 1, 1, 0.22f));
    }
  } else if (variant == 2) {
    for (float y : {y0 + 26, y0 + 80}) {
      for (float x : {30.0f, 66.0f}) {
        painter.Fill([&](Vec2 p) { return P::Circle(p, {x, y}, 6); }, Color(1, 1, 1, 0.35f));
      }
    }
  } else {
    // The seams lie 10 pixels inside each end of the repeating part, at y = 24 and 110, so two
    // repeats meet with a pair of seams 20 pixels apart.
    for (float y : {y0 + 10, y0 + kRepeat - 10.0f}) {
      painter.Fill([&](Vec2 p) { return P::Capsule(p, {14, y}, {kBodyWidth - 14.0f, y}, 2.5f); },
                   Shade(kPlatformOutline, 0.15f).WithAlpha(0.55f));
    }
  }
  // The pivot is at the middle of the foot, so a column grows upwards from its position when its
  // size changes.
  return RegisterItemSprite("items/obstacles/platform-body-" + std::to_string(variant), painter.Take(), kPpu,
                            Vec2(0.5f, 0), engine::Vec4(kBodyBorder));
}

std::shared_ptr<engine::Sprite> PlatformTop() {
  constexpr int kW = 128;
  constexpr int kH = 38;
  ItemPainter painter(kW, kH);
  const auto pad = [](Vec2 p) { return P::Box(p, {kW / 2.0f, kH / 2.0f}, {kW / 2.0f - 1, kH / 2.0f - 1}, 16); };
  painter.Fill(pad, P::Vertical(kPadShade, kPad, 4, kH - 8.0f), 4, kPadOutline);
  painter.Fill([](Vec2 p) { return P::Capsule(p, {20, kH - 10.0f}, {kW - 20.0f, kH - 10.0f}, 2); }, Color(1, 1, 1, 0.9f));
  for (float x : {34.0f, 64.0f, 94.0f}) {
    painter.Fill([&](Vec2 p) { return P::Circle(p, {x, 15}, 3.5f); }, Shade(kPadShade, -0.12f));
  }
  return RegisterItemSprite("items/obstacles/platform-top", painter.Take(), kPpu);
}

// The blurred ellipse scales with the canvas, while the sparkles keep a fixed arm length of 9
// pixels and stay white whatever colour is passed.
std::shared_ptr<engine::Sprite> Glow(const std::string& name, Color color, int w, int h) {
  ItemPainter painter(w, h);
  painter.Shadow([&](Vec2 p) { return P::Ellipse(p, {w / 2.0f, h / 2.0f}, {w * 0.22f, h * 0.2f}); }, color, h * 0.28f);
  // A few four-point sparkles.
  for (Vec2 at : {Vec2(w * 0.2f, h * 0.7f), Vec2(w * 0.78f, h * 0.78f), Vec2(w * 0.62f, h * 0.3f)}) {
    painter.Fill([&](Vec2 p) {
      // Folding the offset into one quadrant lets two capsules, one along each axis, draw all four
      // points of the star.
      const Vec2 q = glm::abs(p - at);
      return std::min(P::Capsule(q, {0, 0}, {9, 0}, 1.6f), P::Capsule(q, {0, 0}, {0, 9}, 1.6f));
    }, Color(1, 1, 1, 0.9f));
  }
  return RegisterItemSprite(name, painter.Take(), kPpu);
}

std::shared_ptr<engine::Sprite> FloatingBody() {
  constexpr int kW = 134;
  constexpr int kH = 70;
  ItemPainter painter(kW, kH);
  // The hover glow under the slab.
  painter.Shadow([](Vec2 p) { return P::Ellipse(p, {kW / 2.0f, 11}, {42, 5}); }, Color::FromHex(0x8CF0FF, 0.85f), 9);
  const auto slab = [](Vec2 p) { return P::Box(p, {kW / 2.0f, 40}, {kW / 2.0f - 2, 25}, 22); };
  painter.Fill(slab, P::Vertical(kPlatformDark, kPlatformLight, 15, 62), 4.5f, kPlatformOutline);
  for (float x : {34.0f, 100.0f}) {
    painter.Fill([&](Vec2 p) { return P::Box(p, {x, 16}, {10, 5}, 4); }, Color::FromHex(0x8CF0FF), 3, kPlatformOutline);
  }
  for (float x : {52.0f, 67.0f, 82.0f}) {
    painter.Fill([&](Vec2 p) { return P::Circle(p, {x, 31}, 3.5f); }, Color(1, 1, 1, 0.35f));
  }
  return RegisterItemSprite("items/obstacles/floating-body", painter.Take(), kPpu, Vec2(0.5f, 0));
}

// --- Spike obstacles -----------------------------------------------------

std::shared_ptr<engine::Sprite> SpikeBody() {
  constexpr int kH = kCell;
  constexpr float kRepeat = kCell - 2 * kBodyBorder;
  ItemPainter painter(kBodyWidth, kH);
  const auto body = [](Vec2 p) { return P::Box(p, {kBodyWidth / 2.0f, kH / 2.0f}, {kBodyWidth / 2.0f - 1, kH / 2.0f - 1}, 10); };
  painter.Fill(body, [](Vec2 p) { return Cylinder(1 - 2 * (p.x - 4) / (kBodyWidth - 8.0f), H::kSteelLight, H::kSteelMid, H::kSteelDark); },
               4.5f, H::kSteelOutline);
  // Hazard chevrons, once per cell.
  for (int k = 0; k < 2; ++k) {
    // The chevrons start at y = 28 and 81, half a repeat apart, so they too keep their spacing
    // from one repeat to the next.
    const float y = kBodyBorder + 14 + static_cast<float>(k) * kRepeat / 2.0f;
    painter.Fill(
        [&](Vec2 p) {
          const float d = std::min(P::Capsule(p, {16, y}, {kBodyWidth / 2.0f, y + 16}, 5),
                                   P::Capsule(p, {kBodyWidth / 2.0f, y + 16}, {kBodyWidth - 16.0f, y}, 5));
          return std::max(d, body(p) + 6);
        },
        H::kHazardYellow, 2, Shade(H::kHazardYellow, -0.55f));
  }
  return RegisterItemSprite("items/obstacles/spike-body", painter.Take(), kPpu, Vec2(0.5f, 0), engine::Vec4(kBodyBorder));
}

std::shared_ptr<engine::Sprite> SpikeCrown() {
  constexpr int kW = 128;
  constexpr int kH = 72;
  ItemPainter painter(kW, kH);
  const float tips[3][2] = {{30, 58}, {64, 70}, {98, 58}};
  for (const auto& t : tips) {
    const float tip = t[0];
    const std::vector<Vec2> spike{{tip - 21, 14}, {tip + 21, 14}, {tip, t[1]}};
    // Subtracting 1.2 swells the triangle slightly, which also rounds its sharp corners.
    painter.Fill([&](Vec2 p) { return P::Polygon(p, spike) - 1.2f; },
                 [&](Vec2 p) { return p.x < tip - 1 ? H::kSteelLight : H::kSteelDark; }, 3.5f, H::kSteelOutline);
    // Red tips: the danger reads at a glance.
    const std::vector<Vec2> point{{tip - 6, t[1] - 17}, {tip + 6, t[1] - 17}, {tip, t[1]}};
    // The small red triangle is limited to the spike shrunk by 2.5 pixels, so a dark steel edge
    // stays visible around it.
    painter.Fill([&](Vec2 p) { return std::max(P::Polygon(p, point), P::Polygon(p, spike) + 2.5f); }, H::kWarning);
  }
  // Painted last, from y = 2 to 22, to hide the spikes' lower edges at y = 14 and join the three
  // into one crown.
  painter.Fill([](Vec2 p) { return P::Box(p, {kW / 2.0f, 12}, {kW / 2.0f - 4, 10}, 7); },
               P::Vertical(Shade(H::kWarning, -0.2f), Shade(H::kWarning, 0.15f), 2, 22), 3.5f, H::kWarningDark);
  return RegisterItemSprite("items/obstacles/spike-crown", painter.Take(), kPpu);
}

std::shared_ptr<engine::Sprite> SpikeMine() {
  constexpr int kSize = 118;
  const Vec2 c(kSize / 2.0f);
  ItemPainter painter(kSize, kSize);
  for (int k = 0; k < 8; ++k) {
    // The extra sixteenth of a turn starts the eight spikes at 22.5 degrees, so none points
    // straight along an axis.
    const float a = static_cast<float>(k) * kTau / 8 + kTau / 16;
    const Vec2 dir(std::cos(a), std::sin(a));
    const Vec2 side(-dir.y, dir.x);
    // The base sits at radius 26, under the disc of radius 33 painted afterwards, and the tip at
    // 56 stays within the canvas half of 59.
    const std::vector<Vec2> spike{c + dir * 26.0f + side * 13.0f, c + dir * 26.0f - side * 13.0f, c + dir * 56.0f};
    painter.Fill([&](Vec2 p) { return P::Polygon(p, spike) - 1; },
                 [&](Vec2 p) { return glm::dot(p - c, side) > 0 ? H::kSteelLight : H::kSteelDark; }, 3, H::kSteelOutline);
  }
  painter.Fill([&](Vec2 p) { return P::Circle(p, c, 33); }, P::Vertical(H::kSteelDark, H::kSteelMid, c.y - 33, c.y + 33), 4.5f,
               H::kSteelOutline);
  painter.Fill([&](Vec2 p) { return std::abs(P::Circle(p, c, 17)) - 4; }, H::kWarning);
  painter.Fill([&](Vec2 p) { return P::Circle(p, c, 8); }, Color::FromHex(0xFFB347));
  painter.Fill([&](Vec2 p) { return P::Capsule(p, c + Vec2(-18, 18), c + Vec2(-6, 26), 3); }, Color(1, 1, 1, 0.5f));
  return RegisterItemSprite("items/obstacles/spike-mine", painter.Take(), kPpu);
}

}  // namespace

ObstaclePictures ObstaclePictures::Make() {
  ObstaclePictures pictures;
  const PipePicture junction = Junction("items/obstacles/pipe-standalone");
  // Indexed by the neighbour mask, so an end is named after its open side: mask 1 has a pipe on
  // its left and is the right end. Entries 0 and 15 are not read, because those masks take the
  // junction.
  const char* names[16] = {"standalone", "right-end", "left-end", "horizontal", "lower-end", "right-up",
                           "left-up",    "t-top",     "top-end",  "right-down", "left-down", "t-bottom",
                           "vertical",   "t-left",    "t-right",  "standalone"};
  for (int mask = 0; mask < 16; ++mask) {
    // Both junction entries are copies holding the same sprite pointer, so that picture is painted
    // and registered once.
    pictures.pipes[static_cast<std::size_t>(mask)] =
        mask == 0 || mask == 15 ? junction : PipePiece(mask, std::string("items/obstacles/pipe-") + names[mask]);
  }
  for (int kind = 0; kind < 3; ++kind) pictures.pipeDecor.push_back(PipeDecor(kind));
  // The order matters: the first body is the one a platform template starts with, and the others
  // are reached through its variants.
  for (int variant = 0; variant < 3; ++variant) pictures.platformBodies.push_back(PlatformBody(variant));
  pictures.platformTop = PlatformTop();
  pictures.platformGlow = Glow("items/obstacles/platform-glow", Color::FromHex(0xB9FF8A, 0.75f), 180, 110);
  pictures.floatingBody = FloatingBody();
  pictures.spikeBody = SpikeBody();
  pictures.spikeCrown = SpikeCrown();
  pictures.spikeFlash = Glow("items/obstacles/spike-flash", H::kWarning.WithAlpha(0.6f), 180, 120);
  pictures.spikeMine = SpikeMine();
  return pictures;
}

}  // namespace game
