#include "engine/render/renderer.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/render_system.h"

namespace engine {

Renderer::Renderer() : system_(RenderSystem::Get()) {
  if (system_) system_->AddRenderer(this);
}

Renderer::~Renderer() {
  if (system_) system_->RemoveRenderer(this);
}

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

}  // namespace engine
