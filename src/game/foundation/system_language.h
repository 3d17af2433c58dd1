#pragma once

#include <string_view>

namespace game {

/// The platform's system-language numbers, in its order; texts name a
/// language by these codes.
enum class SystemLanguage : int {
  Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English = 10, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian = 20, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
  Russian = 30, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
  ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

/// The code's name as the platform spells it ("English", "ChineseSimplified").
std::string_view SystemLanguageName(SystemLanguage language);
/// The language of the platform's language code ("en", "de", "zh-Hans",
/// "zh-Hant"; see engine::DeviceInfo::language).
SystemLanguage SystemLanguageFromCode(std::string_view code);

}  // namespace game
