/*
 * Moves a fill amount toward a target by a fraction of the remaining gap each frame, and sets a
 * marker at the matching point between two ends whenever the amount changes.
 */
#include "game/lab/image_filler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace game {

void ImageFiller::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
  newFillAmount_ = fillAmount;
  filling_ = false;
  PlaceMarker();
}

void ImageFiller::SetNewFillAmount(float amount) {
  newFillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  filling_ = newFillAmount_ != fillAmount;
}

void ImageFiller::Update() {
  if (!filling_) return;
  // At 60 frames a second and speed 6 a step covers a tenth of the gap; the cap at 1 keeps a long
  // frame from overshooting.
  fillAmount += (newFillAmount_ - fillAmount) * std::min(engine::Time::deltaTime() * fillSpeed, 1.0f);
  if (std::abs(fillAmount - newFillAmount_) < 0.01f) {
    fillAmount = newFillAmount_;
    filling_ = false;
  }
  PlaceMarker();
}

void ImageFiller::PlaceMarker() {
  if (!top || !bot || !ps) return;
  const engine::Vec2 from = bot->anchoredPosition();
  pos = from + (top->anchoredPosition() - from) * fillAmount;
  pos += engine::Vec2(xCurve.Evaluate(fillAmount), yCurve.Evaluate(fillAmount));
  ps->SetAnchoredPosition(pos);
  if (!ps->gameObject().activeSelf()) ps->gameObject().SetActive(true);
}

}  // namespace game
