/*
 * Converts language numbers to names and platform codes to language numbers. Both tables are
 * indexed by the enum's value, so a change to the enum's order needs the same change in each.
 */
#include "game/foundation/system_language.h"

#include <array>

namespace game {
namespace {

constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch",
    "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese",
    "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
    "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown"};

// ISO 639-1 codes of the languages above, in the same order ("" where none).
constexpr std::array<std::string_view, 42> kIsoCodes = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu",
    "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro", "ru", "sh", "sk", "sl", "es", "sv", "th", "tr",
    "uk", "vi", "",   ""};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  auto index = static_cast<std::size_t>(language);
  // A negative value becomes a huge index in the cast, so it gets the last name, "Unknown", like a
  // value past the end.
  return index < kNames.size() ? kNames[index] : kNames.back();
}

SystemLanguage SystemLanguageFromCode(std::string_view code) {
  // The Chinese codes are settled before the search, which would otherwise find "zh" at index 6
  // and return plain `Chinese`.
  if (code == "zh-Hant") return SystemLanguage::ChineseTraditional;
  if (code == "zh" || code == "zh-Hans") return SystemLanguage::ChineseSimplified;
  // The table lists Norwegian as "no"; its two written forms are mapped here.
  if (code == "nb" || code == "nn") return SystemLanguage::Norwegian;
  for (std::size_t i = 0; i < kIsoCodes.size(); ++i) {
    // The whole code must match: "en" gives 10, `English`, while "en-US" gives `Unknown`.
    if (!kIsoCodes[i].empty() && kIsoCodes[i] == code) return static_cast<SystemLanguage>(i);
  }
  return SystemLanguage::Unknown;
}

}  // namespace game
