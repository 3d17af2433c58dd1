/*
 * Composes the mascot from tinted circle sprites and the logo from that mascot plus stacked copies
 * of one word. Later siblings draw over earlier ones, so the order of creation is the order of the
 * layers. The blob's measures are written for a width of 100 and scaled, while the logo's are
 * fixed.
 */
#include "game/screens/game_logo.h"

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

Image* Shape(RectTransform& parent, const char* name, const char* sprite, Vec2 position, Vec2 size, Color color) {
  RectTransform* rect = RectTransform::Create(name, &parent);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  auto* image = rect->gameObject().AddComponent<Image>();
  image->SetSprite(engine::Sprites::Get(sprite));
  image->SetColor(color);
  // The pictures are decoration, so pointer hits pass through to whatever lies behind.
  image->raycastTarget = false;
  return image;
}

Color Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
// The white end takes the colour's own alpha, so the blend lightens the colour and leaves its
// opacity alone.
Color Lighter(Color c, float k) { return Color::Lerp(c, Color(1, 1, 1, c.a), k); }

}  // namespace

RectTransform* GameLogo::BuildBlob(RectTransform& parent, float size, Color color) {
  RectTransform* root = RectTransform::Create("Blob", &parent);
  root->SetSizeDelta(Vec2(size, size));
  const float s = size / 100.0f;
  // Soft shadow, outline, body, gloss, then the face.
  Shape(*root, "Shadow", "shapes/circle", Vec2(0, -46 * s), Vec2(80 * s, 16 * s), Color(0.1f, 0.1f, 0.2f, 0.25f));
  Shape(*root, "Outline", "shapes/circle", Vec2(0, -2 * s), Vec2(100 * s, 88 * s), Darker(color, 0.6f));
  // Sharing the outline's centre but 6 units smaller each way, the body leaves a rim of 3 units
  // times s, which is 9 at size 300.
  Shape(*root, "Body", "shapes/circle", Vec2(0, -2 * s), Vec2(94 * s, 82 * s), color);
  Shape(*root, "Belly", "shapes/circle", Vec2(0, -14 * s), Vec2(70 * s, 44 * s), Lighter(color, 0.18f));
  Shape(*root, "Gloss", "shapes/circle", Vec2(-20 * s, 22 * s), Vec2(30 * s, 16 * s), Color(1, 1, 1, 0.7f));
  Shape(*root, "Mouth", "shapes/circle", Vec2(2 * s, -12 * s), Vec2(14 * s, 8 * s), Color(0.16f, 0.14f, 0.22f));
  Shape(*root, "Tongue", "shapes/circle", Vec2(2 * s, -14 * s), Vec2(8 * s, 4 * s), Color(0.95f, 0.45f, 0.5f));
  for (float side : {-1.0f, 1.0f}) {
    Shape(*root, "Eye", "shapes/circle", Vec2(side * 16 * s, 6 * s), Vec2(20 * s, 24 * s), Color(0.98f, 0.98f, 0.97f));
    // The shift of 3 is not mirrored by side, so both pupils look right: at size 300 the eyes sit
    // at -48 and 48, the pupils at -39 and 57.
    Shape(*root, "Pupil", "shapes/circle", Vec2(side * 16 * s + 3 * s, 4 * s), Vec2(10 * s, 13 * s),
          Color(0.16f, 0.14f, 0.22f));
    Shape(*root, "Glint", "shapes/circle", Vec2(side * 16 * s + 5 * s, 8 * s), Vec2(4 * s, 4 * s), Color(1, 1, 1));
  }
  return root;
}

RectTransform* GameLogo::BuildLogo(RectTransform& parent) {
  RectTransform* root = RectTransform::Create("Logo", &parent);
  root->SetSizeDelta(Vec2(1100, 360));
  RectTransform* blob = BuildBlob(*root, 300, kBlobGreen);
  blob->SetAnchoredPosition(Vec2(-360, 0));
  // The name with a dark outline, drawn as the same text offset around it.
  const Color ink = Palette::text;
  const Color cream = Palette::panel;
  const Vec2 offsets[] = {{-6, 0}, {6, 0}, {0, -6}, {0, 6}, {-4, -4}, {4, 4}, {-4, 4}, {4, -4}, {0, -12}};
  // Runs one step past the nine offsets: steps 0 to 7 are the ink outline, 8 the faint copy 12
  // lower, and 9 the cream face, created last so that it lies on top. The face never reads the
  // array.
  for (std::size_t i = 0; i <= std::size(offsets); ++i) {
    const bool face = i == std::size(offsets);
    RectTransform* rect = RectTransform::Create(face ? "Title" : "TitleOutline", root);
    rect->SetSizeDelta(Vec2(700, 300));
    rect->SetAnchoredPosition(Vec2(180, 0) + (face ? Vec2(0) : offsets[i]));
    auto* text = rect->gameObject().AddComponent<engine::ui::Text>();
    text->SetText("VREL");
    text->fontSize = 230;
    text->bold = true;
    text->wrap = false;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    text->SetColor(face ? cream : (i + 1 == std::size(offsets) ? Color(0.1f, 0.1f, 0.2f, 0.3f) : ink));
  }
  return root;
}

}  // namespace game
