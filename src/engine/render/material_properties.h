#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math_types.h"

namespace engine {

class Texture;

/// Named shader values: float, int, vector, colour and texture. Used by a
/// material, by a renderer's own overrides and for the global values.
class MaterialProperties {
 public:
  using Value = std::variant<float, int, Vec4, Color, std::shared_ptr<Texture>>;

  void SetFloat(std::string_view name, float value) { Set(name, value); }
  void SetInt(std::string_view name, int value) { Set(name, value); }
  void SetVector(std::string_view name, Vec4 value) { Set(name, value); }
  void SetColor(std::string_view name, Color value) { Set(name, value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { Set(name, std::move(value)); }

  /// The stored value, or `fallback` when there is none of that type.
  float GetFloat(std::string_view name, float fallback = 0) const;
  int GetInt(std::string_view name, int fallback = 0) const;
  Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(0)) const;
  Color GetColor(std::string_view name, Color fallback = Color()) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  bool Has(std::string_view name) const;
  void Remove(std::string_view name);
  void Clear() { values_.clear(); ++version_; }
  bool IsEmpty() const { return values_.empty(); }

  const std::vector<std::pair<std::string, Value>>& values() const { return values_; }
  /// Grows with every change (lets a batch tell an edited block apart).
  unsigned long long version() const { return version_; }

 private:
  void Set(std::string_view name, Value value);
  const Value* Lookup(std::string_view name) const;

  std::vector<std::pair<std::string, Value>> values_;
  unsigned long long version_ = 0;
};

}  // namespace engine
