#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/singleton_behaviour.h"
#include "engine/render/font_library.h"

namespace game {

/// Maps language codes to fonts. No screen asks it yet: labels pick their
/// face from their text. The first to wake is the instance; a later one
/// stays, unrecorded.
class FontManager : public engine::SingletonBehaviour<FontManager, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::Active}> {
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
};

}  // namespace game
