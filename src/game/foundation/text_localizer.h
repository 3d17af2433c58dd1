#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"

namespace game {

/// Localizes the label on its own object each time it is enabled: the text
/// of `key` in the current language, bold for the Chinese scripts, normal
/// for English, the label's own style for any other language.
class TextLocalizer : public engine::Behaviour {
 public:
  /// Nothing: the text is left as it is (the style still follows the
  /// language).
  std::optional<std::string> key;

 protected:
  void OnEnable() override;
};

}  // namespace game
