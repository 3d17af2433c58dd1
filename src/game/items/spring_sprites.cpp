/*
 * Paints the pictures of the springs and special platforms out of distance shapes and hands them
 * out as shared sprites. Each method passes P::Once a name and a painting lambda, and the lambda
 * registers its finished picture under that same name, so the two strings must stay equal. Inside
 * a lambda the order of the Fill calls matters, because later shapes lie over earlier ones. A
 * painter's size is not given in pixels while shapes are, so the code reads width() and height()
 * back and measures the right and upper edges from them. The glass frames share their rim helpers,
 * and the glow and the shadow share one soft oval.
 */
#include "game/items/spring_sprites.h"

#include <algorithm>
#include <cmath>

#include "game/items/item_painter.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using P = ItemPainter;

// The pictures share a few friendly colours: violet for what grows, coral for
// what throws, sky blue for glass.
constexpr Color kViolet = Color::FromHex(0x8A68E0);
constexpr Color kVioletLine = Color::FromHex(0x4A318F);
constexpr Color kCap = Color::FromHex(0xFBFAF6);
constexpr Color kCapLine = Color::FromHex(0x77728C);
constexpr Color kSteel = Color::FromHex(0x46678A);
constexpr Color kSteelLine = Color::FromHex(0x233A52);
constexpr Color kCoil = Color::FromHex(0xCBD5E1);
constexpr Color kCoilLine = Color::FromHex(0x4F5E70);
constexpr Color kCoral = Color::FromHex(0xFF6A50);
constexpr Color kCoralLine = Color::FromHex(0xA63725);
constexpr Color kGlassRim = Color::FromHex(0x6DB4DA);
constexpr Color kGlassLine = Color::FromHex(0x2F7099);
// Shine and outline width come from the painter, so a change there restyles these pictures as
// well.
constexpr Color kShine = P::kShine;
constexpr float kOutline = P::kOutline;

// The whole rim of a glass frame, 9 pixels wide.
P::Shape GlassRim(const P& painter) {
  // The outer box stops 1.5 pixels short of the picture's edge and the inner one is 9 smaller on
  // every side, so the rim covers the band from 1.5 to 10.5 pixels in. The inner corner radius is
  // smaller too, 7 against 14, to follow the bend.
  const Vec2 c(painter.width() / 2.0f, painter.height() / 2.0f);
  const Vec2 half = c - Vec2(1.5f);
  return P::Subtract(P::Box(c, half, 14), P::Box(c, half - Vec2(9), 7));
}

// A soft oval filling the picture: full colour at the centre, fading
// smoothly to nothing at the picture's edge.
void PaintSoftOval(P& painter, Color color) {
  const Vec2 c(painter.width() / 2.0f, painter.height() / 2.0f);
  // The box spans the whole picture; the oval comes from the paint alone, through its alpha.
  painter.Fill(P::Box(c, c, 0), [c, color](Vec2 at) {
    // Dividing by c turns the oval into a unit circle, whatever the picture's proportions. The
    // corners lie about 1.41 out, so the clamp keeps them at 0 instead of letting t go negative.
    const float t = std::clamp(1 - glm::length((at - c) / c), 0.0f, 1.0f);
    // This easing is flat at both ends, which hides any visible rim. Halfway out t is 0.5 and the
    // factor 0.25 * 2 = 0.5, so half of the colour's own alpha is left.
    return color.WithAlpha(color.a * t * t * (3 - 2 * t));
  });
}

// Shades over the full height of the picture rather than of the shape, so the pieces of a broken
// rim keep the colours they have in the whole one.
void PaintGlassRim(P& painter, const P::Shape& rim) {
  painter.Fill(rim, P::Vertical(kGlassRim, Lighter(kGlassRim, 0.4f), 0, static_cast<float>(painter.height())), 2,
               kGlassLine);
}

}  // namespace

std::shared_ptr<engine::Sprite> SpringSprites::ScaleUpBody() {
  return P::Once("items/scaleup-body", [] {
    P p({1.7f, 1.75f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // Shaded across, never along, so the middle tiles without seams.
    p.Fill(P::Box({w / 2, h / 2}, {w / 2 - 2, h / 2 - 1}, 16),
           [=](Vec2 at) { return Color::Lerp(Lighter(kViolet, 0.2f), Darker(kViolet, 0.18f), at.x / w); }, 4,
           kVioletLine);
    // The strip's round ends stay within 9 to 13 pixels of the foot and the top, inside the
    // 20-pixel borders below, so the part between the borders shows only its straight middle.
    p.Fill(P::Box({w * 0.25f, h / 2}, {4, h / 2 - 9}, 4), kShine.WithAlpha(0.3f));
    const Vec2 tip(w / 2, h / 2 + 13);
    const Color arrow = Color::FromHex(0xE6DDFF, 0.92f);
    // Both strokes of the arrow are joined into one shape before painting. The colour is slightly
    // transparent, so two separate fills would leave a denser spot where they meet at the tip.
    p.Fill(P::Union(P::Capsule({w / 2 - 21, h / 2 - 9}, tip, 5.5f), P::Capsule(tip, {w / 2 + 21, h / 2 - 9}, 5.5f)),
           arrow);
    // The borders of 20 pixels hold the rounded corners, which end 17 pixels from the foot and the
    // top (inset 1 plus radius 16). Larger corners need larger borders, or their curves would be
    // repeated in the tiled part.
    return p.Register("items/scaleup-body", {0.5f, 0}, {0, 20, 0, 20});
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::PlatformCap() {
  return P::Once("items/platform-cap", [] {
    P p({2.0f, 0.5f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // The corner radius equals half the box's height, which makes both ends full half circles. The
    // shading runs from 2 to h - 2 to match the box's inset.
    p.Fill(P::Box({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, h / 2 - 2),
           P::Vertical(Darker(kCap, 0.1f), kCap, 2, h - 2), kOutline, kCapLine);
    p.Fill(P::Capsule({16, h * 0.68f}, {w - 16, h * 0.68f}, 2.2f), kShine.WithAlpha(0.75f));
    return p.Register("items/platform-cap");
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::ReachGlow() {
  return P::Once("items/reach-glow", [] {
    P p({2.4f, 1.2f});
    // The alpha of 0.8 is reached only at the very centre; PaintSoftOval scales it down from there
    // outwards.
    PaintSoftOval(p, Color::FromHex(0xB8FFB0, 0.8f));
    return p.Register("items/reach-glow");
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::ContactShadow() {
  return P::Once("items/contact-shadow", [] {
    P p({2.3f, 0.45f});
    PaintSoftOval(p, Color::FromHex(0x1E2A3A, 0.45f));
    return p.Register("items/contact-shadow");
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::SpringBase() {
  return P::Once("items/spring-base", [] {
    P p({1.9f, 0.45f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Fill(P::Box({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, 8), P::Vertical(kSteel, Lighter(kSteel, 0.25f), 2, h - 2),
           kOutline, kSteelLine);
    // The second stud is measured from the right edge, so the pair stays symmetrical if the
    // picture's width changes.
    for (float x : {16.0f, w - 16}) p.Fill(P::Circle({x, h / 2}, 3.5f), Color::FromHex(0xA9C1D8));
    // The pivot lies at the middle of the foot, as for the coil and the growing body, so scaling
    // the sprite leaves its foot in place.
    return p.Register("items/spring-base", {0.5f, 0});
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::SpringCoil() {
  return P::Once("items/spring-coil", [] {
    P p({1.4f, 0.8f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // Corner points of the zigzag from bottom to top. It starts and ends at the middle of the
    // width and swings to 14 pixels from either side; the last height follows h, the others are
    // fixed, so a lower picture needs new numbers.
    const Vec2 turns[] = {{w / 2, 5}, {w - 14, 13}, {14, 23}, {w - 14, 33}, {14, 42}, {w / 2, h - 5}};
    // Six points give five strokes, and the i + 1 test stops before reading past the last point.
    // Strokes 0, 2 and 4 run to the right in the light metal, 1 and 3 run back to the left in the
    // darker one.
    for (std::size_t i = 0; i + 1 < std::size(turns); ++i) {
      // The strokes going back lie behind and a little darker.
      const Color metal = i % 2 == 0 ? kCoil : Darker(kCoil, 0.15f);
      p.Fill(P::Capsule(turns[i], turns[i + 1], 5), metal, 2.5f, kCoilLine);
    }
    return p.Register("items/spring-coil", {0.5f, 0});
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::SpringPad() {
  return P::Once("items/spring-pad", [] {
    P p({1.9f, 0.42f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Fill(P::Box({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, h / 2 - 2),
           P::Vertical(kCoral, Lighter(kCoral, 0.3f), 2, h - 2), kOutline, kCoralLine);
    p.Fill(P::Capsule({18, h * 0.68f}, {w - 18, h * 0.68f}, 2.2f), kShine.WithAlpha(0.65f));
    return p.Register("items/spring-pad");
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::SpringTarget() {
  return P::Once("items/spring-target", [] {
    P p({1.5f, 1.5f});
    const Vec2 c(p.width() / 2.0f, p.height() / 2.0f);
    // Distance to a circle line of radius r, thickened by half on both sides. For ring(30, 5) a
    // point 33 pixels from the centre gives 3 - 5 = -2, so it is inside, and the ring spans 25 to
    // 35. The values are captured by copy because the returned shape is used after ring has ended.
    auto ring = [c](float r, float half) { return [=](Vec2 at) { return std::abs(glm::length(at - c) - r) - half; }; };
    p.Fill(ring(30, 5), kCoral, 2.5f, kCoralLine);
    p.Fill(ring(19, 3.5f), Color::FromHex(0xFFF4EC), 2, kCoralLine);
    p.Fill(P::Circle(c, 8), kCoral, 2.5f, kCoralLine);
    for (Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
      p.Fill(P::Capsule(c + dir * 38.0f, c + dir * 44.0f, 3), kCoral, 2, kCoralLine);
    }
    return p.Register("items/spring-target");
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::GlassFrame() {
  return P::Once("items/glass-frame", [] {
    P p({2.1f, 1.0f});
    PaintGlassRim(p, GlassRim(p));
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // The studs sit 8 pixels in from both edges at each corner, which puts them on the rim's
    // 9-pixel band; move them along if GlassRim changes.
    for (Vec2 at : {Vec2(8, 8), Vec2(w - 8, 8), Vec2(8, h - 8), Vec2(w - 8, h - 8)}) {
      p.Fill(P::Circle(at, 2.6f), Color::FromHex(0xE4F5FD));
    }
    // A border of 20 on every side takes in the rounded corners, which end 15.5 pixels in. The
    // broken frame uses the same size and border, so the two can be exchanged without a shift.
    return p.Register("items/glass-frame", engine::Vec2(0.5f), engine::Vec4(20));
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::GlassFrameBroken() {
  return P::Once("items/glass-frame-broken", [] {
    P p({2.1f, 1.0f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // What is left of the rim: two jagged ends.
    const P::Shape left = P::Polygon({{0, 0}, {30, 0}, {38, 13}, {27, 25}, {40, 38}, {29, 51}, {35, h}, {0, h}});
    const P::Shape right =
        P::Polygon({{w, 0}, {w - 29, 0}, {w - 37, 12}, {w - 25, 24}, {w - 40, 37}, {w - 30, 50}, {w - 36, h}, {w, h}});
    // Cutting the whole rim with the two ends keeps its outer line exactly where the unbroken
    // frame has it. The polygons reach out to the picture's edges, so only their jagged inner
    // sides cut anything away.
    PaintGlassRim(p, P::Intersect(GlassRim(p), P::Union(left, right)));
    const Color shard = Color::FromHex(0xB8EEFF, 0.8f);
    p.Fill(P::Polygon({{9, h - 9}, {30, h - 12}, {14, h - 27}}), shard, 1.5f, kGlassLine);
    p.Fill(P::Polygon({{w - 9, 9}, {w - 31, 13}, {w - 15, 27}}), shard, 1.5f, kGlassLine);
    return p.Register("items/glass-frame-broken", engine::Vec2(0.5f), engine::Vec4(20));
  });
}

std::shared_ptr<engine::Sprite> SpringSprites::GlassPane() {
  return P::Once("items/glass-pane", [] {
    P p({2.0f, 0.9f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // The pane is 0.1 smaller than the frame in width and height, so when both are centred it ends
    // 0.05 inside the frame's picture on each side. Both colours are partly transparent, which
    // lets the background show through.
    p.Fill(P::Box({w / 2, h / 2}, {w / 2 - 1, h / 2 - 1}, 9),
           P::Vertical(Color::FromHex(0x8FDCF7, 0.5f), Color::FromHex(0xD4F5FF, 0.66f), 0, h));
    p.Fill(P::Capsule({w * 0.22f, 11}, {w * 0.36f, h - 11}, 4), kShine.WithAlpha(0.72f));
    p.Fill(P::Capsule({w * 0.42f, 11}, {w * 0.49f, h * 0.5f}, 2.4f), kShine.WithAlpha(0.6f));
    p.Fill(P::Capsule({w * 0.7f, h - 12}, {w - 14, h - 12}, 2), kShine.WithAlpha(0.5f));
    return p.Register("items/glass-pane");
  });
}

}  // namespace game
