#include "engine/render/renderer.h"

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
  return state;
}

}  // namespace engine
