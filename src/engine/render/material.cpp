/*
 * Creates materials and edits their main texture's tiling. Scale and offset share one vector,
 * _MainTex_ST, with scale in x and y and offset in z and w, so each setter reads it first and
 * keeps the other half.
 */
#include "engine/render/material.h"

#include "engine/render/render_system.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
  auto material = std::make_shared<Material>();
  material->shader_ = shader ? std::move(shader) : Shader::Find("Sprites/Default");
  return material;
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

// The shared default is made on first use and kept in the render system; without a system each
// call returns a new, separate material.
std::shared_ptr<Material> Material::Default() {
  RenderSystem* system = RenderSystem::Get();
  if (!system) return Create();
  auto& material = system->defaultMaterial();
  if (!material) material = Create();
  return material;
}

void Material::SetTextureOffset(Vec2 offset) {
  // An unset property reads as (1, 1, 0, 0): scale 1, no offset.
  Vec4 st = properties_.GetVector("_MainTex_ST", Vec4(1, 1, 0, 0));
  properties_.SetVector("_MainTex_ST", Vec4(st.x, st.y, offset.x, offset.y));
}

void Material::SetTextureScale(Vec2 scale) {
  Vec4 st = properties_.GetVector("_MainTex_ST", Vec4(1, 1, 0, 0));
  properties_.SetVector("_MainTex_ST", Vec4(scale.x, scale.y, st.z, st.w));
}

Vec2 Material::textureOffset() const {
  Vec4 st = properties_.GetVector("_MainTex_ST", Vec4(1, 1, 0, 0));
  return Vec2(st.z, st.w);
}

Vec2 Material::textureScale() const {
  Vec4 st = properties_.GetVector("_MainTex_ST", Vec4(1, 1, 0, 0));
  return Vec2(st.x, st.y);
}

void Material::SetStencil(StencilState stencil, std::string refProperty) {
  stencil_ = stencil;
  stencilRefProperty_ = std::move(refProperty);
}

}  // namespace engine
