/*
 * Derives a language code from the environment, keeps a random id in the stored settings and
 * switches the screen saver through SDL.
 */
#include "engine/platform/device_info.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>

#include <SDL.h>

#include "engine/storage/player_prefs.h"

namespace engine {

// For example, "zh_TW.UTF-8" is cut to "zh_TW", split into "zh" and "tw", and gives "zh-Hant".
std::string DeviceInfo::LanguageOfLocale(std::string_view locale) {
  // "language[_territory][.codeset][@modifier]"
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  std::string_view code = name.substr(0, name.find_first_of("_-"));
  // With no separator, as in "hu", substr(3) on two characters would throw, hence the size test.
  std::string territory(name.size() > code.size() ? name.substr(code.size() + 1) : std::string_view());
  std::string lang(code);
  auto lower = [](std::string& s) {
    // Taking unsigned char matters: tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  };
  lower(lang);
  lower(territory);
  if (lang.empty() || lang == "c" || lang == "posix" ||
      !std::all_of(lang.begin(), lang.end(), [](unsigned char c) { return std::isalpha(c); })) {
    return "en";
  }
  if (lang == "zh") {
    bool traditional = territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant";
    return traditional ? "zh-Hant" : "zh-Hans";
  }
  return lang;
}

std::string DeviceInfo::language() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (const char* value = std::getenv(variable); value && *value) return LanguageOfLocale(value);
  }
  return "en";
}

std::string DeviceInfo::deviceUniqueIdentifier() {
  std::string id = PlayerPrefs::GetString(kDeviceIdKey);
  if (!id.empty()) return id;
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {  // 128 random bits
    std::uint32_t word = random();
    for (int j = 0; j < 4; ++j) {
      // The low half of each byte is written first, so 0x4f becomes "f4".
      id += kHex[(word >> (j * 8)) & 0xf];
      id += kHex[(word >> (j * 8 + 4)) & 0xf];
    }
  }
  PlayerPrefs::SetString(kDeviceIdKey, id);
  // Saved at once, as an id lost in a crash would be replaced by a different one.
  PlayerPrefs::Save();
  return id;
}

void DeviceInfo::SetKeepScreenAwake(bool awake) {
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace engine
