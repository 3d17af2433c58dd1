/*
 * Paints the hazard pictures in code. Each public function hands Once a name and a painting
 * routine, which opens a canvas sized in world units, lays shapes on it from back to front and
 * registers the result. Coordinates inside are pixels from the lower left corner with y pointing
 * up, and a later Fill covers an earlier one, so the order of calls is the layering. The name
 * given to Once and the one given to Register are the same and have to be changed together.
 */
#include "game/items/hazard_sprites.h"

#include <cmath>
#include <vector>

#include "game/items/item_painter.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = ItemPainter;

constexpr float kPi = 3.14159265f;
// Values of this file's own, close to those in HazardPalette but not tied to them: a change there
// doesn't reach these pictures.
constexpr Color kSteel = Color::FromHex(0x6B7481);
constexpr Color kDarkSteel = Color::FromHex(0x474E5A);
constexpr Color kSteelLine = Color::FromHex(0x22262D);
constexpr Color kWarnYellow = Color::FromHex(0xFFC21A);
constexpr Color kWarnRed = Color::FromHex(0xE8392F);
constexpr Color kCharcoal = Color::FromHex(0x353A45);
constexpr Color kShine = P::kShine;
constexpr float kOutline = P::kOutline;

// Angle 0 points right and angles grow counter-clockwise, as y points up.
Vec2 Polar(Vec2 c, float radius, float angle) { return c + Vec2(std::cos(angle), std::sin(angle)) * radius; }

// A ring of sharp teeth: each rises steeply and falls back slowly, so the
// blade reads as turning one way.
P::Shape Teeth(Vec2 c, float outer, float inner, int count) {
  std::vector<Vec2> points;
  const float step = 2 * kPi / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    points.push_back(Polar(c, outer, static_cast<float>(i) * step));
    // The low point sits at 0.8 of the step. With 15 teeth a step is 24 degrees: the edge falls
    // over 19.2 degrees and climbs to the next tip in the remaining 4.8.
    points.push_back(Polar(c, inner, (static_cast<float>(i) + 0.8f) * step));
  }
  return P::Polygon(std::move(points));
}

// Triangles standing on an arc, pointing away from its centre.
void ArcTeeth(P& p, Vec2 c, float radius, float from, float to, int count, float size, Color fill) {
  for (int i = 0; i < count; ++i) {
    const float a = from + (to - from) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    // Half the width of a tooth's foot, as an angle. At 0.42 of a tooth's share on each side the
    // foot takes 84 percent of it and leaves a gap between neighbours.
    const float spread = (to - from) / static_cast<float>(count) * 0.42f;
    p.Fill(P::Polygon({Polar(c, radius, a - spread), Polar(c, radius + size, a), Polar(c, radius, a + spread)}), fill, 2,
           kSteelLine);
  }
}

// The part of a ring above its centre line.
P::Shape UpperHalfRing(Vec2 c, float radius, float half) {
  // The first part is a ring of thickness 2 * half around the radius: 25 and 4.5 cover 20.5 to
  // 29.5. The second is negative above c.y, so the intersection drops the lower half.
  return P::Intersect([=](Vec2 at) { return std::abs(glm::length(at - c) - radius) - half; },
                      [=](Vec2 at) { return c.y - at.y; });
}

// Shared by the open and the shut trap, so the plate stays in place when the pictures are swapped.
// It spans y 1 to 15, and the jaws start just below that top edge.
void TrapPlate(P& p) {
  const float w = static_cast<float>(p.width());
  p.Fill(P::Box({w / 2, 8}, {w / 2 - 4, 7}, 5), P::Vertical(Darker(kWarnYellow, 0.15f), kWarnYellow, 2, 14), 2.5f,
         Color::FromHex(0x7A5400));
}

}  // namespace

std::shared_ptr<engine::Sprite> HazardSprites::SawBlade(bool big) {
  const char* name = big ? "items/saw-blade-big" : "items/saw-blade";
  return P::Once(name, [name, big] {
    const float diameter = big ? 3.0f : 1.9f;
    P p({diameter, diameter});
    // The radii below are mostly fractions of this half width, so both sizes share one design. The
    // glint covers 0.665 to 0.735 of it, on the bare steel between the hub's edge at 0.6 and the
    // tooth roots at 0.8.
    const float r = p.width() / 2.0f;
    const Vec2 c(r, r);
    p.Fill(Teeth(c, r - 2, r * 0.8f, big ? 22 : 15), P::Vertical(kSteel, Lighter(kSteel, 0.3f), 0, 2 * r), kOutline,
           kSteelLine);
    p.Fill(P::Circle(c, r * 0.6f), P::Vertical(kDarkSteel, Lighter(kDarkSteel, 0.15f), 0, 2 * r), 2.5f, kSteelLine);
    for (int i = 0; i < 3; ++i) {
      p.Fill(P::Circle(Polar(c, r * 0.43f, static_cast<float>(i) * 2 * kPi / 3 + 0.5f), r * 0.08f), kSteelLine);
    }
    // A glint on the upper left side of the steel.
    p.Fill(P::Intersect([=](Vec2 at) { return std::abs(glm::length(at - c) - r * 0.7f) - r * 0.035f; },
                        [=](Vec2 at) { return glm::dot(glm::normalize(at - c + Vec2(1e-3f)), Vec2(0.7071f, -0.7071f)) + 0.55f; }),
           kShine.WithAlpha(0.4f));
    p.Fill(P::Circle(c, r * 0.28f), kWarnYellow, 2.5f, kSteelLine);
    p.Fill(P::Circle(c, r * 0.14f), kWarnRed, 2, kSteelLine);
    return p.Register(name);
  });
}

std::shared_ptr<engine::Sprite> HazardSprites::EaterPot() {
  return P::Once("items/eater-pot", [] {
    P p({1.7f, 1.1f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const P::Shape body = P::Polygon({{w * 0.14f, 2}, {w * 0.86f, 2}, {w * 0.93f, h - 14}, {w * 0.07f, h - 14}});
    p.Fill(body, P::Vertical(kCharcoal, Lighter(kCharcoal, 0.12f), 0, h), kOutline, Color::FromHex(0x15171C));
    // Warning stripes round the pot's belly.
    p.Fill(P::Intersect(P::Subtract(body, P::Box({w / 2, 0}, {w, 4}, 0)), P::Box({w / 2, h * 0.4f}, {w, 8}, 0)),
           [](Vec2 at) {
             // Diagonal stripes 11 pixels wide along x: x + y = 5 gives 0.45 and yellow, 16 gives
             // 1.45 and dark, 27 is yellow again. Adding 100, a whole number of stripe pairs,
             // keeps the pattern and holds the argument of fmod above zero.
             const bool yellow = std::fmod((at.x + at.y) / 11.0f + 100.0f, 2.0f) < 1.0f;
             return yellow ? kWarnYellow : Color::FromHex(0x262A32);
           });
    // The rim reaches down to h - 16.5 and so covers the body's upper edge at h - 14; it has to be
    // painted after the body and the stripes.
    p.Fill(P::Box({w / 2, h - 9}, {w / 2 - 2, 7.5f}, 6), P::Vertical(Color::FromHex(0x4F5665), Color::FromHex(0x6A7283), h - 16, h - 2),
           kOutline, Color::FromHex(0x15171C));
    p.Fill(P::Capsule({12, h - 6}, {w - 12, h - 6}, 1.6f), kShine.WithAlpha(0.35f));
    return p.Register("items/eater-pot", {0.5f, 0});
  });
}

std::shared_ptr<engine::Sprite> HazardSprites::EaterPlant() {
  return P::Once("items/eater-plant", [] {
    P p({1.6f, 2.3f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const Color stem = Color::FromHex(0x3E9B47), stemLine = Color::FromHex(0x1C4A21);
    // A long stem, so that the plant still stands in its pot when it is out.
    p.Fill(P::Capsule({w / 2, 0}, {w / 2, h - 50}, 6.5f), P::Vertical(Darker(stem, 0.2f), stem, 0, h), 3, stemLine);
    p.Fill(P::Polygon({{w / 2, h - 80}, {w / 2 + 32, h - 62}, {w / 2 + 16, h - 86}}), Lighter(stem, 0.1f), 3, stemLine);
    p.Fill(P::Polygon({{w / 2, h - 88}, {w / 2 - 30, h - 72}, {w / 2 - 15, h - 94}}), stem, 3, stemLine);
    // The head opens toward the left, where the blob comes from.
    const Vec2 head(w / 2 + 3, h - 36);
    const float r = 33;
    const Color purple = Color::FromHex(0x7A2C8C), purpleLine = Color::FromHex(0x33103C);
    const Vec2 hinge(head.x + 5, head.y + 1);
    // The wedge runs 46 pixels to the left, past the head's radius of 33, so it cuts right through
    // the rim. Subtracting it before the fill makes the outline follow the jaws as well.
    const P::Shape mouth = P::Polygon({hinge, {head.x - 46, head.y + 28}, {head.x - 46, head.y - 25}});
    const P::Shape bulb = P::Circle(head, r);
    p.Fill(P::Subtract(bulb, mouth), P::Vertical(purple, Lighter(purple, 0.25f), head.y - r, head.y + r), kOutline,
           purpleLine);
    // Fills the cut-out with the mouth's inside; the radius is 2 smaller, so the red stays within
    // the head's rim.
    p.Fill(P::Intersect(P::Circle(head, r - 2), mouth), Color::FromHex(0xD92D45));
    const Color tooth = Color::FromHex(0xF5F0E6);
    for (int i = 0; i < 3; ++i) {
      // Places the teeth at 0.22, 0.48 and 0.74 of the way from the hinge to the lips. The two
      // rows lie slightly outside the wedge (21 up where its edge is about 19.5), so the teeth are
      // rooted in the jaws.
      const float t = 0.22f + 0.26f * static_cast<float>(i);
      const Vec2 upper = glm::mix(hinge, Vec2(head.x - 30, head.y + 21), t);
      const Vec2 lower = glm::mix(hinge, Vec2(head.x - 30, head.y - 19), t);
      p.Fill(P::Polygon({upper + Vec2(-5, 2), upper + Vec2(5, -2), upper + Vec2(-2, -12)}), tooth, 1.5f, purpleLine);
      p.Fill(P::Polygon({lower + Vec2(-5, -2), lower + Vec2(5, 2), lower + Vec2(-2, 12)}), tooth, 1.5f, purpleLine);
    }
    p.Fill(P::Circle({head.x + 8, head.y + 16}, 7.5f), Color::FromHex(0xFFF3C4), 2, purpleLine);
    p.Fill(P::Circle({head.x + 5, head.y + 16}, 3.5f), Color::FromHex(0x1B0F1F));
    // A frown over the eye.
    p.Fill(P::Capsule({head.x - 3, head.y + 29}, {head.x + 17, head.y + 23}, 2.4f), purpleLine);
    for (Vec2 spot : {Vec2(14, -12), Vec2(23, 2), Vec2(8, -23)}) p.Fill(P::Circle(head + spot, 3.6f), Lighter(purple, 0.4f));
    return p.Register("items/eater-plant", {0.5f, 0});
  });
}

std::shared_ptr<engine::Sprite> HazardSprites::EaterWarning() {
  return P::Once("items/eater-warning", [] {
    P p({0.9f, 0.9f});
    const Vec2 c(p.width() / 2.0f, p.height() / 2.0f);
    // A shadow in the warning colour serves as a halo. It fades out at 0.62 + 0.35 = 0.97 of the
    // half width, just inside the picture's border, so it isn't cut off.
    p.Shadow(P::Circle(c, c.x * 0.62f), kWarnRed.WithAlpha(0.55f), c.x * 0.35f);
    p.Fill(P::Circle(c, c.x * 0.6f), kWarnRed, 2.5f, Color::FromHex(0x8A1610));
    const Color mark = Color::FromHex(0xFFF6EE);
    p.Fill(P::Capsule({c.x, c.y - 3}, {c.x, c.y + 9}, 3.4f), mark);
    p.Fill(P::Circle({c.x, c.y - 10}, 3.4f), mark);
    return p.Register("items/eater-warning");
  });
}

std::shared_ptr<engine::Sprite> HazardSprites::Leaf() {
  return P::Once("items/leaf", [] {
    P p({0.3f, 0.3f});
    const float w = static_cast<float>(p.width());
    // The width stands in for the height too, which holds only while the picture is square.
    p.Fill(P::Capsule({4, 4}, {w - 4, w - 4}, 4.5f), Color::FromHex(0x56B95D), 1.5f, Color::FromHex(0x1C4A21));
    return p.Register("items/leaf");
  });
}

std::shared_ptr<engine::Sprite> HazardSprites::BearTrapOpen() {
  return P::Once("items/beartrap-open", [] {
    P p({2.0f, 1.0f});
    const float w = static_cast<float>(p.width());
    TrapPlate(p);
    for (float x : {w * 0.28f, w * 0.72f}) {
      const Vec2 c(x, 14);
      // The jaw's outer edge lies at 25 + 4.5 = 29.5 and the teeth below start at 29, so they
      // overlap by half a pixel and no gap shows between them.
      p.Fill(UpperHalfRing(c, 25, 4.5f), P::Vertical(kDarkSteel, kSteel, 14, 44), 2.5f, kSteelLine);
      ArcTeeth(p, c, 29, 0.2f, kPi - 0.2f, 5, 12, Lighter(kSteel, 0.35f));
    }
    p.Fill(P::Circle({w / 2, 16}, 8), kWarnRed, 2.5f, kSteelLine);
    return p.Register("items/beartrap-open", {0.5f, 0});
  });
}

std::shared_ptr<engine::Sprite> HazardSprites::BearTrapShut() {
  return P::Once("items/beartrap-shut", [] {
    P p({2.0f, 1.0f});
    const float w = static_cast<float>(p.width());
    TrapPlate(p);
    const Vec2 c(w / 2, 13);
    std::vector<Vec2> bite;
    // Seven points zigzag 8 pixels to either side of the middle and climb 6.5 at a time, from y 18
    // to 57; the two points after the loop end the shape at the same height.
    for (int i = 0; i <= 6; ++i) bite.emplace_back(c.x + (i % 2 == 0 ? -8.0f : 8.0f), c.y + 5 + static_cast<float>(i) * 6.5f);
    bite.emplace_back(c.x + 1, c.y + 44);
    bite.emplace_back(c.x - 1, c.y + 44);
    p.Fill(P::Polygon(bite), Lighter(kSteel, 0.45f), 2, kSteelLine);
    // Painted after the teeth to hide their upper end: over the middle the arch covers y 48 to 58,
    // and the teeth stop at 57.
    p.Fill(UpperHalfRing(c, 40, 5), P::Vertical(kSteel, Lighter(kSteel, 0.3f), 13, 58), 2.5f, kSteelLine);
    return p.Register("items/beartrap-shut", {0.5f, 0});
  });
}

std::shared_ptr<engine::Sprite> HazardSprites::SpikedWheel() {
  return P::Once("items/spiked-wheel", [] {
    P p({1.8f, 1.8f});
    const float r = p.width() / 2.0f;
    const Vec2 c(r, r);
    const Color red = Color::FromHex(0xB02630);
    std::vector<Vec2> star;
    // 24 points, 15 degrees apart, alternate between tip and root and make 12 spikes. Unlike
    // Teeth, both flanks are equally steep, so the wheel shows no turning direction.
    for (int i = 0; i < 24; ++i) star.push_back(Polar(c, i % 2 == 0 ? r - 2 : r * 0.7f, static_cast<float>(i) * kPi / 12));
    p.Fill(P::Polygon(std::move(star)), P::Vertical(Darker(red, 0.2f), Lighter(red, 0.2f), 0, 2 * r), kOutline,
           Color::FromHex(0x4A0C10));
    p.Fill(P::Circle(c, r * 0.5f), P::Vertical(kDarkSteel, kSteel, 0, 2 * r), 2.5f, kSteelLine);
    p.Fill(P::Circle(c, r * 0.18f), kWarnYellow, 2, kSteelLine);
    return p.Register("items/spiked-wheel");
  });
}

}  // namespace game
