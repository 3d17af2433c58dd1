/*
 * Looks up texts for the service screens and fills their numbered slots. Get and IsChinese both
 * work without a localization manager: the first returns the key, the second false.
 */
#include "game/services/service_texts.h"

#include <vector>

#include "game/foundation/localization_manager.h"

namespace game {

std::string ServiceTexts::Get(std::string_view key) {
  LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetString(key) : std::string(key);
}

std::string ServiceTexts::Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i);
      // Takes one or two characters between the braces: "{12}" has a distance of 3 and passes,
      // "{}" and "{123}" do not.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        std::size_t index = 0;
        bool digits = true;
        for (char c : pattern.substr(i + 1, close - i - 1)) {
          digits = digits && c >= '0' && c <= '9';
          index = index * 10 + static_cast<std::size_t>(c - '0');
        }
        if (digits && index < values.size()) {
          out += values[index];
          // Jumps to the closing brace, so inserted text is never searched for slots. With one
          // argument "a", "{0}/{7}" becomes "a/{7}".
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

bool ServiceTexts::IsChinese() {
  LocalizationManager* texts = LocalizationManager::Instance();
  return texts && texts->IsChinese();
}

}  // namespace game
