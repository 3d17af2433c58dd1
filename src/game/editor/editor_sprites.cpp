/*
 * Paints the editor's sprites from shapes, which are functions from a point to a distance, smaller
 * meaning further inside. Small helpers combine ItemPainter's primitives into drawings on a
 * 96-unit square whose y grows upwards. IconShape picks the drawing and IconName the name for an
 * icon, and IconSprite scales the drawing to the painted size; PaintOutline does the two
 * stretchable frames directly in pixels. Both paint inside ItemPainter::Once under the sprite's
 * name, so two pictures must not share a name.
 */
#include "game/editor/editor_sprites.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/palette.h"
#include "game/items/item_painter.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using Shape = ItemPainter::Shape;
using P = ItemPainter;

// Icons are drawn on a 96-pixel square and painted at 72 pixels, the size
// the screen shows them at 1920x1080, in white so that each control tints them.
constexpr float kIconPixels = 96;
// ItemPainter takes its canvas size in units, hence the division by its pixels per unit.
constexpr float kIconUnits = 72 / ItemPainter::kPixelsPerUnit;
const Color kWhite(1, 1, 1, 1);

// The union of a list of shapes: the smallest distance wins. The large starting value makes an
// empty list lie outside everywhere. The closure owns the parts, so the shape may outlive the
// caller's list.
Shape Any(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](Vec2 p) {
    float d = 1e9f;
    for (const Shape& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

// Reflects the point asked about, not the drawing: x = 10 reads the shape at 86. It holds only for
// drawings on the 96-unit square.
Shape Mirrored(Shape shape) {
  return [shape = std::move(shape)](Vec2 p) { return shape(Vec2(kIconPixels - p.x, p.y)); };
}

// A rectangle turned by `degrees` about its centre.
Shape Turned(Vec2 centre, Vec2 half, float degrees) {
  const float a = degrees * 3.14159265f / 180;
  // The rectangle's own axes: u along its width, v a quarter turn further. The corners are then
  // listed in order around the edge, as a polygon needs; positive degrees turn counter-clockwise.
  const Vec2 u(std::cos(a), std::sin(a));
  const Vec2 v(-u.y, u.x);
  return P::Polygon({centre - u * half.x - v * half.y, centre + u * half.x - v * half.y, centre + u * half.x + v * half.y,
                     centre - u * half.x + v * half.y});
}

Shape Ring(Vec2 centre, float outer, float inner) { return P::Subtract(P::Circle(centre, outer), P::Circle(centre, inner)); }

// A border lying wholly inside the box. The inner radius shrinks with the inner box so the band
// keeps its width round the corners: radius 8 and thickness 7 leave 1. The clamp covers a border
// thicker than its radius.
Shape Outline(Vec2 centre, Vec2 half, float radius, float thickness) {
  return P::Subtract(P::Box(centre, half, radius),
                     P::Box(centre, half - Vec2(thickness), std::max(0.0f, radius - thickness)));
}

Shape UndoArrow() {
  // The box covers y from 40 to 88 and so keeps the ring's upper half. Its left foot spans x from
  // 21 to 33, and the arrowhead hangs below it with the tip at 27.5.
  const Shape arc = P::Intersect(Ring({52, 40}, 31, 19), P::Box({52, 64}, {44, 24}, 0));
  return P::Union(arc, P::Polygon({{10, 42}, {45, 42}, {27.5f, 18}}));
}

Shape DashedFrame() {
  std::vector<Shape> dashes;
  // Dashes sit at 14, 31, 48, 65 and 82, each 12 long with gaps of 5. The first and last of each
  // side cross at the corners and close them; the half added to the limit keeps the last one
  // despite rounding.
  constexpr float lo = 14, hi = 82, dash = 6, step = 17;
  for (float t = lo; t <= hi + 0.5f; t += step) {
    dashes.push_back(P::Box({t, lo}, {dash, 3.5f}, 2));
    dashes.push_back(P::Box({t, hi}, {dash, 3.5f}, 2));
    dashes.push_back(P::Box({lo, t}, {3.5f, dash}, 2));
    dashes.push_back(P::Box({hi, t}, {3.5f, dash}, 2));
  }
  return Any(std::move(dashes));
}

Shape Flag() {
  Shape cloth = P::Box({54, 70}, {28, 16}, 3);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 2; ++j) {
      // The cloth is four by two cells of 14 by 16, and those with an odd i + j are cut out, such
      // as the one centred on (47, 62). That leaves a chequered flag.
      if ((i + j) % 2 == 0) continue;
      cloth = P::Subtract(cloth, P::Box({33 + 14.0f * i, 62 + 16.0f * j}, {7, 8}, 0));
    }
  }
  return P::Union(P::Capsule({24, 10}, {24, 86}, 4.5f), cloth);
}

Shape IconShape(EditorSprites::Icon icon) {
  using I = EditorSprites::Icon;
  // An icon is a single silhouette in one colour, so overlapping parts merge and a detail inside a
  // part shows only where it is subtracted.
  switch (icon) {
    case I::Paint:
      return Any({P::Capsule({74, 84}, {52, 56}, 7), P::Capsule({51, 55}, {43, 45}, 10),
                  P::Polygon({{32, 52}, {48, 38}, {30, 18}, {10, 8}, {18, 30}})});
    case I::Fill:
      return Any({P::Polygon({{16, 62}, {64, 62}, {57, 16}, {23, 16}}), P::Capsule({14, 64}, {66, 64}, 5),
                  P::Intersect(Ring({40, 64}, 24, 18), P::Box({40, 82}, {30, 18}, 0)), P::Circle({80, 28}, 10),
                  P::Polygon({{80, 52}, {71, 32}, {89, 32}})});
    case I::Erase:
      // The slit is turned by the same 40 degrees as the bar and is longer than the bar is thick,
      // 17 against 15, so it cuts right through.
      return Any({P::Subtract(Turned({50, 50}, {32, 15}, 40), Turned({36, 38}, {2.5f, 17}, 40)),
                  P::Capsule({12, 12}, {84, 12}, 3.5f)});
    case I::Move:
      return Any({P::Capsule({48, 16}, {48, 80}, 5), P::Capsule({16, 48}, {80, 48}, 5),
                  P::Polygon({{48, 92}, {33, 72}, {63, 72}}), P::Polygon({{48, 4}, {33, 24}, {63, 24}}),
                  P::Polygon({{4, 48}, {24, 33}, {24, 63}}), P::Polygon({{92, 48}, {72, 33}, {72, 63}})});
    case I::Select: return DashedFrame();
    case I::Finish: return Flag();
    case I::Undo: return UndoArrow();
    case I::Redo: return Mirrored(UndoArrow());
    case I::Save:
      return P::Subtract(P::Subtract(P::Box({48, 48}, {34, 34}, 8), P::Box({48, 28}, {20, 14}, 3)),
                         P::Box({46, 72}, {14, 9}, 2));
    case I::Play: return P::Polygon({{30, 14}, {30, 82}, {82, 48}});
    case I::Back: return P::Union(P::Capsule({34, 48}, {82, 48}, 8), P::Polygon({{8, 48}, {40, 78}, {40, 18}}));
    case I::Camera:
      // The hole of radius 15 is cut before the disc of radius 8 goes in; the other order would
      // cut the disc away too.
      return Any({P::Union(P::Subtract(P::Box({48, 42}, {38, 26}, 8), P::Circle({48, 42}, 15)), P::Circle({48, 42}, 8)),
                  P::Box({48, 70}, {14, 8}, 4)});
    case I::Cut:
      return Any({Ring({26, 24}, 14, 7), Ring({70, 24}, 14, 7), P::Capsule({34, 34}, {72, 86}, 5),
                  P::Capsule({62, 34}, {24, 86}, 5)});
    case I::Copy:
      // The box taken from the rear card is 4 larger on each side than the front card, which keeps
      // a gap between the two.
      return P::Union(P::Subtract(Outline({38, 56}, {24, 28}, 7, 7), P::Box({58, 40}, {28, 32}, 9)),
                      Outline({58, 40}, {24, 28}, 7, 7));
    case I::Paste:
      return Any({Outline({48, 42}, {32, 38}, 8, 7), P::Box({48, 80}, {15, 9}, 4), P::Capsule({34, 46}, {62, 46}, 3.5f),
                  P::Capsule({34, 30}, {56, 30}, 3.5f)});
    case I::Delete:
      return Any({P::Subtract(P::Polygon({{22, 64}, {74, 64}, {67, 10}, {29, 10}}),
                              P::Union(P::Capsule({40, 54}, {40, 22}, 3.5f), P::Capsule({56, 54}, {56, 22}, 3.5f))),
                  P::Capsule({16, 73}, {80, 73}, 5), P::Box({48, 82}, {11, 6}, 3)});
    case I::Music:
      return Any({P::Circle({30, 22}, 14), P::Circle({70, 30}, 14), P::Capsule({41, 24}, {41, 80}, 5),
                  P::Capsule({81, 32}, {81, 88}, 5), Turned({61, 82}, {21, 7}, 11)});
    case I::Colour:
      // A painter's palette with three paint spots.
      return P::Subtract(P::Subtract(P::Circle({48, 48}, 40), P::Circle({66, 30}, 10)),
                         Any({P::Circle({30, 60}, 7), P::Circle({50, 72}, 7), P::Circle({70, 60}, 7)}));
    case I::Patterns:
      return Any({P::Box({28, 68}, {17, 17}, 5), P::Box({68, 68}, {17, 17}, 5), P::Box({28, 28}, {17, 17}, 5),
                  Outline({68, 28}, {17, 17}, 5, 5)});
    case I::Lock:
      // The shackle is clipped at y = 58, exactly the top edge of the body.
      return P::Union(P::Subtract(P::Box({48, 34}, {30, 24}, 6), P::Capsule({48, 40}, {48, 28}, 5)),
                      P::Intersect(Ring({48, 62}, 22, 13), P::Box({48, 76}, {26, 18}, 0)));
    case I::Video:
      return P::Subtract(P::Box({48, 48}, {40, 30}, 9), P::Polygon({{38, 32}, {38, 64}, {64, 48}}));
    case I::Close: return P::Union(Turned({48, 48}, {36, 7}, 45), Turned({48, 48}, {36, 7}, -45));
    case I::Search:
      return P::Union(Ring({40, 56}, 28, 18), P::Capsule({60, 36}, {84, 12}, 7));
  }
  // Reached only by a value outside the enum.
  return P::Circle({48, 48}, 30);
}

const char* IconName(EditorSprites::Icon icon) {
  using I = EditorSprites::Icon;
  switch (icon) {
    case I::Paint: return "editor/icon/paint";
    case I::Fill: return "editor/icon/fill";
    case I::Erase: return "editor/icon/erase";
    case I::Move: return "editor/icon/move";
    case I::Select: return "editor/icon/select";
    case I::Finish: return "editor/icon/finish";
    case I::Undo: return "editor/icon/undo";
    case I::Redo: return "editor/icon/redo";
    case I::Save: return "editor/icon/save";
    case I::Play: return "editor/icon/play";
    case I::Back: return "editor/icon/back";
    case I::Camera: return "editor/icon/camera";
    case I::Cut: return "editor/icon/cut";
    case I::Copy: return "editor/icon/copy";
    case I::Paste: return "editor/icon/paste";
    case I::Delete: return "editor/icon/delete";
    case I::Music: return "editor/icon/music";
    case I::Colour: return "editor/icon/colour";
    case I::Patterns: return "editor/icon/patterns";
    case I::Lock: return "editor/icon/lock";
    case I::Video: return "editor/icon/video";
    case I::Close: return "editor/icon/close";
    case I::Search: return "editor/icon/search";
  }
  return "editor/icon/none";
}

// A rounded outline, light inside a dark rim so that it reads on sky and on
// ground alike; `wash` fills its inside thinly.
std::shared_ptr<engine::Sprite> PaintOutline(const std::string& name, Color wash) {
  return ItemPainter::Once(name, [&] {
    ItemPainter p({1.25f, 1.25f});
    const Vec2 c(static_cast<float>(p.width()) / 2, static_cast<float>(p.height()) / 2);
    const Vec2 half = c - Vec2(2);
    constexpr float radius = 18;
    // The wash ends 6 pixels in, beneath the bands painted next, so its own edge never shows.
    if (wash.a > 0) p.Fill(P::Box(c, half - Vec2(6), radius - 6), wash);
    p.Fill(Outline(c, half, radius, 13), Palette::text.WithAlpha(0.75f));
    // The light band covers 2.5 to 10.5 pixels of the dark one's 0 to 13, leaving 2.5 dark on both
    // sides; it must be painted second.
    p.Fill(Outline(c, half - Vec2(2.5f), radius - 2.5f, 8), EditorSprites::kSelection);
    // The slicing border of 30 holds the 2-pixel margin and the corner radius of 18, so corners
    // keep their shape when stretched.
    return p.Register(name, Vec2(0.5f), engine::Vec4(30));
  });
}

}  // namespace

std::shared_ptr<engine::Sprite> EditorSprites::Frame() { return PaintOutline("editor/frame", Color(0, 0, 0, 0)); }

std::shared_ptr<engine::Sprite> EditorSprites::SelectionArea() {
  return PaintOutline("editor/selection", Color(1, 1, 0.85f, 0.3f));
}

std::shared_ptr<engine::Sprite> EditorSprites::IconSprite(Icon icon) {
  const std::string name = IconName(icon);
  return ItemPainter::Once(name, [&] {
    ItemPainter p({kIconUnits, kIconUnits});
    const float toDrawing = kIconPixels / static_cast<float>(p.width());
    // Points are scaled up to the drawing and distances back down to pixels; at 72 pixels, pixel
    // 36 reads the drawing at 48.
    p.Fill([shape = IconShape(icon), toDrawing](Vec2 q) { return shape(q * toDrawing) / toDrawing; }, kWhite);
    return p.Register(name);
  });
}

}  // namespace game
