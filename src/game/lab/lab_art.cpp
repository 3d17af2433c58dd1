/*
 * Draws the lab's sprites from formulas and assembles its icons, buttons, labels and backdrop from
 * them. A shape function gives the signed distance of a point to an outline, Fill or Band turns
 * that into white pixels with a soft alpha edge, and MakeSprite picks the shape by name.
 * LabArt::Sprite runs this when the engine's sprite registry lacks the name, then registers the
 * result for later calls. The builders stack Layer images from back to front, sized relative to
 * the requested icon size. Text goes through Localize, whose localizer component reapplies bold
 * each time the label is enabled.
 */
#include "game/lab/lab_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/popup_frame.h"
#include "game/foundation/text_localizer.h"
#include "game/player/profile.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

constexpr float kPi = 3.14159265358979f;

// The same shades as the profile's table, for a lab drawn without a profile.
constexpr Color kLiquids[] = {Color::FromHex(0x5CCB4E), Color::FromHex(0x3FA4F0), Color::FromHex(0x2E2B3A),
                              Color::FromHex(0xF0485A), Color::FromHex(0xF6F4F8)};

using Distance = std::function<float(Vec2)>;

// Joins two distances with a rounded seam. Where they differ by `k` or more the smaller one is
// returned unchanged; where they are equal the result is `k / 4` lower, so with `k` 10 the joint
// swells by 2.5 pixels. `k` must not be zero.
float SmoothMin(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// Signed distance to a rounded box. `half` includes the rounding: the box is first shrunk by
// `radius` and the distance then reduced by it, so neither half extent should be smaller than
// `radius`.
float Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
  Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  // Scaled circle: close enough to a true distance near the edge for a
  // one-pixel soft edge.
  Vec2 q = (p - centre) / radii;
  // Scaling by the smaller radius understates distances along the longer axis: with radii 116 and
  // 98, one pixel outside on the x axis counts as about 0.84, which widens the soft edge slightly
  // there.
  return (glm::length(q) - 1) * std::min(radii.x, radii.y);
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  // Clamping `t` keeps the nearest point between the two ends, which gives the line round caps.
  // The small floor under the divisor covers `a` equal to `b`, where the result is the distance to
  // that point.
  float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// The size comes from the nearest edge and the sign from counting how many edges a ray toward
// larger x crosses: an odd count is inside. `j` starts at the last point, so the outline closes
// itself and the first point need not be repeated.
float Polygon(Vec2 p, const std::vector<Vec2>& points) {
  float d = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    d = std::min(d, Segment(p, points[j], points[i]));
    const Vec2 &a = points[i], &b = points[j];
    // The first test passes only for edges whose ends lie on different sides of the ray, so `b.y -
    // a.y` cannot be zero in the division after it.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -d : d;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Coverage of a signed distance (pixels, negative inside; y up): one pixel of
// soft edge, so curves stay smooth at any zoom of the screen.
engine::Image Rasterize(int width, int height, const std::function<Color(Vec2)>& shade) {
  engine::Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Image rows run downward while shapes use y up, so the row is flipped, and the sample is
      // taken at the pixel's centre. At height 128, row 0 is sampled at y 127.5 and row 127 at
      // 0.5.
      Color c = shade(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(height - y) - 0.5f));
      std::uint8_t* px = image.Pixel(x, y);
      px[0] = Byte(c.r);
      px[1] = Byte(c.g);
      px[2] = Byte(c.b);
      px[3] = Byte(c.a);
    }
  }
  return image;
}

// A pixel centre exactly on the edge gets 0.5; half a pixel inside is already opaque and half a
// pixel outside is clear.
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

engine::Image Fill(int width, int height, const Distance& distance) {
  return Rasterize(width, height, [&](Vec2 p) { return Color(1, 1, 1, Cover(distance(p))); });
}

// The band `thickness` pixels wide just inside the shape's edge.
engine::Image Band(int width, int height, const Distance& distance, float thickness) {
  return Rasterize(width, height, [&](Vec2 p) {
    float d = distance(p);
    // Recentres the distance on the middle of the band. With thickness 5.5 the result is negative
    // for `d` between -5.5 and 0, so the rim stays within the filled shape and can be laid over
    // it.
    return Color(1, 1, 1, Cover(std::abs(d + thickness / 2) - thickness / 2));
  });
}

// The wide blend of 64 melts the small upper ellipse into the body, so the point rises without a
// visible neck.
float BlobShape(Vec2 p) {
  float body = Ellipse(p, Vec2(128, 104), Vec2(116, 98));
  float tip = Ellipse(p, Vec2(128, 206), Vec2(30, 34));
  return SmoothMin(body, tip, 64);
}

// The body ends at y 288 and the neck starts at 270. This overlap lets the small blend of 10 round
// the shoulder without merging the two outlines into one curve.
float JarShape(Vec2 p) {
  float body = Box(p, Vec2(128, 148), Vec2(116, 140), 64);
  float neck = Box(p, Vec2(128, 292), Vec2(92, 22), 16);
  return SmoothMin(body, neck, 10);
}

float DropShape(Vec2 p) {
  float round = glm::length(p - Vec2(48, 44)) - 40;
  // The lower corners of the triangle lie about 39.4 pixels from the circle's centre, just inside
  // its radius of 40, so they do not stick out at the sides.
  float tip = Polygon(p, {{12, 60}, {48, 124}, {84, 60}});
  return SmoothMin(round, tip, 10);
}

// Works in units of 56 pixels around (64, 56), then scales the result back to pixels. Dividing the
// formula's value by its slope makes it grow by about one per pixel near the outline, which Cover
// needs for an even soft edge.
float HeartShape(Vec2 p) {
  Vec2 q((p.x - 64) / 56, (p.y - 56) / 56);
  q.x = std::abs(q.x);
  // The classic implicit heart, turned into a pixel distance by its gradient.
  auto f = [](Vec2 v) { return std::pow(v.x * v.x + v.y * v.y - 1, 3.0f) - v.x * v.x * v.y * v.y * v.y; };
  float value = f(q);
  const float e = 1e-3f;
  Vec2 g((f(q + Vec2(e, 0)) - f(q - Vec2(e, 0))) / (2 * e), (f(q + Vec2(0, e)) - f(q - Vec2(0, e))) / (2 * e));
  // The slope vanishes at the heart's centre. The floor avoids a division by zero there and leaves
  // a large negative value, which still counts as inside.
  return value / std::max(glm::length(g), 1e-3f) * 56;
}

float DashedRim(Vec2 p) {
  float d = Box(p, Vec2(128, 160), Vec2(116, 148), 56);
  // Keeps the 8 pixels just inside the box's edge.
  float band = std::abs(d + 4) - 4;
  // Dashes by the angle around the centre, about as long as the gaps.
  float angle = std::atan2(p.y - 160, p.x - 128);
  // The sine is positive 22 times around the circle, giving 22 dashes. The factor must stay whole
  // so that the pattern meets itself where the angle jumps from pi to -pi.
  float dash = std::sin(angle * 22) * 40;
  // The larger of two distances is the overlap of both shapes: a pixel is kept where it is in the
  // band and the sine is positive.
  return std::max(band, -dash);
}

// Two sine strands in opposite phase make one full turn between y 8 and 120, with rungs between
// them. This sprite carries its own colours, unlike the white ones that are tinted.
engine::Image DnaImage() {
  const Color strandA = Color::FromHex(0x3FA4F0), strandB = Color::FromHex(0xF0485A);
  const Color rung = Color::FromHex(0xE9E4F2);
  return Rasterize(96, 128, [&](Vec2 p) {
    float phase = (p.y - 8) / 112 * 2 * kPi;
    float a = 48 + std::sin(phase) * 30, b = 48 - std::sin(phase) * 30;
    float da = std::abs(p.x - a) - 7, db = std::abs(p.x - b) - 7;
    // The front strand changes where the cosine is zero. There the strands are 60 pixels apart and
    // only 14 wide, so the swap cannot be seen; at the crossing in the middle, y 64, `b` is in
    // front.
    bool aFront = std::cos(phase) > 0;
    // Positive outside y 8 to 120; taking the larger value below cuts both strands off flat at
    // these heights.
    float inY = std::max(8 - p.y, p.y - 120);
    da = std::max(da, inY);
    db = std::max(db, inY);
    float rungs = 1e9f;
    for (int i = 0; i < 6; ++i) {
      float y = 16 + i * 19.0f;
      float ph = (y - 8) / 112 * 2 * kPi;
      // The rung's ends use the same phase formula as the strands, so they land on the strand
      // centres at that height. Changing the wave in one place requires the same change in the
      // other.
      rungs = std::min(rungs, Segment(p, Vec2(48 + std::sin(ph) * 30, y), Vec2(48 - std::sin(ph) * 30, y)) - 3);
    }
    Color out(0, 0, 0, 0);
    auto over = [&out](Color c, float cover) {
      float a = cover * c.a;
      out = Color(c.r * a + out.r * (1 - a), c.g * a + out.g * (1 - a), c.b * a + out.b * (1 - a), a + out.a * (1 - a));
    };
    // Premultiplied while mixing, straight when stored.
    over(rung, Cover(rungs));
    // Painted from back to front: rungs first, then the rear strand, then the front one.
    over(aFront ? strandB : strandA, Cover(aFront ? db : da));
    over(aFront ? strandA : strandB, Cover(aFront ? da : db));
    // Undoes the alpha weighting so soft edges keep their full colour: a half-covered pixel holds
    // half the colour after mixing and gets the whole one back here. Fully clear pixels are
    // skipped, as there is nothing to divide by.
    if (out.a > 0) out = Color(out.r / out.a, out.g / out.a, out.b / out.a, out.a);
    return out;
  });
}

// Draws the sprite for one of the LabArt names. Any other name gives an empty image, which Sprite
// takes as the sign to ask the engine instead. A new sprite needs its constant in LabArt and a
// branch here.
engine::Image MakeSprite(const std::string& name) {
  if (name == LabArt::kBlob) return Fill(256, 256, BlobShape);
  if (name == LabArt::kBlobRim) return Band(256, 256, BlobShape, 5.5f);
  if (name == LabArt::kJar) return Fill(256, 320, JarShape);
  if (name == LabArt::kJarRim) return Band(256, 320, JarShape, 4.5f);
  if (name == LabArt::kDrop) return Fill(96, 128, DropShape);
  if (name == LabArt::kHeart) return Fill(128, 128, HeartShape);
  if (name == LabArt::kDashedSlot) return Fill(256, 320, DashedRim);
  if (name == LabArt::kDna) return DnaImage();
  if (name == LabArt::kSoft) {
    return Rasterize(128, 128, [](Vec2 p) {
      float r = std::min(glm::length(p - Vec2(64)) / 64, 1.0f);
      // A smooth fall from 1 at the centre to 0 at the edge, squared below to fade faster: halfway
      // out `a` is 0.5 and the stored alpha 0.25.
      float a = 1 - r * r * (3 - 2 * r);
      return Color(1, 1, 1, a * a);
    });
  }
  if (name == LabArt::kArc) {
    return Fill(128, 72, [](Vec2 p) {
      float ring = std::abs(glm::length(p - Vec2(64, 64)) - 50) - 9;
      // The ring spans radii 41 to 59; the second term removes what lies above its centre, leaving
      // the lower half.
      return std::max(ring, p.y - 64);
    });
  }
  if (name == LabArt::kBolt) {
    return Fill(96, 128, [](Vec2 p) {
      // Subtracting 2 grows the outline by two pixels, which also rounds its outward corners.
      return Polygon(p, {{58, 124}, {16, 60}, {44, 60}, {34, 4}, {82, 72}, {52, 72}, {70, 124}}) - 2;
    });
  }
  if (name == LabArt::kLeaf) {
    return Fill(96, 128, [](Vec2 p) {
      float a = glm::length(p - Vec2(-10, 64)) - 84;
      float b = glm::length(p - Vec2(106, 64)) - 84;
      // The overlap of two circles whose centres lie outside the image at left and right. It is 52
      // pixels wide in the middle, from x 22 to 74, and pointed at both ends.
      return std::max(a, b);
    });
  }
  return engine::Image();
}

// The game's localizer, keeping a label bold that was made bold.
class LabLocalizer : public TextLocalizer {
 public:
  bool bold = false;

 protected:
  void OnEnable() override {
    // The base class runs first because it may set the font weight itself; bold is put back
    // afterwards. With `bold` unset, the base class's choice stands.
    TextLocalizer::OnEnable();
    if (auto* text = GetComponent<engine::ui::Text>(); text && bold) text->bold = true;
  }
};

}  // namespace

engine::ui::Text* LabArt::Bold(engine::ui::Text* text) {
  text->bold = true;
  // Recorded on the localizer too, or the next enable could bring back the regular weight. A label
  // without a LabLocalizer just gets the direct setting, and one localized later passes its weight
  // on through Localize.
  if (auto* localizer = text->gameObject().GetComponent<LabLocalizer>()) localizer->bold = true;
  return text;
}

void LabArt::Localize(engine::ui::Text& text, const std::string& key) {
  // Taken first: the localizer may already set the weight as it is added.
  const bool bold = text.bold;
  auto* localizer = text.gameObject().AddComponent<LabLocalizer>();
  localizer->key = key;
  localizer->bold = bold;
  // Restores the weight held before the localizer was added, but also keeps bold if the localizer
  // turned it on. The localizer itself remembers just the earlier weight.
  text.bold = bold || text.bold;
  // Shown at once too: a label made on an active screen has already been
  // enabled when its key is set.
  if (LocalizationManager* localization = LocalizationManager::Instance()) text.SetText(localization->GetString(key));
}

// Names this class cannot draw are left to the engine's own lookup and are not registered here.
// Drawing visits every pixel of the image, so the first request for a name costs far more than
// later ones.
std::shared_ptr<engine::Sprite> LabArt::Sprite(const char* name) {
  if (auto existing = engine::Sprites::Find(name)) return existing;
  engine::Image image = MakeSprite(name);
  if (image.IsEmpty()) return engine::Sprites::Get(name);
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image)));
  engine::Sprites::Register(name, sprite);
  return sprite;
}

Color LabArt::Liquid(int mixerIndex) {
  // The bounds must match the five entries of kLiquids, which is indexed directly at the end. An
  // index outside them gives cream rather than failing.
  if (mixerIndex < 0 || mixerIndex > 4) return kCream;
  if (Profile* profile = Profile::Instance()) {
    const auto& table = profile->DictfluidColors();
    if (auto it = table.find(static_cast<fColors>(mixerIndex)); it != table.end()) return it->second;
  }
  return kLiquids[mixerIndex];
}

// `k` is the share of brightness kept, so 0.72 is a mild shade and smaller values are darker. In
// Lighter it is the share of the way to white, so larger values change more. Both leave alpha as
// it was.
Color LabArt::Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
Color LabArt::Lighter(Color c, float k) { return Color::Lerp(c, Color(1, 1, 1, c.a), k); }

RectTransform* LabArt::Node(RectTransform& parent, const std::string& name, Vec2 position, Vec2 size) {
  RectTransform* rect = RectTransform::Create(name, &parent);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

Image* LabArt::Sliced(Image* image, float ppu) {
  image->type = Image::Type::Sliced;
  image->pixelsPerUnitMultiplier = ppu;
  return image;
}

Image* LabArt::Layer(RectTransform& parent, const std::string& name, const char* sprite, Vec2 position, Vec2 size,
                     Color color) {
  RectTransform* rect = RectTransform::Create(name, &parent);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  auto* image = rect->gameObject().AddComponent<Image>();
  // Names starting with "lab/" go through Sprite so that they are drawn on first use; the rest
  // come straight from the engine. The null test must come first, because a string_view cannot be
  // made from a null pointer. Without a sprite the image has just its colour.
  if (sprite) image->SetSprite(std::string_view(sprite).starts_with("lab/") ? Sprite(sprite) : engine::Sprites::Get(sprite));
  image->SetColor(color);
  image->raycastTarget = false;
  return image;
}

engine::ui::Text* LabArt::Label(RectTransform& parent, const std::string& name, const std::string& key, int fontSize,
                                Color color, Vec2 position, Vec2 size, engine::ui::TextAnchor alignment) {
  engine::ui::Text* text = PopupFrame::FittedLabel(parent, fontSize, color);
  text->gameObject().SetName(name);
  text->rectTransform().SetSizeDelta(size);
  text->rectTransform().SetAnchoredPosition(position);
  text->alignment = alignment;
  // Small print stays readable.
  text->resizeTextMinSize = std::max(12, fontSize / 2);
  if (!key.empty()) Localize(*text, key);
  return text;
}

engine::ui::Button* LabArt::Button(RectTransform& parent, const std::string& name, Color face, Vec2 position,
                                   Vec2 size, const char* key, int fontSize) {
  engine::ui::Button* button = PopupFrame::WideButton(parent, name.c_str(), face, size);
  Face(*button).SetAnchoredPosition(position);
  if (engine::ui::Text* label = LabelOf(*button)) {
    if (key) {
      // The size is set on both fields so that the label's upper fitting limit agrees with its
      // nominal size. The lower limit stays as PopupFrame made it.
      Localize(*label, key);
      label->fontSize = label->resizeTextMaxSize = fontSize;
    } else {
      engine::Destroy(&label->gameObject());
    }
  }
  return button;
}

engine::ui::Button* LabArt::CloseButton(RectTransform& parent, const std::string& name, Vec2 position, float size) {
  engine::ui::Button* close = Button(parent, name, Color::FromHex(0xF0485A), position, Vec2(size));
  // Two bars of the same size, turned 45 degrees either way, form the cross. As layers they ignore
  // touches, so a press on them still reaches the button.
  for (float angle : {45.0f, -45.0f}) {
    Layer(Face(*close), "Cross", "shapes/rounded", Vec2(0), Vec2(size * 0.52f, size * 0.125f), kCream)
        ->transform()
        .SetLocalEulerAngles(engine::Vec3(0, 0, angle));
  }
  return close;
}

// The result is dereferenced at once, so the button's object must have a RectTransform.
RectTransform& LabArt::Face(engine::ui::Button& button) { return *RectTransform::Of(button.gameObject()); }

engine::ui::Text* LabArt::LabelOf(engine::ui::Button& button) {
  // Takes a Text found on the button or below it, so on a button made without a key it would
  // return a label that the caller added later.
  return button.gameObject().GetComponentInChildren<engine::ui::Text>();
}

RectTransform* LabArt::CoinIcon(RectTransform& parent, Vec2 position, float size) {
  RectTransform* root = Node(parent, "CoinIcon", position, Vec2(size));
  // The numbers below are laid out for an icon 100 units across and scaled by `s`. The face is
  // smaller than the rim and 2 units higher, so 7 units of rim show below it and 3 above, which
  // gives the coin its thickness.
  const float s = size / 100;
  Layer(*root, "Shadow", kSoft, Vec2(0, -40 * s), Vec2(90 * s, 26 * s), Color(0.15f, 0.1f, 0.2f, 0.35f));
  Layer(*root, "Rim", "shapes/circle", Vec2(0), Vec2(96 * s), Darker(kGold, 0.72f));
  Layer(*root, "Face", "shapes/circle", Vec2(0, 2 * s), Vec2(86 * s), kGold);
  Layer(*root, "Inner", "shapes/ring", Vec2(0, 2 * s), Vec2(64 * s), Darker(kGold, 0.85f));
  Layer(*root, "Star", "shapes/star", Vec2(0, 2 * s), Vec2(40 * s), Lighter(kGold, 0.45f));
  Layer(*root, "Gloss", kSoft, Vec2(-16 * s, 24 * s), Vec2(40 * s, 22 * s), Color(1, 1, 1, 0.7f));
  return root;
}

RectTransform* LabArt::DnaIcon(RectTransform& parent, Vec2 position, float size) {
  RectTransform* root = Node(parent, "DnaIcon", position, Vec2(size));
  Layer(*root, "Glow", kSoft, Vec2(0), Vec2(size * 1.1f), Color(0.75f, 0.9f, 1, 0.6f));
  // 0.72 by 0.96 keeps the 3 to 4 proportions of the 96 by 128 sprite.
  Layer(*root, "Helix", kDna, Vec2(0), Vec2(size * 0.72f, size * 0.96f), Color());
  return root;
}

RectTransform* LabArt::TokenIcon(RectTransform& parent, Vec2 position, float size) {
  RectTransform* root = Node(parent, "TokenIcon", position, Vec2(size));
  const float s = size / 100;
  const Color red = Color::FromHex(0xF0485A);
  Layer(*root, "Rim", kHeart, Vec2(0, -2 * s), Vec2(100 * s), Darker(red, 0.7f));
  Layer(*root, "Face", kHeart, Vec2(0, 2 * s), Vec2(86 * s), red);
  Layer(*root, "Gloss", kSoft, Vec2(-18 * s, 18 * s), Vec2(30 * s, 20 * s), Color(1, 1, 1, 0.75f));
  // The plus is two bars with one centre and swapped sides, so both positions must be changed
  // together.
  Layer(*root, "PlusH", "shapes/rounded", Vec2(8 * s, 2 * s), Vec2(30 * s, 10 * s), kCream);
  Layer(*root, "PlusV", "shapes/rounded", Vec2(8 * s, 2 * s), Vec2(10 * s, 30 * s), kCream);
  return root;
}

RectTransform* LabArt::EnergyIcon(RectTransform& parent, Vec2 position, float size) {
  RectTransform* root = Node(parent, "EnergyIcon", position, Vec2(size));
  const float s = size / 100;
  // The same bolt, darker, slightly larger and 3 units lower, serves as outline and shadow.
  Layer(*root, "Rim", kBolt, Vec2(0, -3 * s), Vec2(78 * s, 104 * s), Darker(kGold, 0.65f));
  Layer(*root, "Bolt", kBolt, Vec2(0, 0), Vec2(70 * s, 94 * s), Color::FromHex(0xFFD23F));
  return root;
}

RectTransform* LabArt::VideoIcon(RectTransform& parent, Vec2 position, float size) {
  RectTransform* root = Node(parent, "VideoIcon", position, Vec2(size));
  const float s = size / 100;
  Image* frame = Layer(*root, "Frame", "shapes/rounded", Vec2(0), Vec2(100 * s, 74 * s), kCream);
  frame->type = Image::Type::Sliced;
  Image* play = Layer(*root, "Play", "shapes/triangle", Vec2(4 * s, 0), Vec2(40 * s, 36 * s), Color::FromHex(0xF08A24));
  // The quarter turn swaps the sides: the 40 by 36 box appears 36 wide and 40 tall.
  play->transform().SetLocalEulerAngles(engine::Vec3(0, 0, -90));
  return root;
}

RectTransform* LabArt::VialIcon(RectTransform& parent, int mixerIndex, Vec2 position, float height) {
  RectTransform* root = Node(parent, "Vial" + std::to_string(mixerIndex + 1), position, Vec2(height * 0.6f, height));
  const float s = height / 100;
  const Color liquid = Liquid(mixerIndex);
  Image* rim = Layer(*root, "Rim", "shapes/rounded", Vec2(0, -6 * s), Vec2(46 * s, 82 * s), Darker(kGlass, 0.62f));
  rim->type = Image::Type::Sliced;
  // A larger multiplier means a smaller border, so the corners shrink along with the vial: 2.2 at
  // height 100, 4.4 at height 50. Below height 20 it stays at 11. The glass and the liquid take
  // the same value so that their corners match.
  rim->pixelsPerUnitMultiplier = 2.2f / std::max(s, 0.2f);
  Image* glass = Layer(*root, "Glass", "shapes/rounded", Vec2(0, -6 * s), Vec2(38 * s, 74 * s), kGlass);
  glass->type = Image::Type::Sliced;
  glass->pixelsPerUnitMultiplier = rim->pixelsPerUnitMultiplier;
  // The liquid and the glass share their lower edge at -43 units, while the liquid stops at 13 and
  // the glass at 31, which leaves the top of the vial empty. Changing the liquid's height requires
  // moving its centre as well.
  Image* fill = Layer(*root, "Liquid", "shapes/rounded", Vec2(0, -15 * s), Vec2(38 * s, 56 * s), liquid);
  fill->type = Image::Type::Sliced;
  fill->pixelsPerUnitMultiplier = rim->pixelsPerUnitMultiplier;
  Layer(*root, "Cork", "shapes/rounded", Vec2(0, 38 * s), Vec2(34 * s, 18 * s), Color::FromHex(0xC98A55))->type =
      Image::Type::Sliced;
  Layer(*root, "Gloss", "shapes/rounded", Vec2(-9 * s, -4 * s), Vec2(7 * s, 44 * s), Color(1, 1, 1, 0.55f));
  return root;
}

engine::ui::Text* LabArt::Counter(RectTransform& parent, const std::string& name, Icon icon, Vec2 position) {
  RectTransform* root = RectTransform::Create(name, &parent);
  root->SetAnchors(Vec2(1, 1), Vec2(1, 1));
  // Anchors and pivot are all at the top right corner, so a negative x and y in `position` move
  // the counter inward from it.
  root->SetPivot(Vec2(1, 1));
  root->SetSizeDelta(Vec2(250, 88));
  root->SetAnchoredPosition(position);
  engine::ui::Image* pill = engine::ui::DefaultControls::CreatePanel(*root, Vec2(250, 88));
  pill->rectTransform().StretchToParent(20, 0, 0, 0);
  pill->raycastTarget = false;
  switch (icon) {
    case Icon::Coin: CoinIcon(*root, Vec2(-92, 0), 92); break;
    case Icon::Dna: DnaIcon(*root, Vec2(-92, 2), 92); break;
    case Icon::Token: TokenIcon(*root, Vec2(-92, 0), 86); break;
  }
  // The empty key leaves the label without a localizer, so a number written by the caller is not
  // replaced when the label is enabled. Its box starts at x -48, about where a 92 unit icon ends.
  return Label(*root, "Value", "", 46, kInk, Vec2(32, -2), Vec2(160, 70));
}

void LabArt::BuildRoom(RectTransform& parent) {
  RectTransform* room = RectTransform::Create("Room", &parent);
  room->StretchToParent();
  auto* wall = room->gameObject().AddComponent<Image>();
  wall->SetColor(Color::FromHex(0xBFE3F2));
  wall->raycastTarget = true;  // the lab's room catches what its machines leave
  Image* light = Layer(*room, "Light", "shapes/gradient-v", Vec2(0), Vec2(0), Color(1, 1, 1, 0.7f));
  light->rectTransform().StretchToParent(0, 380, 0, 0);
  // Soft tiles on the wall, fading toward the floor.
  for (int row = 0; row < 3; ++row) {
    for (int col = -5; col <= 5; ++col) {
      // Odd rows shift by 95, half the column step, like brickwork. Tiles of 170 on a step of 190
      // leave gaps of 20, and the opacity falls from 0.16 to 0.12 to 0.08 going down.
      float x = col * 190.0f + (row % 2) * 95.0f;
      Image* tile = Layer(*room, "Tile", "shapes/rounded", Vec2(x, 330 - row * 190.0f), Vec2(170),
                          Color(1, 1, 1, 0.16f - row * 0.04f));
      tile->type = Image::Type::Sliced;
    }
  }
  Image* floor = Layer(*room, "Floor", "shapes/square", Vec2(0), Vec2(0), Color::FromHex(0x8DB9CF));
  // Anchored along the whole bottom edge, so a width of 0 in the size below means exactly as wide
  // as the parent. The edge strip is set up the same way, starting at 170, the floor's height.
  floor->rectTransform().SetAnchors(Vec2(0), Vec2(1, 0));
  floor->rectTransform().SetPivot(Vec2(0.5f, 0));
  floor->rectTransform().SetSizeDelta(Vec2(0, 170));
  Image* edge = Layer(*room, "FloorEdge", "shapes/square", Vec2(0, 170), Vec2(0), Color::FromHex(0x76A3BA));
  edge->rectTransform().SetAnchors(Vec2(0), Vec2(1, 0));
  edge->rectTransform().SetPivot(Vec2(0.5f, 0));
  edge->rectTransform().SetSizeDelta(Vec2(0, 10));
}

void LabArt::BuildTitle(RectTransform& parent, const std::string& key) {
  RectTransform* ribbon = RectTransform::Create("Title", &parent);
  ribbon->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  ribbon->SetPivot(Vec2(0.5f, 1));
  ribbon->SetSizeDelta(Vec2(620, 112));
  ribbon->SetAnchoredPosition(Vec2(0, -18));
  engine::ui::Image* face =
      engine::ui::DefaultControls::CreatePanel(*ribbon, Vec2(620, 112), Color::FromHex(0x7B6CD9));
  face->rectTransform().StretchToParent();
  face->raycastTarget = false;
  // The same text is drawn twice, the dark copy 4 units lower as a shadow. Both use the key, so
  // they change language together, and Bold comes after Label so that it finds the localizer
  // already added.
  Bold(Label(*ribbon, "Shadow", key, 58, Color(0.1f, 0.05f, 0.25f, 0.35f), Vec2(0, 1), Vec2(560, 90)));
  Bold(Label(*ribbon, "Text", key, 58, kCream, Vec2(0, 5), Vec2(560, 90)));
}

}  // namespace game
