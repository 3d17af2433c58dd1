/*
 * Builds a drop-shaped figure coloured by a recipe's liquids and animates it by mood. Create
 * stacks the pictures and passes the body, eyes and lids to the component; Update then moves and
 * scales the body and swaps eyes for lids to blink. The mood motion runs on a clock that
 * ChangeState restarts, while blinking has its own countdowns and carries on across mood changes.
 */
#include "game/menus/menu_blob_figure.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_pictograms.h"
#include "game/player/profile.h"
#include "game/player/recipe.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Color kInk = Color(0.16f, 0.14f, 0.22f);

Color LiquidColor(mResources liquid) {
  // The profile's table is the one the lab and the run use; the same shades
  // stand in before a profile exists.
  static constexpr Color kFallback[] = {Color::FromHex(0x5CCB4E), Color::FromHex(0x3FA4F0), Color::FromHex(0x2E2B3A),
                                        Color::FromHex(0xF0485A), Color::FromHex(0xF6F4F8)};
  // The number is both the key into the profile's table and the index into the fallback shades, so
  // their order must match mResources. The fallback also serves a liquid missing from the table,
  // and a number outside 0 to 4 gets the first shade.
  const int index = static_cast<int>(liquid);
  if (Profile* profile = Profile::Instance()) {
    auto it = profile->DictfluidColors().find(static_cast<fColors>(index));
    if (it != profile->DictfluidColors().end()) return it->second;
  }
  return index >= 0 && index < 5 ? kFallback[index] : kFallback[0];
}

Color Darker(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

}  // namespace

// The first liquid dominates and the second tints it by a quarter; further ones have no effect
// here. With the fallback green 5CCB4E and blue 3FA4F0, red goes from 92 to about 85 and blue from
// 78 to about 119.
Color MenuBlobFigure::BodyColor(const Recipe& recipe) {
  if (recipe.neededResources.empty()) return LiquidColor(mResources::Green);
  Color first = LiquidColor(recipe.neededResources.front());
  if (recipe.neededResources.size() < 2) return first;
  return Color::Lerp(first, LiquidColor(recipe.neededResources[1]), 0.25f);
}

MenuBlobFigure* MenuBlobFigure::Create(ui::RectTransform& parent, const Recipe& recipe, float size) {
  ui::RectTransform* root = ui::RectTransform::Create("MenuBlob", &parent);
  root->SetSizeDelta(Vec2(size));
  const float s = size;
  const Color color = BodyColor(recipe);
  // The last liquid colours the spots, so with three liquids the second shows in the tint and the
  // third in the spots. A single liquid makes the accent equal to the body, and the spots are left
  // out.
  const Color accent = recipe.neededResources.size() > 1 ? LiquidColor(recipe.neededResources.back()) : color;
  auto circle = engine::Sprites::Get("shapes/circle");

  // A child of the root and not of the body, so it stays on the ground while the body hops and
  // stretches.
  MenuArt::Picture(*root, "Shadow", MenuPictograms::SoftShadow(), Vec2(s * 0.8f, s * 0.2f), Color(0.1f, 0.1f, 0.2f, 0.35f),
                   Vec2(0, -s * kFootDrop));
  ui::RectTransform* body = ui::RectTransform::Create("Body", root);
  body->SetSizeDelta(Vec2(s));
  // Squash and stretch keep the drop on the ground.
  body->SetPivot(Vec2(0.5f, 0.05f));
  // Update computes the same resting place from the root's height, so a change here must be made
  // there too.
  body->SetAnchoredPosition(Vec2(0, -s * kFootDrop));
  auto drop = MenuPictograms::Drop();
  const Vec2 c(0);  // the drop's picture fills the body, its foot on the pivot
  MenuArt::Picture(*body, "Outline", drop, Vec2(s), Darker(color, 0.62f), c);
  // Slightly smaller and raised, which makes the outline heavier at the foot: for size 100 it
  // shows 4 units below and 2 above.
  MenuArt::Picture(*body, "Fill", drop, Vec2(s * 0.94f), color, c + Vec2(0, s * 0.01f));
  MenuArt::Picture(*body, "Belly", circle, Vec2(s * 0.52f, s * 0.34f), Color::Lerp(color, Color(1, 1, 1), 0.2f),
                   c + Vec2(0, -s * 0.17f));
  if (!(accent == color)) {
    MenuArt::Picture(*body, "Spot", circle, Vec2(s * 0.12f), accent.WithAlpha(0.85f), c + Vec2(-s * 0.23f, -s * 0.12f));
    MenuArt::Picture(*body, "Spot", circle, Vec2(s * 0.08f), accent.WithAlpha(0.85f), c + Vec2(s * 0.25f, -s * 0.02f));
  }
  MenuArt::Picture(*body, "Gloss", circle, Vec2(s * 0.16f, s * 0.09f), Color(1, 1, 1, 0.65f),
                   c + Vec2(-s * 0.2f, s * 0.2f));
  MenuArt::Picture(*body, "Glint", circle, Vec2(s * 0.05f), Color(1, 1, 1, 0.7f), c + Vec2(-s * 0.09f, s * 0.25f));

  ui::RectTransform* eyes = ui::RectTransform::Create("Eyes", body);
  eyes->SetSizeDelta(Vec2(s * 0.5f, s * 0.2f));
  eyes->SetAnchoredPosition(c + Vec2(s * 0.02f, -s * 0.04f));
  // Lids form a second group at the same spot as the eyes, so a blink can hide one group and show
  // the other.
  ui::RectTransform* lids = ui::RectTransform::Create("Lids", body);
  lids->SetSizeDelta(Vec2(s * 0.5f, s * 0.2f));
  lids->SetAnchoredPosition(eyes->anchoredPosition());
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 at(side * s * 0.12f, 0);
    MenuArt::Picture(*eyes, "Eye", circle, Vec2(s * 0.14f, s * 0.17f), Color(0.98f, 0.98f, 0.97f), at);
    // The pupil's shift is not multiplied by `side`, so both eyes look the same way instead of
    // squinting.
    MenuArt::Picture(*eyes, "Pupil", circle, Vec2(s * 0.075f, s * 0.095f), kInk, at + Vec2(s * 0.028f, -s * 0.01f));
    MenuArt::Picture(*eyes, "EyeGlint", circle, Vec2(s * 0.028f), Color(1, 1, 1), at + Vec2(s * 0.045f, s * 0.025f));
    MenuArt::Picture(*lids, "Lid", circle, Vec2(s * 0.13f, s * 0.03f), Darker(color, 0.45f), at + Vec2(0, -s * 0.02f));
  }
  // Starts with open eyes; Update turns the lids on for a blink.
  lids->gameObject().SetActive(false);
  MenuArt::Picture(*body, "Mouth", circle, Vec2(s * 0.09f, s * 0.05f), kInk, c + Vec2(s * 0.05f, -s * 0.15f));

  auto* figure = root->gameObject().AddComponent<MenuBlobFigure>();
  figure->body = body;
  figure->eyes = eyes;
  figure->lids = lids;
  return figure;
}

void MenuBlobFigure::ChangeState(MenuBlobMood state) {
  state_ = state;
  // Restarting the clock makes a hop begin on the ground and a breath at normal size. Setting the
  // current mood again restarts it too.
  time_ = 0;
}

void MenuBlobFigure::Update() {
  // Unscaled time keeps the figure moving when game time is slowed or stopped.
  const float dt = engine::Time::unscaledDeltaTime();
  time_ += dt;
  if (!body) return;
  float sx = 1, sy = 1, lift = 0;
  // The unscaled width: the squash below changes the local scale and not this size, so the hop
  // height does not feed back on itself.
  const float size = body->sizeDelta().x;
  switch (state_) {
    case MenuBlobMood::Idle: {
      // One breath takes about 2.4 seconds. Width and height move in opposite directions, down to
      // 0.98 wide at 1.03 high.
      float breath = std::sin(time_ * 2.6f);
      sx = 1 - 0.02f * breath;
      sy = 1 + 0.03f * breath;
      break;
    }
    case MenuBlobMood::Happy: {
      float phase = std::fmod(time_ * 1.7f, 1.0f);
      // A parabola over one hop, 0 at both ends and 1 in the middle, at 1.7 hops a second. A body
      // of size 100 rises 12 units at the top.
      float air = 4 * phase * (1 - phase);
      lift = air * size * 0.12f;
      // Squashed on landing, stretched in the air.
      float squash = air < 0.25f ? (0.25f - air) * 0.6f : 0;
      // On the ground squash is 0.25 * 0.6 = 0.15, giving 1.15 by 0.85. It fades out by air 0.25,
      // and at the top the body is 0.96 by 1.05.
      sx = 1 + squash - 0.04f * air;
      sy = 1 - squash + 0.05f * air;
      break;
    }
    case MenuBlobMood::Sad:
      // Stays low and wide, with the height swaying slowly between 0.92 and 0.94.
      sx = 1.05f;
      sy = 0.93f + 0.01f * std::sin(time_ * 1.3f);
      break;
  }
  body->transform().SetLocalScale(Vec3(sx, sy, 1));
  const Vec2 rest(0, -body->parentRect()->sizeDelta().y * kFootDrop);
  body->SetAnchoredPosition(rest + Vec2(0, lift));
  if (eyes && state_ == MenuBlobMood::Sad) eyes->transform().SetLocalScale(Vec3(1, 0.8f, 1));
  // Undoes the narrowed eyes after leaving Sad; without this they would keep the 0.8 height.
  if (eyes && state_ != MenuBlobMood::Sad) eyes->transform().SetLocalScale(Vec3(1));

  if (!lids) return;
  // A positive blinkLeft_ means the eyes are shut. The early return holds nextBlink_ still
  // meanwhile, so the pause is counted from the moment the eyes open.
  if (blinkLeft_ > 0) {
    blinkLeft_ -= dt;
    if (blinkLeft_ > 0) return;
    lids->gameObject().SetActive(false);
    if (eyes) eyes->gameObject().SetActive(true);
    return;
  }
  nextBlink_ -= dt;
  if (nextBlink_ > 0) return;
  lids->gameObject().SetActive(true);
  if (eyes) eyes->gameObject().SetActive(false);
  // Shut for 0.09 seconds, then open for a random 1.2 to 3.5 seconds, so the blinking has no fixed
  // beat.
  blinkLeft_ = 0.09f;
  nextBlink_ = std::uniform_real_distribution<float>(1.2f, 3.5f)(random_);
}

}  // namespace game
