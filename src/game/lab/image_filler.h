#pragma once

#include "engine/ui/image.h"

namespace game {

/// A filled image whose fill eases toward a target: a glass's energy bar.
/// Game time.
class ImageFiller : public engine::ui::Image {
 public:
  float FillAmount() const { return fillAmount; }
  /// Fills at once and stops any easing.
  void SetFillAmount(float amount);
  /// Eases toward `amount` from the next frame on; a target closer than 0.01
  /// is snapped to.
  void SetNewFillAmount(float amount);
  float NewFillAmount() const { return newFillAmount_; }
  bool filling() const { return filling_; }

  /// Share of the remaining way covered per second.
  float fillSpeed = 6;

 protected:
  void Update() override;

 private:
  float newFillAmount_ = 1;
  bool filling_ = false;
};

}  // namespace game
