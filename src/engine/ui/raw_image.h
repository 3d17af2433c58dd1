#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {
class Texture;
}  // namespace engine

namespace engine::ui {

/// Shows a whole texture (a render texture too) in its rectangle, or the
/// part `uvRect` of it (texture coordinates, 0..1, v up).
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void PopulateMesh(UiMesh& mesh) const override;
  Vec2 preferredSize() const override;
};

}  // namespace engine::ui
