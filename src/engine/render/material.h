#pragma once

#include <memory>
#include <string_view>

#include "engine/render/material_properties.h"
#include "engine/render/shader.h"

namespace engine {

/// A shader with named values. A material is shared by every renderer that
/// uses it; a renderer changes values for itself alone through its
/// overrides (Renderer::properties()) or its own copy (Renderer::material()).
class Material {
 public:
  /// A material on `shader` (null: the default sprite shader).
  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader = nullptr);
  /// A copy with the same shader and values.
  std::shared_ptr<Material> Clone() const;
  /// The shared default sprite material.
  static std::shared_ptr<Material> Default();

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  void SetInt(std::string_view name, int value) { properties_.SetInt(name, value); }
  void SetVector(std::string_view name, Vec4 value) { properties_.SetVector(name, value); }
  void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { properties_.SetTexture(name, std::move(value)); }
  float GetFloat(std::string_view name, float fallback = 0) const { return properties_.GetFloat(name, fallback); }
  int GetInt(std::string_view name, int fallback = 0) const { return properties_.GetInt(name, fallback); }
  Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(0)) const { return properties_.GetVector(name, fallback); }
  Color GetColor(std::string_view name, Color fallback = Color()) const { return properties_.GetColor(name, fallback); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const { return properties_.GetTexture(name); }
  bool HasProperty(std::string_view name) const { return properties_.Has(name); }

  const MaterialProperties& properties() const { return properties_; }
  MaterialProperties& properties() { return properties_; }

 private:
  std::shared_ptr<Shader> shader_;
  MaterialProperties properties_;
};

}  // namespace engine
