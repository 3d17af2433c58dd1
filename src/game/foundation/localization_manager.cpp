/*
 * Holds the configured languages and a table of texts for the current one. The template creates
 * the manager with three languages and English as the default, OnAwake loads that default, and
 * SetLanguage replaces the whole table at each change. Instance may create the manager from the
 * template, so RegisterTemplate has to run before the first call that needs it.
 */
#include "game/foundation/localization_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

LocalizationManager::LocalizationManager(SystemLanguage defaultLanguage, std::vector<Language> languages)
    : defaultLanguage_(defaultLanguage), languages_(std::move(languages)) {}

LocalizationManager* LocalizationManager::Instance() {
  return FindInstanceOr([] { return engine::Resources::Instantiate("LocalizationManager"); });
}

void LocalizationManager::RegisterTemplate() {
  engine::Resources::RegisterTemplate("LocalizationManager", [] {
    engine::GameObject* object = engine::GameObject::Create("LocalizationManager");
    object->AddComponent<LocalizationManager>(
        SystemLanguage::English,
        std::vector<Language>{{SystemLanguage::English, "English", "Localization/English"},
                              {SystemLanguage::ChineseSimplified, "简体中文", "Localization/ChineseSimplified"},
                              {SystemLanguage::ChineseTraditional, "繁體中文", "Localization/ChineseTraditional"}});
    return object;
  });
}

void LocalizationManager::OnAwake() { SetLanguage(defaultLanguage_); }

std::string LocalizationManager::Text(std::string_view key) {
  const LocalizationManager* localization = Instance();
  return localization ? localization->GetString(key) : std::string(key);
}

std::string LocalizationManager::GetString(std::string_view key) const {
  // The map's transparent comparator allows a search by string_view without building a string.
  if (auto it = dictionary_.find(key); it != dictionary_.end()) return it->second;
  std::string language(currentLanguage_ ? SystemLanguageName(currentLanguage_->Id()) : SystemLanguageName(defaultLanguage_));
  return "Key:" + std::string(key) + " not found in " + language + "!";
}

bool LocalizationManager::SetLanguage(SystemLanguage id) {
  // Asking for the current language again succeeds without reading its texts a second time.
  if (currentLanguage_ && currentLanguage_->Id() == id) return true;
  const Language* chosen = nullptr;
  for (const Language& language : languages_) {
    if (language.Id() == id) {
      chosen = &language;
      break;
    }
  }
  if (!chosen) return false;
  // The language changes before its texts are read. If the asset is missing or is not an object,
  // the switch still counts as done, the table ends up empty and each lookup gives the "not found"
  // text.
  currentLanguage_ = *chosen;
  std::map<std::string, std::string, std::less<>> texts;
  if (!chosen->DescriptiveAsset().empty()) {
    auto json = engine::Resources::LoadJson(chosen->DescriptiveAsset());
    if (json && json->is_object()) {
      // Values that are not strings are kept as their JSON text, so the number 5 becomes "5".
      for (auto& [key, value] : json->items()) texts[key] = value.is_string() ? value.get<std::string>() : value.dump();
    } else if (json) {
      engine::Log::Error("Language texts '", chosen->DescriptiveAsset(), "' are not a JSON object");
    }
  }
  dictionary_ = std::move(texts);
  return true;
}

bool LocalizationManager::IsLanguageExist(SystemLanguage id) const {
  for (const Language& language : languages_) {
    if (language.Id() == id) return true;
  }
  return false;
}

int LocalizationManager::GetLanguageIndex(SystemLanguage id) const {
  for (std::size_t i = 0; i < languages_.size(); ++i) {
    if (languages_[i].Id() == id) return static_cast<int>(i);
  }
  // The first language also has index 0; IsLanguageExist tells the two cases apart.
  return 0;
}

bool LocalizationManager::IsChinese() const {
  return currentLanguage_ && (currentLanguage_->Id() == SystemLanguage::ChineseSimplified ||
                              currentLanguage_->Id() == SystemLanguage::ChineseTraditional);
}

}  // namespace game
