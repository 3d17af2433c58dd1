#pragma once

#include <string>
#include <string_view>

namespace engine {

/// What the game may ask of the device.
class DeviceInfo {
 public:
  static constexpr const char* kDeviceIdKey = "DeviceId";

  /// The device language from the locale (LC_ALL, else LC_MESSAGES, else
  /// LANG): "zh-Hans" for simplified Chinese, "zh-Hant" for traditional, else
  /// the lower-case language code ("en", "hu"); "en" when unset or "C".
  static std::string language();
  /// The same for one locale name such as "zh_TW.UTF-8".
  static std::string LanguageOfLocale(std::string_view locale);
  /// A random id (32 hex digits) made on first use and kept in the stored
  /// settings under "DeviceId".
  static std::string deviceUniqueIdentifier();
  /// Keeps the screen from dimming and locking (the screen saver) while on.
  static void SetKeepScreenAwake(bool awake);
};

}  // namespace engine
