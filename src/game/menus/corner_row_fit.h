#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace game {

/// On a screen's top corner rows (see MenuLayout::CornerRow): when the rows
/// side by side need more than the screen's width (a tall, narrow phone),
/// every row shrinks by the same factor toward its corner, so buttons and
/// counters never run into one another. Checked every frame.
class CornerRowFit : public engine::Behaviour {
 public:
  /// Room kept between the rows and at the screen's edges, in canvas units.
  static constexpr float kGap = 40;

  /// The rows' scale for the width their contents need side by side.
  static float ScaleFor(const std::vector<float>& rowWidths, float parentWidth);

 protected:
  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace game
