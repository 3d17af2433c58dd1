/*
 * Reads stored values as text; the casts match the exact stored type, so a double or a long gives
 * nothing rather than being converted.
 */
#include "game/foundation/value_table.h"

namespace game {

std::optional<std::string> ValueTable::GetString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (auto* s = std::any_cast<std::string>(&it->second)) return *s;
  if (auto* c = std::any_cast<const char*>(&it->second)) return std::string(*c);
  return std::nullopt;
}

std::optional<std::string> ValueTable::GetText(std::string_view key) const {
  // Covers both stored string forms first, leaving only the other kinds to format below.
  if (auto s = GetString(key)) return s;
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  const std::any& v = it->second;
  if (auto* i = std::any_cast<int>(&v)) return std::to_string(*i);
  if (auto* b = std::any_cast<bool>(&v)) return std::string(*b ? "True" : "False");
  if (auto* f = std::any_cast<float>(&v)) {
    // Six decimals, then trailing zeros and a bare point go: 1.5 becomes "1.500000" and then
    // "1.5", 100 becomes "100." and then "100". The point stops the trimming before it reaches
    // whole digits.
    std::string text = std::to_string(*f);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  return std::nullopt;
}

}  // namespace game
