/*
 * Looks up a language's font in a short list, and finds the manager that holds the list or builds
 * it from a template. `RegisterTemplate` has to run before `Instance` can build one.
 */
#include "game/foundation/font_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"

namespace game {

FontManager* FontManager::Instance() {
  return FindInstanceOr([] { return engine::Resources::Instantiate("Font Manager"); });
}

void FontManager::RegisterTemplate() {
  engine::Resources::RegisterTemplate("Font Manager", [] {
    engine::GameObject* object = engine::GameObject::Create("Font Manager");
    auto* manager = object->AddComponent<FontManager>();
    // Chinese labels take the CJK face; the rest DejaVu Sans.
    manager->fonts = {{"zh-CN", Font::Cjk}, {"zh-TW", Font::Cjk}, {"en", Font::Regular}};
    manager->defaultFont = Font::Regular;
    return object;
  });
}

FontManager::Font FontManager::GetFont(std::string_view languageCode) const {
  // The match is exact and the first one wins: with the template's entries, a bare "zh" gets the
  // default font.
  for (const FontEntry& entry : fonts) {
    if (entry.languageCode == languageCode) return entry.font;
  }
  return defaultFont;
}

}  // namespace game
