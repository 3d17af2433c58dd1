#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace game {

/// The localized texts of the services' screens.
class ServiceTexts {
 public:
  /// The key's text in the current language; the key itself without a
  /// localization manager.
  static std::string Get(std::string_view key);
  /// Fills "{0}", "{1}", ... of `pattern` with `args`; other braces stay.
  static std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);
  /// Whether the current language is simplified or traditional Chinese.
  static bool IsChinese();
};

}  // namespace game
