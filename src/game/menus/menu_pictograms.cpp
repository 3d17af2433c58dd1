/*
 * Draws white icons and soft round spots on first use and finds them by name afterwards. Each icon
 * function puts together a Shape, which gives the signed distance to an outline on a 100 by 100
 * square with y pointing up. Get picks the function from a table by the icon's number, and Paint
 * hands the shape to a Painter, which turns distances into alpha and registers the sprite. The
 * colour is white throughout, so the alpha alone carries the picture.
 */
#include "game/menus/menu_pictograms.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/sprites.h"
#include "game/menus/menu_shapes.h"

namespace game {
namespace {

using namespace menu_shapes;
using engine::Color;
using engine::Vec2;

constexpr int kIconPixels = 192;
constexpr float kPi = 3.14159265f;
constexpr Color kWhite(1, 1, 1, 1);

// White with the shape's coverage as alpha; `falloff` > 0 fades the inside
// out over that many units instead of a hard edge.
std::shared_ptr<engine::Sprite> Paint(const std::string& name, int size, const Shape& shape, float falloff = 0) {
  // The name alone decides: an existing sprite comes back whatever size, shape or falloff is
  // passed, so two different pictures must not share a name.
  if (auto existing = engine::Sprites::Find(name)) return existing;
  Painter painter(size);
  if (falloff > 0) {
    painter.Fade(shape, kWhite, falloff);
  } else {
    painter.Fill(shape, kWhite);
  }
  return painter.Register(name);
}

// Rounding grows a polygon outwards: the left edge at 32 is drawn at 32 - 5 = 27.
Shape Play() { return Polygon({{32, 20}, {32, 80}, {82, 50}}, 5); }

// Neck and body melt into one outline with soft shoulders, while the rim is joined hard. The
// bubbles are holes, so whatever lies behind the image shows through them.
Shape Lab() {
  Shape neck = Box({50, 72}, {10, 14}, 2);
  Shape rim = Box({50, 86}, {16, 4}, 4);
  Shape body = Polygon({{40, 62}, {60, 62}, {80, 20}, {20, 20}}, 6);
  // Bubbles rising in the liquid.
  Shape bubbles = Union({Circle({43, 30}, 5.5f), Circle({58, 40}, 4)});
  return Subtract(Union({Melt(neck, body, 6), rim}), bubbles);
}

Shape Online() {
  const Vec2 c(50, 50);
  Shape meridian = Intersect(Grow([c](Vec2 p) { return std::abs(Ellipse(c, {15.3f, 34})(p)); }, -4.5f),
                             Circle(c, 36));
  return Union({Ring(c, 34, 10), meridian, Box(c, {34, 3.5f}, 2), Box(c, {3.5f, 34}, 2)});
}

Shape Make() {
  return Union({Box({31, 30}, {15, 15}, 5), Box({69, 30}, {15, 15}, 5),
                Rotated(Box({50, 68}, {15, 15}, 5), {50, 68}, 0.25f)});
}

Shape Editor() {
  Shape body = Box({50, 56}, {11, 26}, 3);
  Shape cap = Box({50, 86}, {11, 5}, 3);
  Shape band = Box({50, 77}, {20, 1.8f}, 0);
  Shape tip = Polygon({{39, 29}, {61, 29}, {50, 8}}, 1);
  // Everything is built upright with the tip at the bottom, and the band is cut first so that it
  // turns along. The negative angle turns the shape counterclockwise, which brings the tip to the
  // lower right.
  return Rotated(Subtract(Union({body, cap, tip}), band), {50, 50}, -kPi / 4);
}

Shape ShopBag() {
  Shape bag = Polygon({{20, 58}, {80, 58}, {76, 14}, {24, 14}}, 4);
  // Only the ring's upper part is kept. It starts at 60, under the bag's rounded top at 58 + 4 =
  // 62, so the two join without a gap.
  Shape handle = Intersect(Ring({50, 62}, 15, 9), Above(60));
  Shape holes = Union({Circle({35, 50}, 3.5f), Circle({65, 50}, 3.5f)});
  return Subtract(Union({bag, handle}), holes);
}

Shape Gear() {
  const Vec2 c(50, 50);
  std::vector<Shape> parts = {Circle(c, 27)};
  // Eight teeth, 45 degrees apart. A tooth starts at 80 - 9 = 71, inside the disc that reaches 50
  // + 27 = 77, so it is joined at its root.
  for (int i = 0; i < 8; ++i) parts.push_back(Rotated(Box({50, 80}, {7, 9}, 3), c, static_cast<float>(i) * kPi / 4));
  return Subtract(Union(std::move(parts)), Circle(c, 11));
}

Shape Lock() { return Subtract(Union({LockShackle(), LockBody()}), LockHole()); }

Shape Energy() { return Polygon({{60, 92}, {22, 44}, {47, 44}, {38, 8}, {80, 58}, {54, 58}}, 2.5f); }

Shape Heart() { return HeartSymbol({50, 48}, 32); }

Shape Video() { return Subtract(VideoScreen(), VideoPlay()); }

Shape Plus() { return Union({Capsule({50, 22}, {50, 78}, 18), Capsule({22, 50}, {78, 50}, 18)}); }

Shape Gift() {
  // In a single colour the parts would run together, so two slits part them: an upright one 6
  // wide, and a level one from 52 to 55, where lid and body overlap.
  Shape gaps = Union({Box({50, 45}, {3, 40}, 0), Box({50, 53.5f}, {40, 1.5f}, 0)});
  return Subtract(Union({GiftBody(), GiftLid(), GiftBow()}), gaps);
}

Shape Check() { return Union({Capsule({22, 52}, {42, 30}, 17), Capsule({42, 30}, {80, 72}, 17)}); }

Shape Home() {
  Shape roof = Polygon({{14, 52}, {50, 86}, {86, 52}}, 4);
  Shape walls = Box({50, 34}, {26, 20}, 4);
  return Subtract(Union({roof, walls}), Box({50, 24}, {7, 12}, 3));
}

Shape Dna() { return Union({DnaRungs(), DnaBack(), DnaFront()}); }

struct IconEntry {
  const char* name;
  Shape (*shape)();
};

// Get uses the icon's number as the index, so the rows must stand in the enum's order. The text
// becomes part of the sprite's registered name.
constexpr IconEntry kIcons[] = {
    {"play", Play},       {"back", BackSymbol},     {"lab", Lab},        {"online", Online}, {"make", Make},
    {"editor", Editor},   {"cloud", CloudSymbol},   {"shop", ShopBag},   {"gear", Gear},     {"lock", Lock},
    {"energy", Energy},   {"heart", Heart},         {"video", Video},    {"close", CloseSymbol}, {"plus", Plus},
    {"blob", DropShape},  {"gift", Gift},           {"check", Check},    {"home", Home},     {"restart", ResetSymbol},
    {"dna", Dna},
};

static_assert(std::size(kIcons) == static_cast<std::size_t>(MenuIcon::Dna) + 1, "one entry per icon");

}  // namespace

// The index is not checked, so `icon` must have a row in the table. The shape is put together on
// each call, but pixels are painted only when the name is new.
std::shared_ptr<engine::Sprite> MenuPictograms::Get(MenuIcon icon) {
  const IconEntry& entry = kIcons[static_cast<int>(icon)];
  return Paint(std::string("menus/icon-") + entry.name, kIconPixels, entry.shape());
}

std::shared_ptr<engine::Sprite> MenuPictograms::Drop() { return Paint("menus/drop", 256, DropShape()); }

// The falloff equals the radius, so alpha rises all the way to the centre: halfway out the
// distance is -25 and the alpha 0.5.
std::shared_ptr<engine::Sprite> MenuPictograms::SoftShadow() {
  return Paint("menus/soft-shadow", 128, Circle({50, 50}, 50), 50);
}

// A falloff of 35 on a radius of 50 leaves a fully white core of radius 15.
std::shared_ptr<engine::Sprite> MenuPictograms::Glow() { return Paint("menus/glow", 128, Circle({50, 50}, 50), 35); }

}  // namespace game
