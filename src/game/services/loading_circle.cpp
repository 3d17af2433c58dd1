/*
 * Lays dots in a ring and turns the whole ring in steps. Build places and shades the dots once;
 * after that Update rotates just the parent, and the shading travels with it.
 */
#include "game/services/loading_circle.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/palette.h"

namespace game {

LoadingCircle* LoadingCircle::Build(engine::ui::RectTransform& parent, float diameter) {
  using engine::Vec2;
  auto* ring = engine::ui::RectTransform::Create("LoadingCircle", &parent);
  ring->SetSizeDelta(Vec2(diameter));
  auto* circle = ring->gameObject().AddComponent<LoadingCircle>();
  // For a diameter of 100 the dots' centres lie at 38 and their edges at 46, inside the ring's 50.
  const float radius = diameter * 0.38f;
  const float dot = diameter * 0.16f;
  for (int i = 0; i < circle->steps; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(circle->steps) * 2 * std::numbers::pi_v<float>;
    auto* image = engine::ui::DefaultControls::CreateImage(*ring, Vec2(dot));
    image->SetSprite(engine::Sprites::Get("shapes/circle"));
    // A fading tail behind the brightest dot shows which way it turns.
    image->SetColor(Palette::primary.WithAlpha(0.15f + 0.85f * static_cast<float>(i) / static_cast<float>(circle->steps)));
    image->raycastTarget = false;
    // Sine for x and cosine for y put dot 0 at the top and go clockwise: dot 3 of 12 is at the
    // right.
    image->rectTransform().SetAnchoredPosition(Vec2(radius * std::sin(a), radius * std::cos(a)));
  }
  return circle;
}

void LoadingCircle::OnEnable() {
  lastStep_ = engine::Time::realtimeSinceStartup();
  // Twelve steps give -30 degrees, one dot's spacing; negative is clockwise.
  angle_ = -360.0f / static_cast<float>(steps);
}

void LoadingCircle::Update() {
  const double now = engine::Time::realtimeSinceStartup();
  // A long frame still gives one step, with no catching up.
  if (now - lastStep_ <= delay) return;
  lastStep_ = now;
  gameObject().transform().Rotate(engine::Vec3(0, 0, angle_));
}

}  // namespace game
