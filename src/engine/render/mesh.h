#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math_types.h"

namespace engine {

/// Triangles built at run time: positions in local units, with optional
/// per-vertex colours and texture coordinates (missing ones are white and 0).
struct Mesh {
  std::vector<Vec2> vertices;
  std::vector<Color> colors;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> triangles;  ///< three indices per triangle

  void Clear() { vertices.clear(); colors.clear(); uvs.clear(); triangles.clear(); }
  /// The local box around the vertices.
  Rect bounds() const;
  /// False when an index points past the vertices or the count is not a multiple of three.
  bool IsValid() const;
};

}  // namespace engine
