#include "game/foundation/font_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"

namespace game {
namespace {

engine::Handle<FontManager> gInstance;

}  // namespace

FontManager* FontManager::Instance() {
  if (gInstance) return gInstance.Get();
  if (FontManager* found = engine::FindObjectOfType<FontManager>()) {
    gInstance = found;
  } else if (engine::GameObject* made = engine::Resources::Instantiate("Font Manager")) {
    gInstance = made->GetComponent<FontManager>();
  }
  return gInstance.Get();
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

void FontManager::Awake() {
  if (!gInstance) gInstance = this;
}

FontManager::Font FontManager::GetFont(std::string_view languageCode) const {
  for (const FontEntry& entry : fonts) {
    if (entry.languageCode == languageCode) return entry.font;
  }
  return defaultFont;
}

}  // namespace game
