/*
 * Checks how LocalizationManager chooses a language, answers text lookups and keeps to one
 * instance, then compares the three text tables and tests the mapping from device locales to
 * language codes. A manager comes either from the registered template through Instance() or from
 * Make with a hand-written language list. SetLanguage changes what later GetString calls read, so
 * the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_info.h"
#include "game/foundation/localization_manager.h"
#include "support/test_engine.h"

using game::Language;
using game::LocalizationManager;
using game::SystemLanguage;

namespace {

// The language list goes in as a component argument, so the manager is configured on creation and
// tests read CurrentLanguage right after this call, without a Step.
LocalizationManager* Make(SystemLanguage defaultLanguage, std::vector<Language> languages) {
  return engine::GameObject::Create("loc")->AddComponent<LocalizationManager>(defaultLanguage, std::move(languages));
}

TEST(LocalizationManagerTest, TextsOfTheCurrentLanguageAndTheMissText) {
  testing_support::TestEngine t;
  LocalizationManager::RegisterTemplate();
  // No manager was made by hand, so Instance() has to build one from the template registered just
  // above.
  LocalizationManager* loc = LocalizationManager::Instance();
  ASSERT_NE(loc, nullptr);
  EXPECT_EQ(loc->GetString("ID_YES"), "Yes");
  EXPECT_EQ(loc->GetString("ID_NOPE"), "Key:ID_NOPE not found in English!");
  EXPECT_TRUE(loc->SetLanguage(SystemLanguage::ChineseTraditional));
  EXPECT_EQ(loc->GetString("ID_LANGUAGE"), "語言");
  // An empty key is looked up like any other and gives the miss text with nothing after "Key:".
  EXPECT_EQ(loc->GetString(""), "Key: not found in ChineseTraditional!");
  // Not configured: false, and the current texts stay.
  EXPECT_FALSE(loc->SetLanguage(SystemLanguage::German));
  EXPECT_EQ(loc->CurrentLanguage()->Id(), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(loc->GetString("ID_LANGUAGE"), "語言");
  EXPECT_EQ(LocalizationManager::Instance(), loc);
}

TEST(LocalizationManagerTest, FirstOfTwoLanguagesWithOneCodeAndIndexFallback) {
  testing_support::TestEngine t;
  // Two entries carry the English code. Lookups by code stop at the first match, so index 0
  // answers and index 2 is not reached.
  LocalizationManager* loc = Make(SystemLanguage::English, {{SystemLanguage::English, "first", "Localization/English"},
                                                            {SystemLanguage::French, "no texts", ""},
                                                            {SystemLanguage::English, "second", ""}});
  EXPECT_EQ(loc->CurrentLanguage()->Name(), "first");
  EXPECT_EQ(loc->GetLanguageIndex(SystemLanguage::English), 0);
  EXPECT_EQ(loc->GetLanguageIndex(SystemLanguage::French), 1);
  // An unconfigured language also gives 0, the same as a real hit on the first entry.
  // IsLanguageExist is what tells the two apart.
  EXPECT_EQ(loc->GetLanguageIndex(SystemLanguage::Korean), 0);
  EXPECT_TRUE(loc->IsLanguageExist(SystemLanguage::French));
  EXPECT_FALSE(loc->IsLanguageExist(SystemLanguage::Korean));
  // The current code again: true, nothing reloaded.
  EXPECT_TRUE(loc->SetLanguage(SystemLanguage::English));
  // A language without texts answers every key with the miss text.
  EXPECT_TRUE(loc->SetLanguage(SystemLanguage::French));
  // The miss text uses the name of the language code, French, and not the configured name "no
  // texts".
  EXPECT_EQ(loc->GetString("ID_YES"), "Key:ID_YES not found in French!");
}

TEST(LocalizationManagerTest, ALaterCopyDestroysItself) {
  testing_support::TestEngine t;
  LocalizationManager* first = Make(SystemLanguage::English, {{SystemLanguage::English, "English", ""}});
  Make(SystemLanguage::English, {{SystemLanguage::English, "English", ""}});
  // The objects are counted after a frame, which gives the second manager's destruction time to
  // take effect.
  t.Step();
  EXPECT_EQ(engine::FindObjectsOfType<LocalizationManager>().size(), 1u);
  EXPECT_EQ(LocalizationManager::Instance(), first);
}

// Every key of the English texts exists in both Chinese texts, and back.
TEST(LocalizationManagerTest, AllThreeLanguagesHoldTheSameKeys) {
  testing_support::TestEngine t;
  auto en = engine::Resources::LoadJson("Localization/English");
  ASSERT_TRUE(en);
  for (const char* other : {"Localization/ChineseSimplified", "Localization/ChineseTraditional"}) {
    auto zh = engine::Resources::LoadJson(other);
    ASSERT_TRUE(zh) << other;
    for (auto& [key, value] : en->items()) EXPECT_TRUE(zh->contains(key)) << other << " lacks " << key;
    for (auto& [key, value] : zh->items()) EXPECT_TRUE(en->contains(key)) << "English lacks " << key;
  }
}

// For Chinese the region decides: zh_CN is simplified, zh_TW and zh_HK are traditional. An
// encoding suffix such as .UTF-8 makes no difference, and an unlisted code gives Unknown instead
// of a default language.
TEST(SystemLanguageTest, DeviceLocalesMapToLanguageCodes) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  } cases[] = {{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh_TW", SystemLanguage::ChineseTraditional},
               {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional}, {"en_GB.UTF-8", SystemLanguage::English},
               {"de", SystemLanguage::German},                      {"nb_NO", SystemLanguage::Norwegian},
               {"xx_YY", SystemLanguage::Unknown}};
  for (const auto& c : cases) {
    EXPECT_EQ(game::SystemLanguageFromCode(engine::DeviceInfo::LanguageOfLocale(c.locale)), c.language) << c.locale;
  }
  EXPECT_EQ(game::SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

}  // namespace
