#pragma once

#include <memory>
#include <string_view>

#include <string>

#include "engine/render/material_properties.h"
#include "engine/render/shader.h"
#include "engine/render/vertex.h"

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

  /// The main texture's offset and scale ("_MainTex_ST": scale in x, y and
  /// offset in z, w), applied to the uvs by the standard vertex shader.
  /// Textures wrap only when set to Texture::Wrap::Repeat.
  void SetTextureOffset(Vec2 offset);
  void SetTextureScale(Vec2 scale);
  Vec2 textureOffset() const;
  Vec2 textureScale() const;

  /// The stencil use of every renderer drawn with this material (a renderer's
  /// own StencilState, when not None, wins). With `refProperty` set (e.g.
  /// "_StencilValue"), the reference is that int or float value, read from
  /// the renderer's overrides first, then from the material.
  void SetStencil(StencilState stencil, std::string refProperty = "");
  const StencilState& stencil() const { return stencil_; }
  const std::string& stencilRefProperty() const { return stencilRefProperty_; }

  const MaterialProperties& properties() const { return properties_; }
  MaterialProperties& properties() { return properties_; }

 private:
  std::shared_ptr<Shader> shader_;
  MaterialProperties properties_;
  StencilState stencil_;
  std::string stencilRefProperty_;
};

}  // namespace engine
