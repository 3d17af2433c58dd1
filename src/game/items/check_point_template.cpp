/*
 * Paints the checkpoint's pictures and assembles its template: a root with the trigger box, and
 * children for the beam, its glow, the two end pads, the spawn point and the editor's flag.
 * BuildCheckPoint hands these children to the CheckPoint component, which later moves and
 * stretches them to fit the level. The sizes and heights given here are therefore mostly starting
 * values.
 */
#include "game/items/check_point_template.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/check_point.h"
#include "game/items/item_painter.h"
#include "game/items/item_template_parts.h"
#include "game/items/level_item_catalogue.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using P = ItemPainter;
using Mode = engine::SpriteRenderer::DrawMode;

// A cool teal, apart from the platforms' and the pickups' colours: a beam
// reads as a place, not as something to catch.
constexpr Color kBeam = Color::FromHex(0x5CF2D6);
constexpr Color kSteel = Color::FromHex(0x5B6A86);
constexpr Color kInk = Color::FromHex(0x2A3146);

// The beam: bright in the middle, fading to the sides; the same all the
// way up, so it stretches to any height.
std::shared_ptr<engine::Sprite> BeamPicture(const char* name, float strength) {
  // Beam and glow differ in strength, so they need names of their own: the name identifies the
  // finished picture.
  return P::Once(name, [name, strength] {
    P p({1.6f, 1.0f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Fill(P::Box({w / 2, h / 2}, {w / 2, h}, 0), [w, strength](Vec2 at) {
      // t runs from 1 in the middle to 0 at the sides. At strength 0.55 the alpha is 0.55 in the
      // middle, 0.55 * 0.5 * 0.8 = 0.22 halfway out and 0 at the edge.
      const float t = 1 - std::abs(at.x - w / 2) / (w / 2);
      return kBeam.WithAlpha(strength * t * (0.6f + 0.4f * t));
    });
    // A narrow, paler core over the gradient. Strength 0.55 gives it an alpha of 0.88; the limit
    // of 1 takes hold above 0.625.
    p.Fill(P::Box({w / 2, h / 2}, {w * 0.08f, h}, 0), Lighter(kBeam, 0.6f).WithAlpha(std::min(1.0f, strength * 1.6f)));
    return p.Register(name);
  });
}

// The emitter the beam stands on: a rounded steel pad with a lit lens.
std::shared_ptr<engine::Sprite> BasePicture() {
  return P::Once("items/checkpoint-base", [] {
    P p({1.8f, 0.7f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Shadow(P::Box({w / 2, h * 0.3f}, {w * 0.42f, h * 0.18f}, 6), Color(0.1f, 0.1f, 0.2f, 0.35f), 5);
    p.Fill(P::Box({w / 2, h * 0.4f}, {w / 2 - 3, h * 0.36f}, 12), P::Vertical(Darker(kSteel, 0.2f), Lighter(kSteel, 0.25f), 4, h),
           P::kOutline, kInk);
    p.Fill(P::Ellipse({w / 2, h * 0.72f}, {w * 0.22f, h * 0.17f}), Lighter(kBeam, 0.3f), 2.5f, Darker(kBeam, 0.45f));
    p.Fill(P::Capsule({w * 0.2f, h * 0.62f}, {w * 0.34f, h * 0.62f}, 2), P::kShine.WithAlpha(0.45f));
    return p.Register("items/checkpoint-base", {0.5f, 0.3f});
  });
}

// The editor's marker over the cell: a flag on a pole.
std::shared_ptr<engine::Sprite> FlagPicture() {
  return P::Once("items/checkpoint-flag", [] {
    P p({1.4f, 1.8f});
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.Fill(P::Capsule({w * 0.3f, 6}, {w * 0.3f, h - 8}, 4), Lighter(kSteel, 0.3f), 2.5f, kInk);
    p.Fill(P::Polygon({{w * 0.34f, h - 10}, {w * 0.92f, h - 28}, {w * 0.34f, h - 48}}),
           P::Vertical(Darker(kBeam, 0.15f), Lighter(kBeam, 0.2f), h - 48, h - 10), P::kOutline, Darker(kBeam, 0.55f));
    return p.Register("items/checkpoint-flag");
  });
}

GameObject* BuildCheckPoint() {
  GameObject* root = GameObject::Create("Checkpoint");
  // Only the width of 1.2 lasts, as CheckPoint::Awake remembers it; FitBeam replaces the height
  // and the offset.
  AddBox(*root, {1.2f, 2.1f}, {0, 0}, true);

  GameObject* beam = AddChild("Beam", *root, Vec3(0));
  // Sliced mode lets FitBeam stretch the picture through SetSize without scaling the object and,
  // with it, the glow below.
  auto* beamPicture = AddPicture(*beam, BeamPicture("items/checkpoint-beam", 0.55f), -4, Mode::Sliced);
  // A child of the beam, so it follows when FitBeam moves the beam's middle and needs only its
  // length set.
  GameObject* glow = AddChild("Glow", *beam, Vec3(0));
  AddPicture(*glow, BeamPicture("items/checkpoint-glow", 0.5f), -3, Mode::Sliced);
  GameObject* bottom = AddChild("Bottom", *root, {0, -1.05f, 0});
  AddPicture(*bottom, BasePicture(), 1);
  // The same pad turned over, so that it hangs from the ceiling. FitBeam later moves both pads to
  // the real ends.
  GameObject* top = AddChild("Top", *root, {0, 1.05f, 0});
  AddPicture(*top, BasePicture(), 1)->SetFlipY(true);
  // Stands at the root's centre, the same point SpawnPosition falls back to without it.
  GameObject* spawn = AddChild("SpawnPoint", *root, Vec3(0));
  GameObject* marker = AddChild("Marker", *root, {0, 0.2f, 0});
  AddPicture(*marker, FlagPicture(), 2);

  auto* item = root->AddComponent<CheckPoint>();
  item->beam = beamPicture;
  // Only the glow is switched off on use, so a used checkpoint still shows its beam.
  item->visualEffect = glow;
  item->top = top;
  item->bottom = bottom;
  item->spawnPoint = spawn;
  item->editorMarker = marker;
  return root;
}

}  // namespace

void RegisterCheckPointTemplate() { RegisterItemTemplate(ItemTemplatePath("Checkpoint"), [] { return BuildCheckPoint(); }); }

}  // namespace game
