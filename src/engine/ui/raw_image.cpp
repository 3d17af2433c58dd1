/*
 * Draws a texture region as one tinted quad and asks for that region's size in texels.
 */
#include "engine/ui/raw_image.h"

#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void RawImage::PopulateMesh(UiMesh& mesh) const {
  Rect r = rectTransform().rect();
  mesh.AddQuad(texture.get(), Vec2(r.xMin(), r.yMin()), Vec2(r.xMax(), r.yMax()), Vec2(uvRect.xMin(), uvRect.yMin()),
               Vec2(uvRect.xMax(), uvRect.yMax()), color());
}

Vec2 RawImage::preferredSize() const {
  // Negative means no wish; LayoutUtility's maximum, starting at 0, discards it.
  if (!texture) return Vec2(-1);
  return Vec2(texture->width() * uvRect.width, texture->height() * uvRect.height);
}

}  // namespace engine::ui
