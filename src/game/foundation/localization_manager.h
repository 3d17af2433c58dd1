#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/singleton_behaviour.h"
#include "game/foundation/system_language.h"

namespace game {

/// One configured language: its platform code, its display name and the
/// data asset that holds its texts (may be empty).
class Language {
 public:
  Language() = default;
  Language(SystemLanguage id, std::string name, std::string descriptiveAsset)
      : id_(id), name_(std::move(name)), descriptiveAsset_(std::move(descriptiveAsset)) {}

  SystemLanguage Id() const { return id_; }
  const std::string& Name() const { return name_; }
  /// The asset path of the language's JSON text; empty when it has none.
  const std::string& DescriptiveAsset() const { return descriptiveAsset_; }

 private:
  SystemLanguage id_ = SystemLanguage::English;
  std::string name_;
  std::string descriptiveAsset_;
};

/// The interface texts of the current language, by key. One persistent
/// instance lives for the whole run of the app; a later one destroys its
/// object.
class LocalizationManager : public engine::SingletonBehaviour<LocalizationManager, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::None}> {
 public:
  LocalizationManager(SystemLanguage defaultLanguage, std::vector<Language> languages);

  /// The recorded instance, else one made from the "LocalizationManager"
  /// template.
  static LocalizationManager* Instance();
  /// Registers the "LocalizationManager" template with the game's languages.
  static void RegisterTemplate();

  /// The key's text in the current language, or "Key:<key> not found in
  /// <language>!" (shown on screen, not logged).
  std::string GetString(std::string_view key) const;
  /// GetString of the instance; the key itself when there is none.
  static std::string Text(std::string_view key);
  /// Makes the first configured language with this code current and loads its
  /// texts; false, changing nothing, when none has it.
  bool SetLanguage(SystemLanguage id);
  bool IsLanguageExist(SystemLanguage id) const;
  /// The index of the first configured language with this code; 0 when none.
  int GetLanguageIndex(SystemLanguage id) const;

  const std::optional<Language>& CurrentLanguage() const { return currentLanguage_; }
  const std::vector<Language>& Languages() const { return languages_; }
  bool IsChinese() const;

 protected:
  void OnAwake() override;

 private:
  SystemLanguage defaultLanguage_;
  std::vector<Language> languages_;
  std::optional<Language> currentLanguage_;
  std::map<std::string, std::string, std::less<>> dictionary_;
};

}  // namespace game
