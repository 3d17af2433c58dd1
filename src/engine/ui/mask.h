#pragma once

#include "engine/core/behaviour.h"

namespace engine::ui {

/// Clips everything below it to the shape of the Graphic on the same object
/// (through the stencil buffer while drawing); the pointer hits nothing below
/// it outside that graphic's rectangle.
class Mask : public Behaviour {
 public:
  /// Whether the masking graphic is itself drawn.
  bool showMaskGraphic = true;
};

}  // namespace engine::ui
