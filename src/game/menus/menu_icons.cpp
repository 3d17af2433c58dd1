/*
 * Paints the menu icons from geometric shapes and registers each finished picture as a sprite
 * under a name. Get and Drop first look that name up and paint just when nothing is found, so the
 * name is the cache key. For the fixed icons, NameOf supplies the key and PaintIcon picks the
 * painting function; the two switches must cover the same icons. Coordinates are centred near (50,
 * 50) with y pointing up, independent of the pixel count. The painters work from back to front:
 * shadow, outlined parts, then highlights, so the order of calls decides what covers what.
 */
#include "game/menus/menu_icons.h"

#include <string>

#include "engine/render/sprites.h"
#include "game/foundation/palette.h"
#include "game/menus/menu_shapes.h"

namespace game {
namespace {

using namespace menu_shapes;
using engine::Color;
using engine::Vec2;

// Icons are drawn at this many pixels, a little above the largest size they
// are shown at on a 1080p screen.
constexpr int kPixels = 160;

// A round piece of money with an embossed mark in the middle.
void PaintMedal(Painter& p, Color face, Color inner, const Shape& mark, Color markColor) {
  // The disc has radius 41. Circles of 29 and 26.5 follow inside it, the smaller over the larger,
  // which leaves a darker ring 2.5 units wide around the inner face.
  Shape disc = Circle(Vec2(50, 52), 41);
  p.Shadow(disc);
  p.Outlined(disc, face);
  p.Fill(Circle(Vec2(50, 52), 29), Color::Lerp(face, Palette::text, 0.16f));
  p.Fill(Circle(Vec2(50, 52), 26.5f), inner);
  // The mark is painted twice: this darker copy sits 1.5 units lower and peeks out under the
  // bright one, which makes the mark look raised.
  p.Fill(Moved(mark, Vec2(0, -1.5f)), Color::Lerp(face, Palette::text, 0.3f));
  p.Fill(mark, markColor);
  // A negative Grow shrinks the disc by 4 units, which keeps the highlight off the outline.
  p.Gloss(Grow(disc, -4), Vec2(50, 76), Vec2(30, 17));
}

void PaintCoin(Painter& p) {
  PaintMedal(p, Color::FromHex(0xFFC93C), Color::FromHex(0xFFD45E), StarSymbol(Vec2(50, 51), 19),
             Color::FromHex(0xFFE79A));
}

void PaintToken(Painter& p) {
  PaintMedal(p, Color::FromHex(0xA77BF5), Color::FromHex(0x9666EE), HeartSymbol(Vec2(50, 52), 19),
             Color::FromHex(0xFFF1F6));
}

void PaintDna(Painter& p) {
  Shape ladder = DnaRungs(), back = DnaBack(), front = DnaFront();
  // One shadow for the joined shape; a shadow for each part would fall on the parts painted before
  // it.
  p.Shadow(Union({ladder, back, front}), 3.5f);
  // Rungs, back strand, front strand: each covers the one before where they cross, which gives the
  // helix its depth.
  p.Outlined(ladder, Color::FromHex(0xFFF0C8), 2.4f);
  p.Outlined(back, Color::FromHex(0xF46FA8), 2.6f);
  p.Outlined(front, Color::FromHex(0x45B3F5), 2.6f);
  p.Fill(Intersect(Grow(front, -3.6f), Below(90)), Color(1, 1, 1, 0.22f));
}

void PaintVideo(Painter& p) {
  Shape screen = VideoScreen();
  p.Shadow(screen);
  p.Outlined(screen, Color::FromHex(0x8C6CFB));
  p.Gloss(Grow(screen, -4), Vec2(50, 74), Vec2(36, 16), 0.28f);
  Shape play = VideoPlay();
  p.Fill(Moved(play, Vec2(0, -1.5f)), Color::FromHex(0x5A3FC0));
  p.Fill(play, Palette::lightText);
}

void PaintLock(Painter& p) {
  Shape shackle = LockShackle();
  Shape body = LockBody();
  p.Shadow(Union({shackle, body}));
  // The shackle comes before the body, so the body lies over it where they overlap.
  p.Outlined(shackle, Color::FromHex(0xC3C3D4));
  p.Outlined(body, Color::FromHex(0xFFC93C));
  p.Gloss(Grow(body, -4), Vec2(50, 54), Vec2(30, 12));
  p.Fill(LockHole(), Color::FromHex(0x8A5A10));
}

void PaintRecipe(Painter& p) {
  // The neck is 14 units wide from y 82 down to 60, then the sides spread to 54 units at the base,
  // y 22.
  Shape flask = Polygon({{43, 82}, {57, 82}, {57, 60}, {77, 22}, {23, 22}, {43, 60}}, 4);
  Shape rim = Box(Vec2(50, 85), Vec2(12, 4), 3);
  p.Shadow(Union({flask, rim}));
  p.Outlined(flask, Color::FromHex(0xE9F6FF), 3);
  Shape inside = Grow(flask, -3.4f);
  // The liquid is the shrunken flask cut off at y 44, so it follows the slanted walls and leaves a
  // rim of glass around it.
  p.Fill(Intersect(inside, Below(44)), Color::FromHex(0x5CCB4E));
  // The band between y 40 and 44 is repainted paler as the liquid's surface; it must follow the
  // liquid's fill.
  p.Fill(Intersect(inside, Intersect(Below(44), Above(40))), Color::FromHex(0x8FE07F));
  p.Fill(Circle(Vec2(42, 33), 3.4f), Color(1, 1, 1, 0.75f));
  p.Fill(Circle(Vec2(55, 38), 2.4f), Color(1, 1, 1, 0.75f));
  p.Fill(Intersect(inside, Box(Vec2(45, 60), Vec2(3, 14), 3)), Color(1, 1, 1, 0.55f));
  // Painted last, so that the rim covers the top edge of the neck.
  p.Outlined(rim, Color::FromHex(0xE9F6FF), 2.6f);
}

void PaintGift(Painter& p) {
  Shape body = GiftBody();
  Shape lid = GiftLid();
  Shape bow = GiftBow();
  p.Shadow(Union({body, lid, bow}));
  const Color red = Color::FromHex(0xF0485A), gold = Color::FromHex(0xFFC93C);
  p.Outlined(bow, gold);
  // Darker hollows in the bow's loops, mirrored about the middle: 39 and 61 both lie 11 units from
  // x 50.
  p.Fill(Grow(Union({Ellipse(Vec2(39, 77), Vec2(4, 3)), Ellipse(Vec2(61, 77), Vec2(4, 3))}), 0),
         Color::Lerp(gold, Palette::text, 0.3f));
  p.Outlined(body, red);
  p.Outlined(lid, Color::FromHex(0xFF6474));
  // Cutting the ribbon with the joined body and lid stops it at the edges of the gift; it is
  // painted after both so that it runs over their seam.
  p.Outlined(Intersect(Box(Vec2(50, 46), Vec2(8, 34), 1), Union({body, lid})), gold, 2.4f);
  p.Outlined(Circle(Vec2(50, 73), 6.5f), gold, 2.4f);
  p.Gloss(Grow(lid, -3), Vec2(50, 68), Vec2(34, 6), 0.3f);
}

void PaintStar(Painter& p) {
  Shape star = StarSymbol(Vec2(50, 50), 44);
  p.Shadow(star);
  p.Outlined(star, Color::FromHex(0xFFC93C), 3.6f);
  p.Gloss(Grow(star, -4), Vec2(50, 74), Vec2(30, 20), 0.38f);
}

// The settings' symbols: white, for a coloured badge.
void PaintSymbol(Painter& p, const Shape& symbol) {
  p.Shadow(symbol, 2.5f, 3, 0.2f);
  p.Fill(symbol, Palette::lightText);
}

Shape MusicSymbol() {
  // The second note is the first moved 34 to the right and 8 up; both stems are 48 long, and the
  // slanted beam joins their tops.
  return Union({Ellipse(Vec2(34, 28), Vec2(12, 9)), Ellipse(Vec2(68, 36), Vec2(12, 9)), Capsule({44, 30}, {44, 78}, 7),
                Capsule({78, 38}, {78, 86}, 7), Polygon({{41, 70}, {81, 79}, {81, 92}, {41, 83}}, 0.5f)});
}

Shape SoundSymbol() {
  // A triangle opening to the right from (50, 50). Intersected with the full rings below, it
  // leaves two arcs as sound waves.
  Shape wedge = Polygon({{50, 50}, {104, 100}, {104, 0}});
  return Union({Box(Vec2(27, 50), Vec2(9, 13), 3), Polygon({{32, 37}, {32, 63}, {52, 80}, {52, 20}}, 2),
                Intersect(Ring(Vec2(52, 50), 17, 7), wedge), Intersect(Ring(Vec2(52, 50), 31, 7), wedge)});
}

Shape LanguageSymbol() {
  Shape inside = Circle(Vec2(50, 50), 33);
  return Union({Ring(Vec2(50, 50), 33, 7),
                [](Vec2 q) { return std::abs(Ellipse(Vec2(50, 50), Vec2(14, 33))(q)) - 3.2f; },
                Intersect(Capsule({14, 50}, {86, 50}, 6), inside), Intersect(Capsule({20, 68}, {80, 68}, 5), inside),
                Intersect(Capsule({20, 32}, {80, 32}, 5), inside)});
}

Shape ShieldSymbol() {
  return Polygon({{50, 88}, {79, 78}, {77, 46}, {50, 14}, {23, 46}, {21, 78}}, 3);
}

const char* NameOf(MenuIcons::Icon icon) {
  using I = MenuIcons::Icon;
  // Without a default case, compilers can warn when an icon is missing. One that still falls
  // through gets the shared name below, and all such icons would then share a single picture.
  switch (icon) {
    case I::Coin: return "icons/coin";
    case I::Token: return "icons/token";
    case I::Dna: return "icons/dna";
    case I::Video: return "icons/video";
    case I::Lock: return "icons/lock";
    case I::Recipe: return "icons/recipe";
    case I::Gift: return "icons/gift";
    case I::Star: return "icons/star";
    case I::Music: return "icons/music";
    case I::Sound: return "icons/sound";
    case I::Language: return "icons/language";
    case I::Cloud: return "icons/cloud";
    case I::Reset: return "icons/reset";
    case I::Shield: return "icons/shield";
    case I::Close: return "icons/close";
    case I::Back: return "icons/back";
  }
  return "icons/unknown";
}

void PaintIcon(Painter& p, MenuIcons::Icon icon) {
  using I = MenuIcons::Icon;
  switch (icon) {
    case I::Coin: return PaintCoin(p);
    case I::Token: return PaintToken(p);
    case I::Dna: return PaintDna(p);
    case I::Video: return PaintVideo(p);
    case I::Lock: return PaintLock(p);
    case I::Recipe: return PaintRecipe(p);
    case I::Gift: return PaintGift(p);
    case I::Star: return PaintStar(p);
    case I::Music: return PaintSymbol(p, MusicSymbol());
    case I::Sound: return PaintSymbol(p, SoundSymbol());
    case I::Language: return PaintSymbol(p, LanguageSymbol());
    case I::Cloud: return PaintSymbol(p, CloudSymbol());
    case I::Reset: return PaintSymbol(p, ResetSymbol());
    case I::Shield: return PaintSymbol(p, ShieldSymbol());
    case I::Close: return PaintSymbol(p, CloseSymbol());
    case I::Back: return PaintSymbol(p, BackSymbol());
  }
}

}  // namespace

std::shared_ptr<engine::Sprite> MenuIcons::Get(Icon icon) {
  const char* name = NameOf(icon);
  if (auto made = engine::Sprites::Find(name)) return made;
  Painter painter(kPixels);
  PaintIcon(painter, icon);
  return painter.Register(name);
}

std::shared_ptr<engine::Sprite> MenuIcons::Drop(int liquid, Color color) {
  // The key holds the id but not the colour: after Drop(2, red), a call of Drop(2, blue) still
  // returns the red picture.
  const std::string name = "icons/drop-" + std::to_string(liquid);
  if (auto made = engine::Sprites::Find(name)) return made;
  Shape drop = DropShape();
  Painter p(kPixels);
  p.Shadow(drop);
  // The white liquid needs its rim from the ink colour to read on cream.
  p.Outlined(drop, color, 3.2f);
  p.Gloss(Grow(drop, -5), Vec2(40, 40), Vec2(9, 15), 0.45f);
  p.Fill(Circle(Vec2(58, 24), 4), Color(1, 1, 1, 0.35f));
  return p.Register(name);
}

}  // namespace game
