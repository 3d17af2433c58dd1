#pragma once

#include "engine/core/behaviour.h"

namespace engine::ui {

/// Overrides the sizes a layout group reads from an object. Negative values
/// leave the object's own (its graphic's, or its own layout group's).
class LayoutElement : public Behaviour {
 public:
  /// Layout groups skip this object altogether.
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine::ui
