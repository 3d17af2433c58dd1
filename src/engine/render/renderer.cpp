/*
 * Ties a drawable component to the render system and prepares what its draws need. The constructor
 * joins the system's list if there is a system, and the destructor leaves it. At draw time
 * MakeDrawState merges the material, the overrides and the stencil into one state.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"

namespace engine {

Renderer::Renderer() : system_(RenderSystem::Get()) {
  if (system_) system_->AddRenderer(this);
}

Renderer::~Renderer() {
  if (system_) system_->RemoveRenderer(this);
}

// Dropping the private copy lets the new material show, because MakeDrawState prefers the copy. Do
// not use a reference from material() after this call.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial_ = std::move(material);
  ownMaterial_.reset();
}

Material& Renderer::material() {
  if (!ownMaterial_) {
    ownMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : Material::Default()->Clone();
  }
  return *ownMaterial_;
}

DrawState Renderer::MakeDrawState(const Texture* texture) const {
  DrawState state;
  state.texture = texture;
  state.material = ownMaterial_ ? ownMaterial_.get() : sharedMaterial_.get();
  state.overrides = overrides_.IsEmpty() ? nullptr : &overrides_;
  state.stencil = stencil_;
  const Material* material = state.material;
  // The renderer's own stencil wins; the material's applies only when that mode is None. A named
  // reference value is read from the overrides first, then the material, and rounded: 2.6 gives 3,
  // and a name found in neither gives 0.
  if (stencil_.mode == StencilState::Mode::None && material) {
    state.stencil = material->stencil();
    const std::string& name = material->stencilRefProperty();
    if (!name.empty()) {
      const MaterialProperties& source = overrides_.Has(name) ? overrides_ : material->properties();
      state.stencil.ref = source.Has(name) ? static_cast<int>(std::lround(source.GetFloat(name))) : 0;
    }
  }
  return state;
}

Rect Renderer::LocalToWorldBounds(Rect local) const {
  const Mat4& m = transform().localToWorldMatrix();
  Vec2 lo(1e30f), hi(-1e30f);
  // All four corners are needed because rotation can make any of them the extreme: a 2 by 2 square
  // turned 45 degrees needs a box about 2.83 wide.
  for (Vec2 c : {Vec2(local.xMin(), local.yMin()), Vec2(local.xMax(), local.yMin()), Vec2(local.xMax(), local.yMax()),
                 Vec2(local.xMin(), local.yMax())}) {
    Vec2 w(m * Vec4(c, 0, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
