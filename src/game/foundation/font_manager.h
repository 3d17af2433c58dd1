#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/font_library.h"

namespace game {

/// Maps language codes to fonts. No screen asks it yet: labels pick their
/// face from their text.
class FontManager : public engine::Behaviour {
 public:
  using Font = engine::FontLibrary::Face;
  struct FontEntry {
    std::string languageCode;
    Font font = Font::Regular;
  };

  /// The recorded instance, else the first in the loaded scenes, else one
  /// made from the "Font Manager" template.
  static FontManager* Instance();
  /// Registers the "Font Manager" template.
  static void RegisterTemplate();

  /// The font of the first entry for `languageCode`, else `defaultFont`.
  Font GetFont(std::string_view languageCode) const;

  std::vector<FontEntry> fonts;
  Font defaultFont = Font::Regular;

 protected:
  void Awake() override;
};

}  // namespace game
