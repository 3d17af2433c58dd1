#pragma once

#include "engine/core/math_types.h"

namespace engine {

/// One corner of a drawn triangle: position (world units for world drawing,
/// pixels from the lower-left corner in the screen pass), texture coordinate
/// (0..1, v up) and a straight-alpha colour multiplied with the texture.
struct Vertex {
  Vec2 position{0};
  Vec2 uv{0};
  Color color;
};

/// How a draw uses the stencil buffer (8 bits, cleared with each camera).
struct StencilState {
  enum class Mode {
    None,      ///< ignores the stencil
    Write,     ///< writes `ref` wherever it draws
    Equal,     ///< draws only where the stencil holds `ref`
    NotEqual,  ///< draws only where the stencil does not hold `ref`
  };
  Mode mode = Mode::None;
  int ref = 1;
  /// False: a Write draw changes only the stencil, not the picture.
  bool writesColor = true;

  friend bool operator==(const StencilState&, const StencilState&) = default;
};

}  // namespace engine
