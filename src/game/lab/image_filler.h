#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// A filled image whose fill eases toward a target: a glass's energy bar.
/// A marker (`ps`) rides the fill line from `bot` to `top`, shifted by the
/// two curves at the fill amount; it is placed only when all three are set.
/// Game time.
class ImageFiller : public engine::ui::Image {
 public:
  float FillAmount() const { return fillAmount; }
  /// Fills at once, stops any easing and places the marker.
  void SetFillAmount(float amount);
  /// Eases toward `amount` from the next frame on; a target closer than 0.01
  /// is snapped to.
  void SetNewFillAmount(float amount);
  float NewFillAmount() const { return newFillAmount_; }
  bool filling() const { return filling_; }

  /// Share of the remaining way covered per second.
  float fillSpeed = 6;
  /// The ends of the fill line and the marker, siblings under one parent.
  engine::Handle<engine::ui::RectTransform> top, bot, ps;
  engine::AnimationCurve xCurve, yCurve;
  /// Where the marker was placed last.
  engine::Vec2 pos{0};

 protected:
  void Update() override;

 private:
  void PlaceMarker();

  float newFillAmount_ = 1;
  bool filling_ = false;
};

}  // namespace game
