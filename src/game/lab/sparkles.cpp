/*
 * Build makes a row of child images once, and Update then moves and tints those same images from a
 * single clock. Burst and Rise pick which of two paths Update follows and set the clock back to
 * zero. Positions are computed afresh from the clock and the child's index, so no sparkle keeps
 * state of its own.
 */
#include "game/lab/sparkles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/lab/lab_art.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

Sparkles* Sparkles::Build(engine::ui::RectTransform& parent, const char* name, engine::Color color, int count,
                          float width) {
  auto* root = engine::ui::RectTransform::Create(name, &parent);
  root->SetSizeDelta(Vec2(width, 10));
  for (int i = 0; i < count; ++i) {
    const float size = 10 + (i % 3) * 5.0f;
    LabArt::Layer(*root, "Sparkle", i % 2 ? "shapes/circle" : "shapes/star", Vec2(0), Vec2(size), color);
  }
  auto* sparkles = root->gameObject().AddComponent<Sparkles>();
  sparkles->color_ = color;
  sparkles->width_ = width;
  return sparkles;
}

void Sparkles::Burst() {
  burst_ = true;
  clock_ = 0;
}

void Sparkles::Rise() {
  burst_ = false;
  clock_ = 0;
}

void Sparkles::Update() {
  clock_ += engine::Time::deltaTime();
  const auto& children = transform().children();
  const float n = static_cast<float>(std::max<std::size_t>(children.size(), 1));
  for (std::size_t i = 0; i < children.size(); ++i) {
    auto* image = children[i]->gameObject().GetComponent<engine::ui::Image>();
    auto* rect = engine::ui::RectTransform::Of(children[i]->gameObject());
    if (!image || !rect) continue;
    // The index becomes a fraction that serves as phase, angle and scatter: with 8 sparkles,
    // number 2 has k = 0.25.
    const float k = static_cast<float>(i) / n;
    if (burst_) {
      // Out all around, slowing, fading.
      const float u = std::min(clock_ / 0.6f, 1.0f);
      const float angle = k * 6.2831853f + 0.3f;
      const float reach = (0.6f + 0.4f * std::fmod(k * 7.3f, 1.0f)) * width_ * 0.8f;
      const float ease = 1 - (1 - u) * (1 - u);
      rect->SetAnchoredPosition(Vec2(std::cos(angle), std::sin(angle) * 0.7f + 0.3f) * (reach * ease));
      image->SetColor(color_.WithAlpha(1 - u));
      continue;
    }
    const float u = std::fmod(clock_ / seconds + k, 1.0f);
    // The fractional part of k * 13.7 scatters the columns repeatably; the sine adds a sway of 8
    // units.
    const float x = (std::fmod(k * 13.7f, 1.0f) - 0.5f) * width_ + std::sin((u + k) * 9) * 8;
    rect->SetAnchoredPosition(Vec2(x, u * height));
    rect->transform().SetLocalScale(Vec3(1 - u * 0.5f, 1 - u * 0.5f, 1));
    // The sine is zero at both ends, which hides the jump back to the bottom.
    image->SetColor(color_.WithAlpha(std::sin(u * 3.14159f)));
  }
}

}  // namespace game
