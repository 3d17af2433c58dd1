#pragma once

#include <vector>

#include "engine/core/math_types.h"

namespace engine {

/// Splits a simple polygon outline (either winding, not closed by a repeated
/// point) into convex pieces of at most `maxVertices` vertices each,
/// counter-clockwise: ear clipping, then merging neighbouring triangles
/// while the result stays convex. Duplicate and collinear points are
/// dropped. Returns no pieces for fewer than three usable points or a
/// self-crossing outline.
std::vector<std::vector<Vec2>> DecomposeConvex(std::vector<Vec2> outline, int maxVertices = 8);

}  // namespace engine
