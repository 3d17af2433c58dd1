/*
 * Animates an ink ripple on a UI image through shader values. Awake gives the image its own
 * material, Tap picks random wave values and starts Ripple, and Ripple changes the public fields
 * frame by frame while Update copies them to the material.
 */
#include "game/run/tap_indicator.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

void TapIndicator::Awake() {
  auto* image = gameObject().GetComponentInChildren<engine::ui::Image>(true);
  if (!image) return;
  image_ = image;
  mat_ = image->material ? image->material->Clone() : engine::Material::Create();
  image->material = mat_;
  image->SetEnabled(false);
}

void TapIndicator::Update() {
  if (!mat_) return;
  mat_->SetFloat(waveHeightPropertyName, waveHeight);
  mat_->SetFloat(decayPropertyName, decay);
  mat_->SetFloat(inkSizePropertyName, inkSize);
}

void TapIndicator::Tap() {
  // Any running ripple ends here, so two never write the same fields; a tap in the middle of a
  // ring starts it over.
  StopAllRoutines();
  if (mat_) {
    mat_->SetFloat(waveNumbersPropertyName, static_cast<float>(engine::Random::Range(3, 8)));
    mat_->SetFloat(noiseOffsetPropertyName, engine::Random::Range(0.0f, 1.0f));
    mat_->SetFloat(waveRotatePropertyName, engine::Random::Range(0.0f, 1.0f));
  }
  StartRoutine(Ripple());
}

engine::Routine TapIndicator::Ripple() {
  currentlyTapping_ = true;
  engine::ui::Image* image = image_.Get();
  if (image) image->SetEnabled(true);
  // The ring grows and its waves flatten while it fades.
  for (float t = 0; t < kTapSeconds; t += engine::Time::deltaTime()) {
    const float k = t / kTapSeconds;
    inkSize = k;
    decay = k;
    waveHeight = 1 - k;
    if ((image = image_.Get())) {
      // Halfway through, k is 0.5, which gives a scale of 0.8 and an alpha of 0.5.
      image->rectTransform().transform().SetLocalScale(engine::Vec3(0.4f + 0.8f * k, 0.4f + 0.8f * k, 1));
      image->SetColor(image->color().WithAlpha(1 - k));
    }
    co_await engine::NextFrame{};
  }
  if ((image = image_.Get())) image->SetEnabled(false);
  // The flag stays set for another 1.4 seconds after the ring is gone, 2 seconds in all.
  co_await engine::Seconds{kBusySeconds - kTapSeconds};
  currentlyTapping_ = false;
}

void TapIndicator::OnDisable() {
  StopAllRoutines();
  engine::Destroy(&gameObject());
}

}  // namespace game
