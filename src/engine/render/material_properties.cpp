/*
 * Keeps named shader values in a flat list that is searched from the front, so a name appears once
 * and holds its first place when its value changes. Setters go through one insert-or-replace step,
 * and getters look the name up and then check the stored type. Writes and successful removals
 * raise a version number, which lets a user of the block notice an edit without comparing values.
 */
#include "engine/render/material_properties.h"

#include <algorithm>

namespace engine {

// The version rises even when an equal value is stored again. Replacing also replaces the type:
// after SetFloat, SetInt on the same name leaves only the int.
void MaterialProperties::Set(std::string_view name, Value value) {
  ++version_;
  for (auto& [key, stored] : values_) {
    if (key == name) {
      stored = std::move(value);
      return;
    }
  }
  values_.emplace_back(std::string(name), std::move(value));
}

// The pointer leads into the vector, so it holds only until the next Set, Remove or Clear.
const MaterialProperties::Value* MaterialProperties::Lookup(std::string_view name) const {
  for (auto& [key, stored] : values_) {
    if (key == name) return &stored;
  }
  return nullptr;
}

float MaterialProperties::GetFloat(std::string_view name, float fallback) const {
  const Value* v = Lookup(name);
  if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
  // An int converts on reading, so a stored 3 gives 3.0. GetInt does not convert back: a stored
  // float yields its fallback.
  if (v && std::holds_alternative<int>(*v)) return static_cast<float>(std::get<int>(*v));
  return fallback;
}

int MaterialProperties::GetInt(std::string_view name, int fallback) const {
  const Value* v = Lookup(name);
  return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

Vec4 MaterialProperties::GetVector(std::string_view name, Vec4 fallback) const {
  const Value* v = Lookup(name);
  if (v && std::holds_alternative<Vec4>(*v)) return std::get<Vec4>(*v);
  if (v && std::holds_alternative<Color>(*v)) return std::get<Color>(*v).ToVec4();
  return fallback;
}

Color MaterialProperties::GetColor(std::string_view name, Color fallback) const {
  const Value* v = Lookup(name);
  if (v && std::holds_alternative<Color>(*v)) return std::get<Color>(*v);
  if (v && std::holds_alternative<Vec4>(*v)) {
    Vec4 c = std::get<Vec4>(*v);
    return Color(c.x, c.y, c.z, c.w);
  }
  return fallback;
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const {
  const Value* v = Lookup(name);
  return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v) : nullptr;
}

bool MaterialProperties::Has(std::string_view name) const { return Lookup(name) != nullptr; }

void MaterialProperties::Remove(std::string_view name) {
  auto it = std::find_if(values_.begin(), values_.end(), [&](auto& entry) { return entry.first == name; });
  if (it != values_.end()) {
    values_.erase(it);
    ++version_;
  }
}

}  // namespace engine
