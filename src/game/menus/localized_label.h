#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

/// Localizes the label on its own object each time it is shown: the key's
/// text in the current language, bold when asked for and always in the
/// Chinese scripts. `Refresh` does it at once (after a language change).
class LocalizedLabel : public engine::Behaviour {
 public:
  std::string key;
  bool bold = false;

  void Refresh();
  /// The key's text in the current language (the key itself without a
  /// localization).
  static std::string Text(const char* key);
  /// Every label under `root`, shown or not, in the current language.
  static void RefreshAll(engine::GameObject& root);

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace game
