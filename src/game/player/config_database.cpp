/*
 * Holds the game's configuration and answers questions about levels, gates, blueprints, boosts and
 * recipes from it. OnAwake loads the asset through LoadFromJson, which replaces the values
 * together or not at all. InitRecipes works on the loaded recipes and so has to follow the load:
 * it gives each recipe a composition, either the one stored in the preferences or a new random one
 * that is then stored. Level numbers start at 1, while the world numbers passed in start at 0.
 */
#include "game/player/config_database.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

// Bounds the redraws of a composition: a configuration whose recipes share a
// liquid set with fewer distinct splits than recipes would never finish.
constexpr int kMaxCompositionDraws = 10000;

// Read with at(), so an unknown liquid in the configuration throws and LoadFromJson rejects the
// whole file.
const std::map<std::string, mResources> kLiquidNames = {
    {"Green", mResources::Green}, {"Blue", mResources::Blue}, {"Black", mResources::Black},
    {"Red", mResources::Red}, {"White", mResources::White}};

const std::map<std::string, ConfigDatabase::BoostTypes> kBoostNames = {
    {"Helmet", ConfigDatabase::BoostTypes::Helmet}, {"TripleJump", ConfigDatabase::BoostTypes::TripleJump},
    {"CandyMagnet", ConfigDatabase::BoostTypes::CandyMagnet}, {"DoubleChars", ConfigDatabase::BoostTypes::DoubleChars}};

// The position in this list is the enum value, so the order has to match UnlockableItems; a new
// item goes to the same place in both.
const std::vector<std::string> kItemNames = {
    "None", "GroundWithTopSpike", "GroundWithBottomSpike", "GroundWithBothSpike", "Pipeline", "Jelly",
    "RythmIndicator", "Gravity", "JetPack", "Spike", "SpikeInverse", "FloatingSpike", "FloatingSpikeInverse",
    "CircuralSaw", "CircuralSawBog", "SimplePlatform", "InversePlatform", "MoveUp", "MoveUpInverse", "Floating",
    "FloatingInverse", "Glass", "GlassInverse", "ThrowUp", "ThrowUpInverse"};

// The index found is cast to the enum: "Pipeline" is at index 4 and becomes the item with value 4.
// An unknown name throws, which ends the load.
UnlockableItems ItemByName(const std::string& name) {
  auto it = std::find(kItemNames.begin(), kItemNames.end(), name);
  if (it == kItemNames.end()) throw std::invalid_argument("unknown item type '" + name + "'");
  return static_cast<UnlockableItems>(it - kItemNames.begin());
}

// Skips the '#' and reads the rest as one base 16 number: "#FF8000" becomes 0xFF8000.
engine::Color ColorFromHex(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') throw std::invalid_argument("colour '" + text + "' is not #RRGGBB");
  return engine::Color::FromHex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

}  // namespace

// Cuts up to and including the first "Levels/", which is 7 characters long: "Data/Levels/L1" gives
// "L1". An entry without it is returned whole.
std::string ConfigDatabase::LevelName(const std::string& entry) {
  const auto at = entry.find("Levels/");
  return at == std::string::npos ? entry : entry.substr(at + 7);
}

// If the asset does not load, the members keep their defaults.
void ConfigDatabase::OnAwake() {
  if (auto config = engine::Resources::LoadJson(kAssetPath)) LoadFromJson(*config);
}

// The copy starts from the current values, so a key that is absent keeps its value, while a list
// that is present replaces the old list whole. Returns false on malformed input.
bool ConfigDatabase::LoadFromJson(const nlohmann::json& config) {
  // Parse into a copy so that a malformed file changes nothing.
  struct Parsed {
    int nextEnergyTime, energyPrice, levelSelectorUnlockStars, neededResorceCount, numberOfSuckParticles;
    float GravityPickUpBlinkingPeriod, suckInTime;
    std::vector<WordData> levels;
    std::vector<Recipe> recipes;
    std::vector<BlueprintsByWorld> blueprints;
    std::vector<BGColor> bgColors;
    std::vector<BoostCosts> boostCosts;
  } p{nextEnergyTime, energyPrice, levelSelectorUnlockStars, neededResorceCount,
      numberOfSuckParticles, GravityPickUpBlinkingPeriod, suckInTime, levels,
      mRepices, blueprints, bgColors, boostCosts};
  try {
    p.nextEnergyTime = config.value("nextEnergyTime", p.nextEnergyTime);
    p.energyPrice = config.value("energyPrice", p.energyPrice);
    p.levelSelectorUnlockStars = config.value("levelSelectorUnlockStars", p.levelSelectorUnlockStars);
    p.neededResorceCount = config.value("neededResorceCount", p.neededResorceCount);
    p.GravityPickUpBlinkingPeriod = config.value("GravityPickUpBlinkingPeriod", p.GravityPickUpBlinkingPeriod);
    p.suckInTime = config.value("suckInTime", p.suckInTime);
    p.numberOfSuckParticles = config.value("numberOfSuckParticles", p.numberOfSuckParticles);
    // The energy timer needs a positive interval to move forward; a needed liquid count of 0 is
    // accepted.
    if (p.nextEnergyTime <= 0 || p.neededResorceCount < 0) throw std::invalid_argument("a non-positive timer");
    if (config.contains("worlds")) {
      p.levels.clear();
      for (auto& w : config.at("worlds")) {
        WordData world;
        world.SetWorldName(w.at("worldName").get<std::string>());
        world.SetUnlockStars(w.value("unlockStars", 0));
        world.SetLevelNames(w.value("levelNames", std::vector<std::string>{}));
        p.levels.push_back(std::move(world));
      }
    }
    if (config.contains("recipes")) {
      p.recipes.clear();
      for (auto& r : config.at("recipes")) {
        Recipe recipe;
        recipe.Name = r.at("Name").get<std::string>();
        recipe._character = r.value("character", "");
        recipe._trailObject = r.value("trailObject", "");
        recipe._UICharacter = r.value("UICharacter", "");
        for (auto& liquid : r.at("neededResources")) recipe.neededResources.push_back(kLiquidNames.at(liquid.get<std::string>()));
        // ConvertVariationToString walks the liquids once in ascending order with a single cursor,
        // so a liquid out of order or listed twice would be missed there and its amount lost.
        if (recipe.neededResources.empty() || !std::is_sorted(recipe.neededResources.begin(), recipe.neededResources.end()) ||
            std::adjacent_find(recipe.neededResources.begin(), recipe.neededResources.end()) != recipe.neededResources.end()) {
          throw std::invalid_argument("recipe '" + recipe.Name + "' needs distinct liquids in ascending order");
        }
        recipe.Energy = r.at("Energy").get<int>();
        recipe.maxRecipeSnippet = r.value("maxRecipeSnippet", 0);
        p.recipes.push_back(std::move(recipe));
      }
    }
    if (config.contains("blueprints")) {
      p.blueprints.clear();
      for (auto& w : config.at("blueprints")) {
        BlueprintsByWorld world;
        for (auto& b : w) {
          world.blueprints.push_back({ItemByName(b.at("ItemType").get<std::string>()), b.at("UnlockLevel").get<int>(),
                                      b.value("itemSprite", "")});
        }
        p.blueprints.push_back(std::move(world));
      }
    }
    if (config.contains("bgColors")) {
      p.bgColors.clear();
      for (auto& c : config.at("bgColors")) p.bgColors.push_back({c.at("name").get<std::string>(), ColorFromHex(c.at("color"))});
    }
    if (config.contains("boostCosts")) {
      p.boostCosts.clear();
      for (auto& b : config.at("boostCosts")) p.boostCosts.push_back({kBoostNames.at(b.at("type").get<std::string>()), b.at("cost").get<int>()});
    }
  } catch (const std::exception& e) {
    engine::Log::Error("Config database: malformed configuration ignored: ", e.what());
    return false;
  }
  // Reached only when the whole file has been parsed; from here the values are just assigned and
  // moved.
  nextEnergyTime = p.nextEnergyTime;
  energyPrice = p.energyPrice;
  levelSelectorUnlockStars = p.levelSelectorUnlockStars;
  neededResorceCount = p.neededResorceCount;
  GravityPickUpBlinkingPeriod = p.GravityPickUpBlinkingPeriod;
  suckInTime = p.suckInTime;
  numberOfSuckParticles = p.numberOfSuckParticles;
  levels = std::move(p.levels);
  mRepices = std::move(p.recipes);
  blueprints = std::move(p.blueprints);
  bgColors = std::move(p.bgColors);
  boostCosts = std::move(p.boostCosts);
  return true;
}

// Level n starts at 1 and the world at 0, so n may equal the number of levels but world may not
// equal the number of worlds.
bool ConfigDatabase::LevelExists(int n, int world) const {
  if (n < 1 || world < 0 || world >= static_cast<int>(levels.size())) return false;
  return n <= static_cast<int>(levels[static_cast<std::size_t>(world)].levelNames.size());
}

// Levels come in gates of ten: level 10 gives gate 0 and level 11 gives gate 1. The stars are
// those stored under the gate before, so level 11 reads key 0. Without such an entry unlockstar is
// left unchanged, so the caller has to set it beforehand.
bool ConfigDatabase::GetLevelData(int n, int world, std::string& name, int& unlockstar, int& gateIndex) const {
  if (!LevelExists(n, world)) return false;
  name = LevelName(levels[static_cast<std::size_t>(world)].levelNames[static_cast<std::size_t>(n - 1)]);
  gateIndex = (n - 1) / 10;
  if (auto it = gates.find(gateIndex - 1); it != gates.end()) unlockstar = it->second;
  return true;
}

// Tests n itself, not n + 1.
bool ConfigDatabase::CheckNextLevel(int n, int world) const { return LevelExists(n, world); }

bool ConfigDatabase::GetLevelGateIndex(int n, int world, int& gateIndex) const {
  if (!LevelExists(n, world)) return false;
  gateIndex = (n - 1) / 10;
  return true;
}

// Gives the gate after the level's own: level 10 gives 1 and level 11 gives 2. Only the level is
// checked, so the gate returned need not have an entry.
bool ConfigDatabase::GetLevelNextGateIndex(int n, int world, int& gateIndex) const {
  if (!LevelExists(n, world)) return false;
  gateIndex = (n - 1) / 10 + 1;
  return true;
}

// A gate without an entry needs 0 stars.
int ConfigDatabase::GetGateUnlockStar(int key) const {
  auto it = gates.find(key);
  return it == gates.end() ? 0 : it->second;
}

// Tells whether the player may go from level index to level index2. Within one gate this is free;
// otherwise the stars of the world or a bought unlock must cover it. From level 10 to 11 the gates
// are 0 and 1, so the stars needed are those under key 0.
bool ConfigDatabase::CheckNextGate(int index, int index2, int world) const {
  if (index < 0 || index2 < 0 || world < 0) return true;
  // A level that does not exist counts as part of gate 0.
  const int g2 = LevelExists(index2, world) ? (index2 - 1) / 10 : 0;
  const int g1 = LevelExists(index, world) ? (index - 1) / 10 : 0;
  if (g1 == g2) return true;
  const int need = GetGateUnlockStar(g2 - 1);
  Profile* profile = Profile::Instance();
  // Without a profile the stars count as 0, which leaves a gate that needs none or a bought one.
  const int stars = profile ? profile->CalcualteStarts(world) : 0;
  if (stars >= need) return true;
  // The purchase is stored under the same gate number as the star count, for example
  // "world0_gate0_unlockBuyed" for the step from level 10 to 11.
  return ProtectedPlayerPrefs::GetBool(
      "world" + std::to_string(world) + "_gate" + std::to_string(g2 - 1) + "_unlockBuyed", false);
}

// Returns the level of the first matching entry and the world counted from 1. If the item is not
// listed, both are -1.
int ConfigDatabase::BlueprintUnlockLevel(UnlockableItems type, int& world) const {
  for (std::size_t w = 0; w < blueprints.size(); ++w) {
    for (auto& entry : blueprints[w].blueprints) {
      if (entry.ItemType == type) {
        world = static_cast<int>(w) + 1;
        return entry.UnlockLevel;
      }
    }
  }
  world = -1;
  return -1;
}

// Like BlueprintUnlockLevel, but returns the entry's position in its world's list, counted from 0;
// the world is again counted from 1.
int ConfigDatabase::GetBlueprintByType(UnlockableItems type, int& world) const {
  for (std::size_t w = 0; w < blueprints.size(); ++w) {
    auto& list = blueprints[w].blueprints;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].ItemType == type) {
        world = static_cast<int>(w) + 1;
        return static_cast<int>(i);
      }
    }
  }
  world = -1;
  return -1;
}

// Takes the world counted from 0, so a world from the two lookups above has to be reduced by one
// first. If two entries unlock at the same level, the first is returned.
UnlockableItems ConfigDatabase::GetBlueprintTypeByLevelNumber(int world, int n) const {
  if (world < 0 || world >= static_cast<int>(blueprints.size())) return UnlockableItems::None;
  for (auto& entry : blueprints[static_cast<std::size_t>(world)].blueprints) {
    if (entry.UnlockLevel == n) return entry.ItemType;
  }
  return UnlockableItems::None;
}

bool ConfigDatabase::NeedSetBlueprint(int world, int n) const {
  return GetBlueprintTypeByLevelNumber(world, n) != UnlockableItems::None;
}

// A boost without an entry costs 0.
int ConfigDatabase::GetBoostCost(BoostTypes type) const {
  for (auto& b : boostCosts) {
    if (b.type == type) return b.cost;
  }
  return 0;
}

// The compositions are made after the recipes are loaded, so the resourcesCount set by
// GenerateRecipe is the one that stays.
void ConfigDatabase::InitRecipes() {
  for (auto& recipe : mRepices) recipe.Load();
  GenerateRecipe();
}

// Splits total into random parts that add up to it. For 10 and three types it may draw 4 from 0 to
// 10, then 5 from 0 to 6, and the last part gets the remaining 1. With no types the result is
// empty.
std::vector<int> ConfigDatabase::GetVariation(int total, int types) {
  std::vector<int> amounts(static_cast<std::size_t>(std::max(types, 0)));
  int remaining = total;
  for (int i = 0; i < types; ++i) {
    // The last part is not drawn but takes the rest, which makes the sum exact.
    if (i == types - 1) {
      amounts[static_cast<std::size_t>(i)] = remaining;
    } else {
      amounts[static_cast<std::size_t>(i)] = std::uniform_int_distribution<int>(0, remaining)(rng_);
    }
    remaining -= amounts[static_cast<std::size_t>(i)];
  }
  return amounts;
}

// Writes one amount per liquid, with 0 for those the recipe does not need. Needed liquids 0 and 3
// with amounts 4 and 6 give "4,0,0,6,0,", including the comma at the end.
std::string ConfigDatabase::ConvertVariationToString(const Recipe& recipe, const std::vector<int>& variation) {
  std::string text;
  std::size_t p = 0;
  const auto& needed = recipe.neededResources;
  for (int liquid = 0; liquid < 5; ++liquid) {
    if (p < needed.size() && p < variation.size() && static_cast<int>(needed[p]) == liquid) {
      text += std::to_string(variation[p]) + ",";
      // The cursor stays on the last needed liquid; later liquids are greater than it, so they
      // match nothing and get 0.
      if (p + 1 < needed.size()) ++p;
    } else {
      text += "0,";
    }
  }
  return text;
}

// A stored composition is kept as it is, so a recipe keeps its mix from one start to the next.
// Only a recipe without one gets a draw.
void ConfigDatabase::GenerateRecipe() {
  generatedRecipes.clear();
  for (auto& recipe : mRepices) {
    std::string text = ProtectedPlayerPrefs::GetString(recipe.Name, "");
    if (text.empty()) {
      int draws = 0;
      // Draws at least once and repeats while the text is already taken. The counter goes up only
      // after a duplicate, so it reaches the limit only if the last draw was a duplicate too.
      do {
        text = ConvertVariationToString(recipe, GetVariation(neededResorceCount, static_cast<int>(recipe.neededResources.size())));
      } while (std::find(generatedRecipes.begin(), generatedRecipes.end(), text) != generatedRecipes.end() &&
               ++draws < kMaxCompositionDraws);
      // The shared composition is used all the same. Two recipes with the same single liquid end
      // here, since one liquid allows just one split.
      if (draws == kMaxCompositionDraws) {
        engine::Log::Error("Config database: recipe '", recipe.Name, "' shares its composition ", text,
                           " (its liquids allow too few distinct mixes)");
      }
      generatedRecipes.push_back(text);
      // The key is the recipe's name, so a renamed recipe gets a new draw.
      ProtectedPlayerPrefs::SetString(recipe.Name, text);
    }
    recipe.resourcesCount = text;
  }
}

}  // namespace game
