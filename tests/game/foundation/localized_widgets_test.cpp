/*
 * Exercises the components that depend on the current language (labels, logo switch and blob
 * hints) and the font lookup. The fixture supplies a canvas and a manager with four languages, and
 * tests change the language through loc. Labels pick up a language when they are enabled, so a
 * test either sets it before building the label or turns the object off and on again. Components
 * that need their fields at that moment are built inside an engine::BuildScope.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/blob_hint.h"
#include "game/foundation/font_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/switch_logo.h"
#include "game/foundation/text_localizer.h"
#include "support/test_engine.h"

using game::LocalizationManager;
using game::SystemLanguage;
namespace ui = engine::ui;

namespace {

// Member order matters: t is declared first, so the engine is running when the initializer of root
// creates the canvas, and it is destroyed last.
class LocalizedWidgetsTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  LocalizationManager* loc = nullptr;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();

  // The manager is made by hand so that its list can hold French without texts. It exists before
  // any widget is built, so the widgets work with this list and not with the template's.
  LocalizedWidgetsTest() {
    LocalizationManager::RegisterTemplate();
    game::FontManager::RegisterTemplate();
    // The game's three languages and one without texts.
    loc = engine::GameObject::Create("loc")->AddComponent<LocalizationManager>(
        SystemLanguage::English,
        std::vector<game::Language>{{SystemLanguage::English, "English", "Localization/English"},
                                    {SystemLanguage::ChineseSimplified, "简体中文", "Localization/ChineseSimplified"},
                                    {SystemLanguage::ChineseTraditional, "繁體中文", "Localization/ChineseTraditional"},
                                    {SystemLanguage::French, "Français", ""}});
  }
  // A label with a localizer, built as a template would be.
  ui::Text* Label(std::optional<std::string> key, bool bold) {
    // The scope lasts until the function returns, so bold and key are set before the localizer is
    // enabled. Without it the localizer could run as soon as it is added, while key is still
    // unset. A nullopt key makes a label that keeps its built text.
    engine::BuildScope build;
    ui::Text* text = ui::DefaultControls::CreateText(*root, "as built");
    text->bold = bold;
    text->gameObject().AddComponent<game::TextLocalizer>()->key = std::move(key);
    return text;
  }
};

// English clears bold and both Chinese languages set it, so those cases start from the opposite
// value to prove a change. French belongs to neither group and is run with both starting values to
// show that bold stays as it was.
TEST_F(LocalizedWidgetsTest, TextLocalizerStylesByLanguage) {
  struct Case {
    SystemLanguage language;
    bool boldBefore;
    const char* text;
    bool boldAfter;
  };
  const Case cases[] = {
      {SystemLanguage::English, true, "Yes", false},
      {SystemLanguage::ChineseSimplified, false, "是", true},
      {SystemLanguage::ChineseTraditional, false, "是", true},
      {SystemLanguage::French, true, "Key:ID_YES not found in French!", true},  // left as built
      {SystemLanguage::French, false, "Key:ID_YES not found in French!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    ASSERT_TRUE(loc->SetLanguage(c.language));
    ui::Text* text = Label("ID_YES", c.boldBefore);
    EXPECT_EQ(text->text(), c.text);
    EXPECT_EQ(text->bold, c.boldAfter);
  }
}

TEST_F(LocalizedWidgetsTest, TextLocalizerRefreshesWhenEnabledAgainAndLeavesAMissingKeysText) {
  ui::Text* text = Label("ID_LANGUAGE", false);
  ui::Text* untouched = Label(std::nullopt, false);
  EXPECT_EQ(text->text(), "Language");
  loc->SetLanguage(SystemLanguage::ChineseTraditional);
  EXPECT_EQ(text->text(), "Language") << "labels change only when enabled again";
  // Turning the object off and on is what makes the localizer read the new language.
  text->gameObject().SetActive(false);
  text->gameObject().SetActive(true);
  untouched->gameObject().SetActive(false);
  untouched->gameObject().SetActive(true);
  EXPECT_EQ(text->text(), "語言");
  EXPECT_TRUE(text->bold);
  EXPECT_EQ(untouched->text(), "as built");
  EXPECT_TRUE(untouched->bold) << "the style follows the language even without a key";
}

TEST_F(LocalizedWidgetsTest, SwitchLogoShowsTheChineseLogoOnlyForSimplifiedChinese) {
  const std::pair<SystemLanguage, bool> cases[] = {{SystemLanguage::ChineseSimplified, true},
                                                   {SystemLanguage::ChineseTraditional, false},
                                                   {SystemLanguage::English, false},
                                                   {SystemLanguage::French, false}};
  // These are declared outside the block because the block must close before the logo is used:
  // only then does SwitchLogo run with both references set.
  engine::GameObject* logo = nullptr;
  engine::GameObject* chs = nullptr;
  engine::GameObject* en = nullptr;
  {
    engine::BuildScope build;
    logo = engine::GameObject::Create("Logo");
    chs = engine::GameObject::Create("CHS", &logo->transform());
    en = engine::GameObject::Create("EN", &logo->transform());
    auto* sw = logo->AddComponent<game::SwitchLogo>();
    sw->logoCHS = chs;
    sw->logoEN = en;
  }
  for (auto [language, chinese] : cases) {
    SCOPED_TRACE(static_cast<int>(language));
    loc->SetLanguage(language);
    // Each language change is followed by a fresh enable, and both children are checked, since
    // exactly one of them may be active.
    logo->SetActive(false);
    logo->SetActive(true);
    EXPECT_EQ(chs->activeSelf(), chinese);
    EXPECT_EQ(en->activeSelf(), !chinese);
  }
}

// Maps each shown text back to its hint number. A number outside 1 to 3 would show a text that is
// not in the map and stop the test. With an even choice, the chance that one of three hints stays
// unseen in 120 draws is about 3 * (2/3)^120, far below one in a billion.
TEST_F(LocalizedWidgetsTest, BlobHintAsksOnlyForHintsOneToN) {
  std::map<std::string, int> hintNumber;
  for (int n = 1; n <= 3; ++n) hintNumber[loc->GetString("ID_BLOB_HINT_" + std::to_string(n))] = n;
  // Two equal texts would collapse into one map entry, and the number could no longer be told from
  // the text.
  ASSERT_EQ(hintNumber.size(), 3u) << "three different hint texts";
  std::set<int> seen;
  for (int i = 0; i < 120; ++i) {
    ui::Text* text = ui::DefaultControls::CreateText(*root, "");
    auto* hint = text->gameObject().AddComponent<game::BlobHint>();
    // No BuildScope is needed here: the hint chooses its text during the Step below, after both
    // fields are set.
    hint->numberOfHints = 3;
    hint->hintText = text;
    t.Step();
    auto it = hintNumber.find(text->text());
    ASSERT_NE(it, hintNumber.end()) << "asked for something else: " << text->text();
    seen.insert(it->second);
    engine::Destroy(&text->gameObject());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// GetString does not fail on an unknown key but returns the miss text, so the test searches for
// its "not found" wording. French is left out because it has no texts.
TEST_F(LocalizedWidgetsTest, EveryBlobHintHasATextInEachLanguage) {
  for (SystemLanguage language :
       {SystemLanguage::English, SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional}) {
    loc->SetLanguage(language);
    for (int n = 1; n <= 8; ++n) {
      std::string key = "ID_BLOB_HINT_" + std::to_string(n);
      EXPECT_EQ(loc->GetString(key).find("not found"), std::string::npos) << key;
    }
  }
}

TEST_F(LocalizedWidgetsTest, FontManagerComesFromItsTemplateAndFallsBackToTheDefaultFont) {
  // The fixture only registered the template, so this first call creates the manager, and the
  // second call below must return the same one.
  game::FontManager* fonts = game::FontManager::Instance();
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(fonts->gameObject().name(), "Font Manager");
  EXPECT_EQ(game::FontManager::Instance(), fonts);
  // The code zh-CN is entered twice with different fonts, so the result shows which entry is used:
  // Cjk, not Bold. The code de has no entry and gets defaultFont.
  fonts->fonts = {{"zh-CN", game::FontManager::Font::Cjk}, {"zh-CN", game::FontManager::Font::Bold}};
  fonts->defaultFont = game::FontManager::Font::Regular;
  EXPECT_EQ(fonts->GetFont("zh-CN"), game::FontManager::Font::Cjk) << "the first entry wins";
  EXPECT_EQ(fonts->GetFont("de"), game::FontManager::Font::Regular);
}

}  // namespace
