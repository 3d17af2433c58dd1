#pragma once

#include "engine/core/behaviour.h"

namespace engine::ui {

/// Clips everything below it to its rectangle (a scissor while drawing) and
/// lets the pointer hit nothing below it outside the rectangle. Nested
/// masks clip to the intersection.
class RectMask2D : public Behaviour {};

}  // namespace engine::ui
