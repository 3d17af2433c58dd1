#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/singleton_behaviour.h"
#include "game/player/protected_number.h"
#include "game/player/recipe.h"

namespace game {

/// One world: its name key, the stars that open it and its built-in levels
/// in order (level n is entry n - 1; an entry may start with a path up to
/// "Levels/", which is not part of the level's name).
class WordData {
 public:
  const std::string& WorldName() const { return worldName; }
  void SetWorldName(std::string name) { worldName = std::move(name); }
  int UnlockStars() const { return unlockStars.GetValue(); }
  void SetUnlockStars(int stars) { unlockStars.SetValue(stars); }
  const std::vector<std::string>& LevelNames() const { return levelNames; }
  void SetLevelNames(std::vector<std::string> names) { levelNames = std::move(names); }

  std::string worldName;
  ProtectedInt unlockStars{0};
  std::vector<std::string> levelNames;
};

/// Editor items that levels unlock.
enum class UnlockableItems {
  None = 0, GroundWithTopSpike, GroundWithBottomSpike, GroundWithBothSpike, Pipeline, Jelly, RythmIndicator, Gravity,
  JetPack, Spike, SpikeInverse, FloatingSpike, FloatingSpikeInverse, CircuralSaw, CircuralSawBog, SimplePlatform,
  InversePlatform, MoveUp, MoveUpInverse, Floating, FloatingInverse, Glass, GlassInverse, ThrowUp, ThrowUpInverse
};

struct BlueprintLevels {
  UnlockableItems ItemType = UnlockableItems::None;
  int UnlockLevel = 0;
  std::string itemSprite;  // asset path of the item's picture
};

struct BlueprintsByWorld {
  std::vector<BlueprintLevels> blueprints;
};

/// A named background colour; `name` is a localization key.
struct BGColor {
  std::string name;
  engine::Color color;
};

/// The game's configuration: worlds and levels, star gates, editor item
/// unlocks, recipes, background colours, prices, timers and tuning values.
/// Its content is the data asset "config/config_database"; a value the file
/// leaves out keeps the default below. The first one lives for the app's run;
/// a later one destroys its object.
class ConfigDatabase : public engine::SingletonBehaviour<ConfigDatabase, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::Active}> {
 public:
  enum class BoostTypes { Helmet = 0, TripleJump = 1, CandyMagnet = 2, DoubleChars = 3 };
  struct BoostCosts {
    BoostTypes type = BoostTypes::Helmet;
    int cost = 0;
  };

  /// The data asset every configuration loads when it wakes.
  static constexpr const char* kAssetPath = "config/config_database";

  /// The recorded instance; when none (or destroyed), the first one among the
  /// loaded objects, which is then recorded. Null when there is none.
  static ConfigDatabase* Instance() { return FindInstance(); }

  /// Replaces the content by a configuration in the data asset's form.
  /// False (with a log line, content unchanged) for a malformed one.
  bool LoadFromJson(const nlohmann::json& config);

  std::vector<WordData>& Levels() { return levels; }
  std::vector<BlueprintsByWorld>& Blueprints() { return blueprints; }

  /// Levels are numbered from 1 within a world, worlds from 0; a world index
  /// outside the configured worlds counts as a level that does not exist.
  bool GetLevelData(int n, int world, std::string& name, int& unlockstar, int& gateIndex) const;
  /// A configured level entry's name: without everything up to and including
  /// its first "Levels/". The level's stored keys (its stars among them) are
  /// written under it, and the star totals read them under it.
  static std::string LevelName(const std::string& entry);
  bool CheckNextLevel(int n, int world) const;
  bool GetLevelGateIndex(int n, int world, int& gateIndex) const;
  bool GetLevelNextGateIndex(int n, int world, int& gateIndex) const;
  int GetGateUnlockStar(int key) const;
  /// Whether the player may go on from level `index` to level `index2`.
  bool CheckNextGate(int index, int index2, int world) const;
  int BlueprintUnlockLevel(UnlockableItems type, int& world) const;
  int GetBlueprintByType(UnlockableItems type, int& world) const;
  UnlockableItems GetBlueprintTypeByLevelNumber(int world, int n) const;
  bool NeedSetBlueprint(int world, int n) const;
  int GetBoostCost(BoostTypes type) const;

  /// Loads every recipe's snippets and generates the missing compositions.
  void InitRecipes();
  void GenerateRecipe();
  /// A random split of `total` units over `types` liquids.
  std::vector<int> GetVariation(int total, int types);
  static std::string ConvertVariationToString(const Recipe& recipe, const std::vector<int>& variation);
  /// The random source of the compositions: drawn from the engine's seeded
  /// source when the database is made; tests fix it.
  void SeedRandom(unsigned seed) { rng_.seed(seed); }

  int nextEnergyTime = 10;  // minutes
  int energyPrice = 30;
  int levelSelectorUnlockStars = 25;
  int neededResorceCount = 20;
  float GravityPickUpBlinkingPeriod = 0.3f;
  float suckInTime = 1.0f;
  int numberOfSuckParticles = 10;
  std::map<int, int> gates;
  std::vector<WordData> levels;
  std::vector<std::string> generatedRecipes;
  std::vector<Recipe> mRepices;
  std::vector<BlueprintsByWorld> blueprints;
  std::vector<BGColor> bgColors;
  std::vector<BoostCosts> boostCosts;

  /// Debug switches of the options panel.
  static inline bool unLockAll = false;
  static inline bool completeAll = false;
  static inline bool unlockLevelItem = false;

 protected:
  void OnAwake() override;

 private:
  bool LevelExists(int n, int world) const;

  std::mt19937 rng_{engine::Random::Bits()};
};

}  // namespace game
