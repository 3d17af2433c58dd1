#include "game/lab/image_filler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace game {

void ImageFiller::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
  newFillAmount_ = fillAmount;
  filling_ = false;
}

void ImageFiller::SetNewFillAmount(float amount) {
  newFillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  filling_ = newFillAmount_ != fillAmount;
}

void ImageFiller::Update() {
  if (!filling_) return;
  fillAmount += (newFillAmount_ - fillAmount) * std::min(engine::Time::deltaTime() * fillSpeed, 1.0f);
  if (std::abs(fillAmount - newFillAmount_) < 0.01f) {
    fillAmount = newFillAmount_;
    filling_ = false;
  }
}

}  // namespace game
