#include "engine/render/material.h"

#include "engine/render/render_system.h"

namespace engine {

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
  auto material = std::make_shared<Material>();
  material->shader_ = shader ? std::move(shader) : Shader::Find("Sprites/Default");
  return material;
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

std::shared_ptr<Material> Material::Default() {
  RenderSystem* system = RenderSystem::Get();
  if (!system) return Create();
  auto& material = system->defaultMaterial();
  if (!material) material = Create();
  return material;
}

}  // namespace engine
