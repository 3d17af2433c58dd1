#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// A table of named values: what a message carries between scenes and what a
/// screen receives when it opens. Values are text, int32, bool, float, a
/// nested table, or any object one screen hands to another.
class ValueTable {
 public:
  ValueTable() = default;
  ValueTable(std::initializer_list<std::pair<const std::string, std::any>> values) : values_(values) {}

  void Set(std::string key, std::any value) { values_[std::move(key)] = std::move(value); }
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
  void Remove(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  bool IsEmpty() const { return values_.empty(); }
  std::size_t size() const { return values_.size(); }

  /// The value as T, or nothing when it is missing or of another type.
  template <class T>
  std::optional<T> Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    return std::nullopt;
  }
  /// A string value; a string literal stored as const char* reads too.
  std::optional<std::string> GetString(std::string_view key) const;
  /// The value's text form: text as it is, numbers in decimal, bools as
  /// "True"/"False"; nothing for a missing key or another kind of value.
  std::optional<std::string> GetText(std::string_view key) const;

  const std::map<std::string, std::any, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, std::any, std::less<>> values_;
};

}  // namespace game
