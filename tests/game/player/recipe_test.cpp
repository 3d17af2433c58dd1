/*
 * Checks how recipes get their liquid mixes and how their names, snippets and looks are found. A
 * mix is text with five amounts in the fixed order Green, Blue, Black, Red, White. It is generated
 * once, stored under the recipe's name, and taken from there by later loads, so a player keeps the
 * same mixes. Most tests change the fixture's recipe list or the protected store first, run the
 * generation or a profile load, and compare the resulting text.
 */
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/render/sprites.h"
#include "player_fixture.h"

using game::mResources;
using game::ProtectedPlayerPrefs;
using game::Recipe;

namespace {

// The text ends with a comma, but getline yields no empty part after it, so "0,5,0,15,0," gives
// exactly five numbers and stoi meets no empty text.
std::vector<int> Amounts(const std::string& composition) {
  std::vector<int> out;
  std::stringstream in(composition);
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoi(part));
  return out;
}

// Fields not set here keep their defaults, so the looks and the snippet limit are up to the test.
Recipe Make(std::string name, std::vector<mResources> liquids) {
  Recipe r;
  r.Name = std::move(name);
  r.neededResources = std::move(liquids);
  r.Energy = 5;
  return r;
}

struct RecipeFixture : player_testing::PlayerFixture {};

TEST(RecipeTest, CompositionTextFollowsTheFixedLiquidOrder) {
  using C = game::ConfigDatabase;
  // Amounts are given in the order of the recipe's own liquids and land in the fixed slots. For
  // Blue and Red, 5 and 15 go to the second and fourth place, and unused liquids get 0.
  EXPECT_EQ(C::ConvertVariationToString(Make("w", {mResources::White}), {20}), "0,0,0,0,20,");
  EXPECT_EQ(C::ConvertVariationToString(Make("gbw", {mResources::Green, mResources::Black, mResources::White}), {0, 7, 13}),
            "0,0,7,0,13,");
  EXPECT_EQ(C::ConvertVariationToString(Make("br", {mResources::Blue, mResources::Red}), {5, 15}), "0,5,0,15,0,");
  Recipe none = Make("x", {});
  // A recipe that needs no snippets counts as owned at once.
  none.maxRecipeSnippet = 0;
  EXPECT_TRUE(none.Owned());
  EXPECT_EQ(Make("Candy", {}).LocalizedNameKey(), "ID_RECIPE_CANDY");
}

TEST_F(RecipeFixture, CompositionsAreDistinctSumToTheCountAndStayThePlayers) {
  // Two recipes of the same two liquids, and the shipped ones.
  config->mRepices.push_back(Make("TwinA", {mResources::Green, mResources::Red}));
  // Both twins draw from the same pairs that add up to 20, so they could hit the same mix unless
  // the generation compares with earlier ones.
  config->mRepices.push_back(Make("TwinB", {mResources::Green, mResources::Red}));
  config->neededResorceCount = 20;
  ASSERT_TRUE(profile->Load());

  std::set<std::string> seen;
  std::vector<std::string> first;
  for (const auto& recipe : config->mRepices) {
    const auto amounts = Amounts(recipe.resourcesCount);
    ASSERT_EQ(amounts.size(), 5u) << recipe.Name;
    EXPECT_EQ(std::accumulate(amounts.begin(), amounts.end(), 0), 20) << recipe.Name;
    for (int liquid = 0; liquid < 5; ++liquid) {
      const bool used = std::find(recipe.neededResources.begin(), recipe.neededResources.end(),
                                  static_cast<mResources>(liquid)) != recipe.neededResources.end();
      if (!used) {
        EXPECT_EQ(amounts[static_cast<std::size_t>(liquid)], 0) << recipe.Name;
      }
    }
    // A mix must differ from those of all recipes, not just from those using the same liquids.
    EXPECT_TRUE(seen.insert(recipe.resourcesCount).second) << recipe.Name << " repeats " << recipe.resourcesCount;
    EXPECT_EQ(ProtectedPlayerPrefs::GetString(recipe.Name, ""), recipe.resourcesCount);
    first.push_back(recipe.resourcesCount);
  }

  // Later loads keep them, whatever the random source does.
  config->SeedRandom(12345);
  ASSERT_TRUE(profile->Save(false));
  // Emptying the texts makes sure that the next load takes them from the store; with the new seed,
  // freshly drawn mixes would be likely to differ.
  for (auto& recipe : config->mRepices) recipe.resourcesCount.clear();
  ASSERT_TRUE(profile->Load());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(config->mRepices[i].resourcesCount, first[i]);
}

TEST_F(RecipeFixture, AStoredCompositionIsUsedUnchanged) {
  // The amounts add up to 20 but give every liquid a share, so the text shows that a stored mix is
  // taken as it stands.
  ProtectedPlayerPrefs::SetString(config->mRepices[1].Name, "1,2,3,4,10,");
  config->GenerateRecipe();
  EXPECT_EQ(config->mRepices[1].resourcesCount, "1,2,3,4,10,");
}

TEST_F(RecipeFixture, TooManyRecipesOfOneLiquidEndWithALogLine) {
  // One liquid and a total of 20 allow a single mix, so the second recipe can't get its own. The
  // search has to give up, keep the repeated mix and log it, rather than run on.
  config->mRepices = {Make("a", {mResources::Black}), Make("b", {mResources::Black})};
  config->GenerateRecipe();
  EXPECT_EQ(config->mRepices[1].resourcesCount, "0,0,20,0,0,");
  EXPECT_TRUE(t.LogContains("too few distinct mixes"));
}

TEST_F(RecipeFixture, SnippetsAreStoredUnderTheNameWithSuffix) {
  // This is a copy, so the configuration's own recipe learns of the 4 snippets only when
  // InitRecipes reads the store.
  Recipe r = config->mRepices[2];
  r.SetActualRecipeFramgnet(4);
  r.Save();
  EXPECT_EQ(ProtectedPlayerPrefs::GetInt(r.Name + "_snippets", 0), 4);
  config->InitRecipes();
  EXPECT_EQ(config->mRepices[2].ActualRecipeFramgnet(), 4);
}

}  // namespace

namespace {

TEST_F(RecipeFixture, TheNameFollowsTheLanguageAndTheLooksLoadFromTheirPaths) {
  // A copy taken before the language changes: its name still follows, because the text is looked
  // up at each call and not kept in the recipe.
  const game::Recipe lava = config->mRepices.at(2);
  auto* localization = game::LocalizationManager::Instance();
  ASSERT_NE(localization, nullptr);
  ASSERT_TRUE(localization->SetLanguage(game::SystemLanguage::ChineseSimplified));
  EXPECT_EQ(lava.LocalizedName(), "熔岩");
  profile->SetLanguage();
  EXPECT_EQ(lava.LocalizedName(), "Lava") << "the language control switches to English";

  // The running sprite is the last cell of the sheet; a plain sprite when
  // there is no sheet; none when neither exists.
  game::Recipe looks = Make("Looks", {mResources::Green});
  looks._character = "Characters/TestSheet";
  EXPECT_EQ(looks.character(), nullptr);
  auto plain = engine::Sprites::Get("shapes/circle");
  engine::Sprites::Register("Characters/TestSheet", plain);
  // The path itself is registered but no numbered cells are, so the plain sprite is used.
  EXPECT_EQ(looks.character(), engine::Sprites::Find("Characters/TestSheet"));
  engine::Sprites::Register("Characters/TestSheet_0", engine::Sprites::Get("shapes/square"));
  engine::Sprites::Register("Characters/TestSheet_1", engine::Sprites::Get("shapes/star"));
  // Once cells exist they go before the plain sprite, and the highest number wins: _1 and not _0.
  EXPECT_EQ(looks.character(), engine::Sprites::Find("Characters/TestSheet_1"));

  looks._trailObject = "Trails/TestTrail";
  EXPECT_EQ(looks.trailObject(nullptr), nullptr) << "no such template";
  // Registering the template after the failed call shows that the path is looked up each time and
  // the earlier miss is not remembered.
  engine::Resources::RegisterTemplate("Trails/TestTrail", [] { return engine::GameObject::Create("Trail"); });
  engine::GameObject* trail = looks.trailObject(nullptr);
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(looks.UICharacter(nullptr), nullptr) << "an empty path names nothing";
}

TEST_F(RecipeFixture, TheProfileLetsOnlyOneTouchCount) {
  // The test does nothing itself: creating the Profile in the fixture is enough to switch
  // multi-touch off.
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
}

}  // namespace
