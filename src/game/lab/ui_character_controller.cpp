/*
 * Blob figures are assembled from tinted sprites and then animated in code. BlobLook::Of picks
 * colours and a feature for a recipe, BlobFigureBuilder places the layers, and Draw stacks them
 * from back to front and keeps handles to the parts that move. Create first asks the recipe for a
 * copy of its template and falls back to Draw. From then on the state decides everything: ShowFace
 * switches the matching face parts on, and Update derives pose, blinks and sounds from it and from
 * a running clock.
 */
#include "game/lab/ui_character_controller.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/vector_extension.h"
#include "game/lab/lab_art.h"
#include "game/lab/recipe_templates.h"
#include "game/player/config_database.h"
#include "game/player/recipe.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;
using Feature = BlobLook::Feature;

namespace {

// A full turn in radians; the sines in Update divide it by their period in seconds.
constexpr float kTau = 6.2831853f;
constexpr Color kEyeWhite = Color(0.98f, 0.98f, 0.96f);
constexpr Color kPupil = Color(0.16f, 0.14f, 0.22f);
constexpr Color kCheek = Color(1.0f, 0.5f, 0.58f, 0.5f);

// One row of the look table; the colours are packed as 0xRRGGBB and the name must equal the
// recipe's name exactly.
struct NamedLook {
  const char* name;
  unsigned body, accent;
  Feature feature;
};

// The game's own recipes, each with a look of its own.
constexpr NamedLook kLooks[] = {
    {"Classic", 0x5CCB4E, 0x3FA4F0, Feature::Spots},   {"Ocean", 0x3FA4F0, 0xF6F4F8, Feature::Wave},
    {"Lava", 0x4A3A4F, 0xFF6A3D, Feature::Horns},      {"Forest", 0x2F8F52, 0x9BDB63, Feature::Sprout},
    {"Candy", 0xF58BA0, 0xFFF7FA, Feature::Stripes},   {"Storm", 0x5E6FB0, 0xF2F4FA, Feature::Storm},
    {"Toxic", 0xA6D83A, 0xF0485A, Feature::Toxic},     {"Shadow", 0x2E2B3A, 0x9B7CF5, Feature::Wisp},
    {"Frost", 0x9FDDF2, 0xF2FCFF, Feature::Crystals},  {"Rainbow", 0xF6F4F8, 0xF0485A, Feature::Rainbow},
};

}  // namespace

// A name found in the table wins over the recipe's liquids; the belly is a lighter body colour in
// both cases.
BlobLook BlobLook::Of(const Recipe& recipe, int recipeIndex) {
  BlobLook look;
  for (const NamedLook& named : kLooks) {
    if (recipe.Name != named.name) continue;
    look.body = Color::FromHex(named.body);
    look.accent = Color::FromHex(named.accent);
    look.feature = named.feature;
    look.belly = LabArt::Lighter(look.body, 0.35f);
    return look;
  }
  // Any other recipe: its first liquid is the jelly, its second the accent.
  const auto& liquids = recipe.neededResources;
  // With no liquids the body takes liquid 0; with fewer than two the accent becomes a lighter body
  // colour.
  look.body = liquids.empty() ? LabArt::Liquid(0) : LabArt::Liquid(static_cast<int>(liquids.front()));
  look.accent = liquids.size() > 1 ? LabArt::Liquid(static_cast<int>(liquids[1])) : LabArt::Lighter(look.body, 0.6f);
  // The feature depends on the index alone, so a recipe keeps it from one drawing to the next: 13
  // gives value 3, and a negative index counts as 0.
  look.feature = static_cast<Feature>(std::max(recipeIndex, 0) % 10);
  look.belly = LabArt::Lighter(look.body, 0.35f);
  return look;
}

/// Builds the figure's layers; coordinates are in hundredths of its width,
/// from the body's centre.
struct BlobFigureBuilder {
  // Canvas units per hundredth of the width: a figure 250 wide has s = 2.5.
  float s;
  BlobLook look;

  // Position and size are both scaled by s, so at s = 2.5 the point (27, 40) lands at (67.5, 100).
  // The angle is in degrees and is not scaled.
  Image* Put(RectTransform& parent, const char* name, const char* sprite, Vec2 at, Vec2 size, Color color,
             float angle = 0) {
    Image* image = LabArt::Layer(parent, name, sprite, at * s, size * s, color);
    if (angle != 0) image->transform().SetLocalEulerAngles(Vec3(0, 0, angle));
    return image;
  }
  // An empty box as wide as the figure, so that several layers can be moved, squashed or hidden
  // together.
  RectTransform* Group(RectTransform& parent, const char* name) {
    RectTransform* group = RectTransform::Create(name, &parent);
    group->SetSizeDelta(Vec2(100 * s));
    return group;
  }

  // Behind the body: what stands up from its top.
  void Back(RectTransform& body) {
    const Color rim = LabArt::Darker(look.accent, 0.6f);
    switch (look.feature) {
      case Feature::Horns:
        // The sign mirrors both the place and the tilt: the left horn sits at x = -27 turned by 22
        // degrees, the right one at 27 turned by -22.
        for (float side : {-1.0f, 1.0f}) {
          Put(body, "HornRim", "shapes/triangle", Vec2(side * 27, 40), Vec2(22, 30), LabArt::Darker(look.body, 0.55f),
              -side * 22);
          Put(body, "Horn", "shapes/triangle", Vec2(side * 27, 40), Vec2(16, 24), look.accent, -side * 22);
        }
        break;
      case Feature::Sprout:
        Put(body, "Stem", "shapes/rounded", Vec2(0, 50), Vec2(5, 18), LabArt::Darker(look.body, 0.7f));
        Put(body, "LeafL", LabArt::kLeaf, Vec2(-9, 58), Vec2(15, 22), look.accent, 50);
        Put(body, "LeafR", LabArt::kLeaf, Vec2(9, 60), Vec2(15, 22), LabArt::Darker(look.accent, 0.88f), -50);
        break;
      case Feature::Storm:
        // The three rims go down before the three puffs; in a single loop a later rim would draw a
        // line across an earlier puff.
        for (auto [x, y, d] : {std::tuple{-16.f, 42.f, 26.f}, {16.f, 42.f, 26.f}, {0.f, 50.f, 32.f}}) {
          Put(body, "CloudRim", "shapes/circle", Vec2(x, y), Vec2(d + 5), Color::FromHex(0x9AA3C4));
        }
        for (auto [x, y, d] : {std::tuple{-16.f, 42.f, 26.f}, {16.f, 42.f, 26.f}, {0.f, 50.f, 32.f}}) {
          Put(body, "Cloud", "shapes/circle", Vec2(x, y), Vec2(d), look.accent);
        }
        break;
      case Feature::Wisp:
        Put(body, "Aura", LabArt::kSoft, Vec2(0, 2), Vec2(150, 140), look.accent.WithAlpha(0.55f));
        Put(body, "Wisp", LabArt::kDrop, Vec2(10, 50), Vec2(14, 20), look.body, -35);
        break;
      case Feature::Toxic:
        Put(body, "Fumes", LabArt::kSoft, Vec2(0, 6), Vec2(140, 130), Color::FromHex(0xC9F56A, 0.5f));
        break;
      case Feature::Crystals:
        // Squares turned by 45 degrees stand as diamonds, and a tilts the outer two. For h = 30
        // the side is 14.4, about 20 from tip to tip. The middle one comes last to stand in front
        // of its neighbours.
        for (auto [x, y, h, a] : {std::tuple{-13.f, 44.f, 22.f, 24.f}, {13.f, 44.f, 22.f, -24.f}, {0.f, 50.f, 30.f, 0.f}}) {
          Put(body, "CrystalRim", "shapes/square", Vec2(x, y), Vec2(h * 0.48f + 4, h * 0.48f + 4),
              Color::FromHex(0x6FB7D6), 45 + a);
          Put(body, "Crystal", "shapes/square", Vec2(x, y), Vec2(h * 0.48f, h * 0.48f), look.accent, 45 + a);
        }
        break;
      default:
        break;
    }
    (void)rim;
  }

  // Inside the jelly, clipped to it.
  void Inside(RectTransform& fill) {
    // Centred below the body's lower edge at -50, so just its soft upper part shows as shading.
    Put(fill, "Shade", LabArt::kSoft, Vec2(0, -58), Vec2(150, 60), LabArt::Darker(look.body, 0.75f).WithAlpha(0.6f));
    Put(fill, "Belly", LabArt::kSoft, Vec2(0, -22), Vec2(84, 56), look.belly.WithAlpha(0.75f));
    switch (look.feature) {
      case Feature::Spots:
        Put(fill, "Spot", "shapes/circle", Vec2(-32, -20), Vec2(15, 13), look.accent.WithAlpha(0.9f));
        Put(fill, "Spot", "shapes/circle", Vec2(36, -6), Vec2(11, 10), look.accent.WithAlpha(0.9f));
        Put(fill, "Spot", "shapes/circle", Vec2(22, -34), Vec2(13, 11), look.accent.WithAlpha(0.9f));
        break;
      case Feature::Wave:
        // Foam along the bottom, a curl of the jelly breaking into it.
        Put(fill, "Wave", "shapes/circle", Vec2(-30, -50), Vec2(64, 40), look.accent.WithAlpha(0.92f));
        Put(fill, "Wave", "shapes/circle", Vec2(24, -54), Vec2(72, 42), look.accent.WithAlpha(0.92f));
        Put(fill, "Curl", "shapes/circle", Vec2(-4, -42), Vec2(30, 22), look.body);
        break;
      case Feature::Horns:
        Put(fill, "Glow", LabArt::kSoft, Vec2(0, -44), Vec2(110, 50), look.accent.WithAlpha(0.55f));
        Put(fill, "Crack", "shapes/rounded", Vec2(-24, -26), Vec2(22, 4), look.accent, 32);
        Put(fill, "Crack", "shapes/rounded", Vec2(-12, -34), Vec2(14, 4), look.accent, -24);
        Put(fill, "Crack", "shapes/rounded", Vec2(28, -20), Vec2(18, 4), look.accent, -38);
        Put(fill, "Crack", "shapes/rounded", Vec2(34, -30), Vec2(10, 4), look.accent, 28);
        break;
      case Feature::Sprout:
        Put(fill, "Freckle", "shapes/circle", Vec2(-30, -20), Vec2(6), LabArt::Darker(look.body, 0.7f));
        Put(fill, "Freckle", "shapes/circle", Vec2(-24, -26), Vec2(5), LabArt::Darker(look.body, 0.7f));
        Put(fill, "Freckle", "shapes/circle", Vec2(30, -20), Vec2(6), LabArt::Darker(look.body, 0.7f));
        Put(fill, "Freckle", "shapes/circle", Vec2(24, -26), Vec2(5), LabArt::Darker(look.body, 0.7f));
        break;
      case Feature::Stripes:
        // Centres run from -84 to 84. The outer stripes start outside the body, but being long and
        // slanted they can still cross its corners.
        for (int i = -3; i <= 3; ++i) {
          Put(fill, "Stripe", "shapes/square", Vec2(i * 28.0f, -10), Vec2(11, 160), look.accent.WithAlpha(0.75f), 32);
        }
        break;
      case Feature::Storm:
        Put(fill, "BoltRim", LabArt::kBolt, Vec2(22, -26), Vec2(22, 30), LabArt::Darker(LabArt::kGold, 0.7f));
        Put(fill, "Bolt", LabArt::kBolt, Vec2(22, -25), Vec2(18, 25), Color::FromHex(0xFFD23F));
        break;
      case Feature::Toxic:
        Put(fill, "Spot", "shapes/circle", Vec2(-28, -22), Vec2(19, 16), look.accent);
        Put(fill, "Spot", "shapes/circle", Vec2(30, -12), Vec2(15, 13), look.accent);
        Put(fill, "Spot", "shapes/circle", Vec2(4, -38), Vec2(12, 10), look.accent);
        Put(fill, "SpotGloss", "shapes/circle", Vec2(-31, -18), Vec2(6, 4), Color(1, 1, 1, 0.6f));
        break;
      case Feature::Wisp:
        Put(fill, "Swirl", LabArt::kSoft, Vec2(-20, -30), Vec2(40, 26), look.accent.WithAlpha(0.35f));
        Put(fill, "Swirl", LabArt::kSoft, Vec2(26, -20), Vec2(30, 20), look.accent.WithAlpha(0.3f));
        break;
      case Feature::Crystals:
        Put(fill, "Sparkle", "shapes/star", Vec2(-32, -14), Vec2(12), look.accent.WithAlpha(0.95f));
        Put(fill, "Sparkle", "shapes/star", Vec2(30, -30), Vec2(10), look.accent.WithAlpha(0.95f));
        Put(fill, "Sparkle", "shapes/star", Vec2(10, -42), Vec2(7), look.accent.WithAlpha(0.9f));
        break;
      case Feature::Rainbow: {
        const Color bands[] = {LabArt::Liquid(3), Color::FromHex(0xFFB23F), Color::FromHex(0xFFE04F), LabArt::Liquid(0),
                               LabArt::Liquid(1), Color::FromHex(0x8E74F0)};
        // Bands are 9.5 high but 9 apart, and the small overlap keeps gaps from showing between
        // them.
        for (int i = 0; i < 6; ++i) {
          Put(fill, "Band", "shapes/square", Vec2(0, -50 + i * 9.0f), Vec2(130, 9.5f), bands[i].WithAlpha(0.9f));
        }
        // The bands have covered the belly drawn above, so a white one is laid over them.
        Put(fill, "Belly", LabArt::kSoft, Vec2(0, -26), Vec2(70, 40), Color(1, 1, 1, 0.35f));
        break;
      }
    }
    // The gloss on the upper side, clear of the eyes.
    Put(fill, "Sheen", LabArt::kSoft, Vec2(-27, 31), Vec2(30, 17), Color(1, 1, 1, 0.8f), 28);
    Put(fill, "Glint", "shapes/circle", Vec2(-10, 40), Vec2(6, 5), Color(1, 1, 1, 0.85f));
  }

  // Over the body's outline.
  void Front(RectTransform& body) {
    switch (look.feature) {
      case Feature::Wave:
        for (auto [x, y, d] : {std::tuple{-6.f, 47.f, 13.f}, {6.f, 48.f, 11.f}, {0.f, 52.f, 12.f}}) {
          Put(body, "Foam", "shapes/circle", Vec2(x, y), Vec2(d), look.accent);
        }
        Put(body, "Bubble", "shapes/ring", Vec2(50, 30), Vec2(11), look.accent.WithAlpha(0.9f));
        Put(body, "Bubble", "shapes/ring", Vec2(57, 44), Vec2(7), look.accent.WithAlpha(0.8f));
        break;
      case Feature::Stripes:
        Put(body, "Cream", "shapes/circle", Vec2(0, 46), Vec2(18, 14), look.accent);
        Put(body, "Cherry", "shapes/circle", Vec2(2, 55), Vec2(11), Color::FromHex(0xE23A55));
        Put(body, "CherryGloss", "shapes/circle", Vec2(0, 57), Vec2(3), Color(1, 1, 1, 0.8f));
        break;
      case Feature::Toxic:
        Put(body, "Drip", LabArt::kDrop, Vec2(-30, -47), Vec2(9, 13), look.body, 180);
        Put(body, "Drip", LabArt::kDrop, Vec2(24, -48), Vec2(7, 10), look.body, 180);
        break;
      case Feature::Rainbow:
        Put(body, "Sparkle", "shapes/star", Vec2(0, 52), Vec2(14), LabArt::kGold);
        break;
      default:
        break;
    }
  }

  // The pupil is a group of its own, handed back through the handle so that Update can move iris
  // and glint together. Its starting offset of (2, -2) is the middle of the drift that Update
  // applies.
  void Eye(RectTransform& parent, float x, engine::Handle<RectTransform>& pupil, bool glowing) {
    Put(parent, "EyeRim", "shapes/circle", Vec2(x, 0), Vec2(25, 30), LabArt::Darker(look.body, 0.45f));
    Put(parent, "Eye", "shapes/circle", Vec2(x, 0), Vec2(21, 26), glowing ? Color::FromHex(0xFFE27A) : kEyeWhite);
    RectTransform* group = Group(parent, "Pupil");
    group->SetAnchoredPosition(Vec2(x + 2, -2) * s);
    Put(*group, "Iris", "shapes/circle", Vec2(0), Vec2(12, 15), glowing ? Color::FromHex(0x3A2466) : kPupil);
    Put(*group, "Glint", "shapes/circle", Vec2(3, 4), Vec2(5), Color(1, 1, 1, 0.95f));
    pupil = group;
  }
};

// The registered function draws a figure with no parent at the template size; Create scales the
// copies it gets to the size asked for.
void UICharacterController::RegisterTemplates() {
  RecipeTemplates::Register("UICharacter", &Recipe::_UICharacter, [](const Recipe& recipe, int recipeIndex) {
    return &Draw(recipe, recipeIndex, nullptr, kTemplateSize)->gameObject();
  });
}

UICharacterController* UICharacterController::Create(const Recipe& recipe, int recipeIndex, RectTransform& parent,
                                                     float size) {
  engine::GameObject* copy = recipe.UICharacter(&parent.transform());
  UICharacterController* blob = copy ? copy->GetComponent<UICharacterController>() : nullptr;
  // A copy without this component cannot be animated, so it is destroyed before the figure is
  // drawn directly.
  if (!blob) {
    if (copy) engine::Destroy(copy);
    engine::Log::Warning("Recipe '", recipe.Name, "' names no figure at '", recipe._UICharacter,
                         "'; it is drawn from its liquids");
    blob = Draw(recipe, recipeIndex, &parent, kTemplateSize);
  }
  // Size is applied as a scale on the root: half the template size gives 0.5. The layers and size_
  // stay in template units, so the offsets in Update need no correction.
  blob->transform().SetLocalScale(Vec3(size / kTemplateSize, size / kTemplateSize, 1));
  return blob;
}

UICharacterController* UICharacterController::Draw(const Recipe& recipe, int recipeIndex, RectTransform* parent,
                                                   float size) {
  BlobFigureBuilder b{size / 100, BlobLook::Of(recipe, recipeIndex)};
  RectTransform* root = RectTransform::Create("UICharacter " + recipe.Name, parent);
  // The pivot at the bottom centre keeps the figure standing on its spot whatever the scale.
  root->SetPivot(Vec2(0.5f, 0));
  // The height has 15 percent to spare over the body: a width of 200 gives 230.
  root->SetSizeDelta(Vec2(size, size * 1.15f));
  auto* blob = root->gameObject().AddComponent<UICharacterController>();
  blob->size_ = size;

  // A child of the root, placed before the body, so it lies beneath and stays on the ground when
  // the body hops.
  blob->shadow_ = &b.Put(*root, "Shadow", LabArt::kSoft, Vec2(0, 1), Vec2(92, 20), Color(0.12f, 0.1f, 0.25f, 0.4f))
                       ->rectTransform();
  RectTransform* body = RectTransform::Create("Body", root);
  body->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  // Squashing scales about this point, so the underside stays on the ground.
  body->SetPivot(Vec2(0.5f, 0));
  body->SetSizeDelta(Vec2(size));
  blob->body_ = body;
  // The order of these calls is the order of drawing: back parts, fill, what the fill clips,
  // outline, then front parts.
  b.Back(*body);
  Image* fill = b.Put(*body, "Fill", LabArt::kBlob, Vec2(0), Vec2(100), b.look.body);
  fill->gameObject().AddComponent<engine::ui::Mask>();
  b.Inside(fill->rectTransform());
  b.Put(*body, "Rim", LabArt::kBlobRim, Vec2(0), Vec2(100), LabArt::Darker(b.look.body, 0.58f));
  b.Front(*body);

  // The face hangs on the body, so it follows the hops, squashes and tilts. All its variants are
  // built once here, and ShowFace chooses among them.
  RectTransform* face = b.Group(*body, "Face");
  face->SetAnchoredPosition(Vec2(0, 2) * b.s);
  b.Put(*face, "Cheek", LabArt::kSoft, Vec2(-30, -9), Vec2(18, 11), kCheek);
  b.Put(*face, "Cheek", LabArt::kSoft, Vec2(30, -9), Vec2(18, 11), kCheek);
  RectTransform* eyes = b.Group(*face, "Eyes");
  eyes->SetAnchoredPosition(Vec2(0, 7) * b.s);
  const bool glowing = b.look.feature == Feature::Wisp;
  b.Eye(*eyes, -16, blob->pupils_[0], glowing);
  b.Eye(*eyes, 16, blob->pupils_[1], glowing);
  blob->eyes_ = eyes;
  // The lids use the body colour to cover the tops of the eyes. As children of the eyes group they
  // blink and hide with it.
  RectTransform* lids = b.Group(*eyes, "Lids");
  b.Put(*lids, "Lid", "shapes/circle", Vec2(-16, 11), Vec2(28, 16), b.look.body, -12);
  b.Put(*lids, "Lid", "shapes/circle", Vec2(16, 11), Vec2(28, 16), b.look.body, 12);
  blob->lids_ = lids;
  RectTransform* happy = b.Group(*face, "HappyEyes");
  happy->SetAnchoredPosition(Vec2(0, 8) * b.s);
  b.Put(*happy, "Eye", LabArt::kArc, Vec2(-16, 0), Vec2(20, 11), kPupil, 180);
  b.Put(*happy, "Eye", LabArt::kArc, Vec2(16, 0), Vec2(20, 11), kPupil, 180);
  blob->happyEyes_ = happy;
  RectTransform* sleepy = b.Group(*face, "SleepyEyes");
  sleepy->SetAnchoredPosition(Vec2(0, 4) * b.s);
  b.Put(*sleepy, "Eye", LabArt::kArc, Vec2(-16, 0), Vec2(18, 9), kPupil);
  b.Put(*sleepy, "Eye", LabArt::kArc, Vec2(16, 0), Vec2(18, 9), kPupil);
  blob->sleepyEyes_ = sleepy;
  // One arc sprite serves several moods: unturned it is the smile, turned by 180 degrees the
  // frown.
  RectTransform* smile = b.Group(*face, "Smile");
  b.Put(*smile, "Mouth", LabArt::kArc, Vec2(0, -12), Vec2(16, 9), kPupil);
  blob->smile_ = smile;
  RectTransform* frown = b.Group(*face, "Frown");
  b.Put(*frown, "Mouth", LabArt::kArc, Vec2(0, -15), Vec2(14, 8), kPupil, 180);
  blob->frown_ = frown;
  RectTransform* open = b.Group(*face, "OpenMouth");
  b.Put(*open, "Mouth", "shapes/circle", Vec2(0, -14), Vec2(15, 17), kPupil);
  b.Put(*open, "Tongue", "shapes/circle", Vec2(0, -19), Vec2(10, 6), Color::FromHex(0xF27A8A));
  blob->openMouth_ = open;

  // Placed on the root, so the sleeper's breathing does not stretch the letters. The second letter
  // is 1.4 times as large and sits higher and further right.
  RectTransform* snore = b.Group(*root, "Snore");
  for (int i = 0; i < 2; ++i) {
    engine::ui::Text* z = LabArt::Label(*snore, "Z", "", static_cast<int>(22 * b.s * (1 + i * 0.4f)),
                                        LabArt::kInk.WithAlpha(0.7f), Vec2(34 + i * 14.0f, 30 + i * 18.0f) * b.s,
                                        Vec2(30, 30) * b.s);
    z->SetText("z");
    LabArt::Bold(z);
  }
  blob->snore_ = snore;
  // Comes last because it shows and hides the parts stored above. ChangeState would not do here:
  // it ignores a figure that is not active, as one without a parent may be.
  blob->Initialize(UICharacterStates::Idle);
  return blob;
}

// A still picture: no controller is added, so nothing here moves or changes its face. Just the
// root is returned.
RectTransform* UICharacterController::CreateDead(RectTransform& parent, float size) {
  const Color grey = Color::FromHex(0x8F8AA3);
  BlobFigureBuilder b{size / 100, BlobLook{grey, LabArt::Lighter(grey, 0.3f), grey, Feature::Spots}};
  RectTransform* root = RectTransform::Create("DeadBlob", &parent);
  root->SetPivot(Vec2(0.5f, 0));
  root->SetSizeDelta(Vec2(size, size));
  b.Put(*root, "Shadow", LabArt::kSoft, Vec2(0, 1), Vec2(104, 20), Color(0.12f, 0.1f, 0.25f, 0.4f));
  RectTransform* body = RectTransform::Create("Body", root);
  body->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  body->SetPivot(Vec2(0.5f, 0));
  body->SetSizeDelta(Vec2(size));
  // Scaled about the bottom, so the body sinks and widens on its spot. The shadow and smoke hang
  // on the root and keep their shape.
  body->transform().SetLocalScale(Vec3(1.12f, 0.72f, 1));  // slumped
  Image* fill = b.Put(*body, "Fill", LabArt::kBlob, Vec2(0), Vec2(100), grey);
  fill->gameObject().AddComponent<engine::ui::Mask>();
  b.Put(fill->rectTransform(), "Shade", LabArt::kSoft, Vec2(0, -58), Vec2(150, 60), LabArt::Darker(grey, 0.7f));
  b.Put(fill->rectTransform(), "Soot", LabArt::kSoft, Vec2(24, -20), Vec2(30, 20), Color(0.2f, 0.18f, 0.26f, 0.4f));
  b.Put(fill->rectTransform(), "Soot", LabArt::kSoft, Vec2(-30, -30), Vec2(26, 18), Color(0.2f, 0.18f, 0.26f, 0.35f));
  b.Put(*body, "Rim", LabArt::kBlobRim, Vec2(0), Vec2(100), LabArt::Darker(grey, 0.55f));
  // Two bars turned by 45 and -45 degrees cross into an X for either eye.
  for (float x : {-17.0f, 17.0f}) {
    b.Put(*body, "Cross", "shapes/rounded", Vec2(x, 6), Vec2(18, 5), kPupil, 45);
    b.Put(*body, "Cross", "shapes/rounded", Vec2(x, 6), Vec2(18, 5), kPupil, -45);
  }
  b.Put(*body, "Mouth", LabArt::kArc, Vec2(0, -16), Vec2(18, 9), kPupil, 180);
  b.Put(*root, "Smoke", LabArt::kSoft, Vec2(-26, 66), Vec2(30), Color(0.72f, 0.7f, 0.78f, 0.5f));
  b.Put(*root, "Smoke", LabArt::kSoft, Vec2(-6, 80), Vec2(22), Color(0.72f, 0.7f, 0.78f, 0.35f));
  return root;
}

// The first wait is random, so figures made together need not sound together.
void UICharacterController::Awake() { soundIn_ = VectorExtension::RandomVec(randomTime); }

// Applies the state even to an inactive figure and restarts the motion, with the first blink due
// after 1.5 seconds.
void UICharacterController::Initialize(UICharacterStates state) {
  currentState = state;
  paused_ = false;
  clock_ = 0;
  blinkIn_ = 1.5f;
  ShowFace();
}

// A request to an inactive figure is dropped, not kept for later. The clock runs on, so the new
// motion joins at the current time; a pause ends here.
void UICharacterController::ChangeState(UICharacterStates state) {
  if (!gameObject().activeInHierarchy()) return;
  currentState = state;
  paused_ = false;
  ShowFace();
}

// Update stops at its first line, so the figure freezes in its present pose until Initialize or
// ChangeState clears the flag.
void UICharacterController::Pause() {
  if (gameObject().activeInHierarchy()) paused_ = true;
}

// One of the three kinds of eyes shows at a time. A sleeper has no mouth but the snore letters; a
// hungry blob pairs the normal eyes with the open mouth.
void UICharacterController::ShowFace() {
  const bool happy = currentState == UICharacterStates::Happy;
  const bool sleeping = currentState == UICharacterStates::Sleeping;
  const bool sad = currentState == UICharacterStates::Sad;
  const bool hungry = currentState == UICharacterStates::Hungry;
  if (eyes_) eyes_->gameObject().SetActive(!happy && !sleeping);
  if (lids_) lids_->gameObject().SetActive(sad);
  if (happyEyes_) happyEyes_->gameObject().SetActive(happy);
  if (sleepyEyes_) sleepyEyes_->gameObject().SetActive(sleeping);
  if (smile_) smile_->gameObject().SetActive(currentState == UICharacterStates::Idle || currentState == UICharacterStates::none);
  if (frown_) frown_->gameObject().SetActive(sad);
  if (openMouth_) openMouth_->gameObject().SetActive(happy || hungry);
  if (snore_) snore_->gameObject().SetActive(sleeping);
}

void UICharacterController::Update() {
  if (paused_ || !body_) return;
  const float dt = engine::Time::deltaTime();
  clock_ += dt;
  // Squash and lift are fractions of the figure's size, and tilt is in degrees; a state sets what
  // it needs and the rest stay zero.
  float squash = 0, lift = 0, tilt = 0;
  switch (currentState) {
    case UICharacterStates::Happy: {
      // Hops: up in an arc, a squash where it lands.
      float phase = std::fmod(clock_ * 1.7f, 1.0f);
      lift = std::sin(phase * 3.14159f) * 0.14f;
      // Landing starts a hop with a squash of 0.168, which is gone at phase 0.12; in the air the
      // negative value stretches the body by up to 0.05.
      squash = phase < 0.12f ? (0.12f - phase) * 1.4f : -std::sin(phase * 3.14159f) * 0.05f;
      break;
    }
    case UICharacterStates::Sleeping: squash = std::sin(clock_ * kTau / 3.2f) * 0.045f; break;
    case UICharacterStates::Hungry: tilt = std::sin(clock_ * kTau / 0.9f) * 4; squash = std::sin(clock_ * kTau / 0.9f) * 0.02f; break;
    // The constant part keeps a sad blob a little flat throughout, with the squash between 0.035
    // and 0.065.
    case UICharacterStates::Sad: squash = 0.05f + std::sin(clock_ * kTau / 2.4f) * 0.015f; break;
    default: squash = std::sin(clock_ * kTau / 1.7f) * 0.03f; break;
  }
  // Width gains what height loses: a squash of 0.168 gives 1.168 by 0.832.
  body_->transform().SetLocalScale(Vec3(1 + squash, 1 - squash, 1));
  body_->SetAnchoredPosition(Vec2(0, lift * size_));
  body_->transform().SetLocalEulerAngles(Vec3(0, 0, tilt));
  if (shadow_) {
    // The shadow shrinks as the body rises, down to 0.65 at the top lift of 0.14.
    float k = 1 - lift * 2.5f;
    shadow_->transform().SetLocalScale(Vec3(k, k, 1));
  }
  // Blinks now and then; the pupils drift a little, looking ahead.
  if (eyes_ && eyes_->gameObject().activeSelf()) {
    blinkIn_ -= dt;
    if (blinkIn_ <= 0) {
      blinkLeft_ = 0.13f;
      // The clock itself supplies the variation: the next blink comes 2.2 to 4.6 seconds later.
      blinkIn_ = 2.2f + std::fmod(clock_ * 7.31f, 2.4f);
    }
    blinkLeft_ = std::max(0.0f, blinkLeft_ - dt);
    // Flattening the whole group shuts both eyes with their pupils.
    eyes_->transform().SetLocalScale(Vec3(1, blinkLeft_ > 0 ? 0.12f : 1, 1));
    // A hungry blob looks straight up; otherwise the gaze wanders between 0.5 and 3.5 across and
    // between -3 and -1 in height.
    const Vec2 look = currentState == UICharacterStates::Hungry
                          ? Vec2(0, 2.5f)
                          : Vec2(2 + std::sin(clock_ * 0.9f) * 1.5f, -2 + std::sin(clock_ * 0.6f));
    // The 16 must match the eye positions given in Draw, or the pupils would leave their eyes.
    pupils_[0]->SetAnchoredPosition((Vec2(-16, 0) + look) * (size_ / 100));
    pupils_[1]->SetAnchoredPosition((Vec2(16, 0) + look) * (size_ / 100));
  }
  if (snore_ && snore_->gameObject().activeSelf()) {
    // The letters take two seconds to rise and then start again from below.
    float rise = std::fmod(clock_ * 0.5f, 1.0f);
    snore_->SetAnchoredPosition(Vec2(rise * 6, rise * 14) * (size_ / 100));
  }
  if (currentState == UICharacterStates::Idle || currentState == UICharacterStates::Happy) {
    soundIn_ -= dt;
    if (soundIn_ <= 0) {
      // With no soundAllowed set, sounds are allowed. A refusal also draws a new wait, so the
      // question is not repeated in the next frame.
      if (!soundAllowed || soundAllowed()) PlaySound();
      soundIn_ = VectorExtension::RandomVec(randomTime);
    }
  }
}

void UICharacterController::PlaySound() {
  SoundManager* sound = SoundManager::Instance();
  AudioConfigDatabase* config = AudioConfigDatabase::Instance();
  // Without a sound manager or its configuration the blob stays silent.
  if (!sound || !config) return;
  // A happy blob cheers about half the time and otherwise makes its idle sound.
  const bool cheer = currentState == UICharacterStates::Happy && VectorExtension::RandomVec(Vec2(0, 1)) > 0.5f;
  sound->CreateOneShot(cheer ? config->characterHappy : config->characterIdle);
}

}  // namespace game
