/*
 * Turns compact tables of rows into the palette's groups, each entry holding the path of a
 * template rather than the template itself. Group copies the rows into GroupItem records and asks
 * ItemTemplatePath for each path, so a path stored in an entry matches the one computed elsewhere
 * from the same name. The list is built afresh on every call and no state is kept between calls.
 * Registering templates is a separate step that does not read the tables.
 */
#include "game/items/level_item_catalogue.h"

#include "game/items/pickup_templates.h"
#include "game/items/spring_and_hazard_templates.h"
#include "game/items/terrain_templates.h"

namespace game {
namespace {

using U = UnlockableItems;

// One row of a table, filled by position. The defaults let a row stop early, but a row that sets a
// later field must spell out those before it, as Blueprint does with U::None, false, 1. Reordering
// the fields would change what the rows mean.
struct Kind {
  const char* name;
  ItemType type;
  U unlock = U::None;
  bool fillable = false;
  // Stays 0 in the rows that give no count; the rows that give one use 1 or 5.
  std::uint32_t maxCount = 0;
};

// Keeps the rows in the order given, so the order in a table is the order in the group.
ElemGroup Group(const char* name, std::initializer_list<Kind> kinds) {
  ElemGroup group{name, {}};
  for (const Kind& kind : kinds) {
    GroupItem entry;
    entry.name = kind.name;
    entry.type = kind.type;
    entry.unlockType = kind.unlock;
    entry.fillable = kind.fillable;
    entry.maxCount = kind.maxCount;
    // The eraser is the Null row and builds nothing, so its template path is left as it was
    // constructed; a row named Ground gets "Items/Ground".
    if (kind.type != ItemType::Null) entry.ElemTemplate = ItemTemplatePath(kind.name);
    group.items.push_back(std::move(entry));
  }
  return group;
}

}  // namespace

// The name goes in exactly as spelled, so renaming a row also changes the path its template is
// looked up by.
std::string ItemTemplatePath(const std::string& name) { return "Items/" + name; }

// The moving spiked grounds share the unlock of their still counterparts, so one unlock covers
// both. The fillable rows are those of the first group; the other groups leave the flag false.
std::vector<ElemGroup> LevelItemCatalogue() {
  // The rhythm indicator has a code but no entry: no level builds it.
  return {
      Group("Enviroment",
            {{"Eraser", ItemType::Null, U::None, true},
             {"Ground", ItemType::Ground, U::None, true},
             {"GroundWithTopSpikes", ItemType::GroundWithTopSpikes, U::GroundWithTopSpike, true},
             {"GroundWithBottomSpikes", ItemType::GroundWithBottomSpikes, U::GroundWithBottomSpike, true},
             {"GroundWithBoothSpikes", ItemType::GroundWithBoothSpikes, U::GroundWithBothSpike, true},
             {"GroundWithTopSpikesMoving", ItemType::GroundWithTopSpikesMoving, U::GroundWithTopSpike, true},
             {"GroundWithBottomSpikesMoving", ItemType::GroundWithBottomSpikesMoving, U::GroundWithBottomSpike, true},
             {"GroundWithBothSpikesMoving", ItemType::GroundWithBothSpikesMoving, U::GroundWithBothSpike, true},
             {"GroundTopElectrick", ItemType::GroundTopElectrick, U::None, true},
             {"GroundBottomElectrick", ItemType::GroundBottomElectrick, U::None, true},
             {"GroundBothElectrick", ItemType::GroundBothElectrick, U::None, true},
             {"Jelly", ItemType::Jelly, U::Jelly, true},
             {"Pipe", ItemType::Pipe, U::Pipeline, true}}),
      Group("Platforms",
            {{"Platform", ItemType::Platform, U::SimplePlatform},
             {"PlatformInverse", ItemType::PlatformInverse, U::InversePlatform},
             {"PlatformMoveUp", ItemType::PlatformMoveUp, U::MoveUp},
             {"PlatformMoveUpInverse", ItemType::PlatformMoveUpInverse, U::MoveUpInverse},
             {"FloatingPlatform", ItemType::FloatingPlatform, U::Floating},
             {"FloatingPlatformInverse", ItemType::FloatingPlatformInverse, U::FloatingInverse},
             {"GlassPlatform", ItemType::GlassPlatform, U::Glass},
             {"GlassPlatformInverse", ItemType::GlassPlatformInverse, U::GlassInverse},
             {"PlatformThrowUp", ItemType::PlatformThrowUp, U::ThrowUp},
             {"PlatformThrowUpInverse", ItemType::PlatformThrowUpInverse, U::ThrowUpInverse}}),
      Group("Spikes",
            {{"Spike", ItemType::Spike, U::Spike},
             {"SpikeInverse", ItemType::SpikeInverse, U::SpikeInverse},
             {"SpikeFloating", ItemType::SpikeFloating, U::FloatingSpike},
             {"SpikeFloatingInverse", ItemType::SpikeFloatingInverse, U::FloatingSpikeInverse},
             {"CircuralSaw", ItemType::CircuralSaw, U::CircuralSaw},
             {"CircuralSawBig", ItemType::CircuralSawBig, U::CircuralSawBog},
             {"SpikeBlobEater", ItemType::SpikeBlobEater}}),
      Group("Pickups",
            {{"PickupAntiGravity", ItemType::PickupAntiGravity, U::Gravity},
             {"PickupJetPack", ItemType::PickupJetPack, U::JetPack},
             {"PickupCoin", ItemType::PickupCoin},
             {"PickupVial0", ItemType::PickupVial0},
             {"PickupVial1", ItemType::PickupVial1},
             {"PickupVial2", ItemType::PickupVial2},
             {"PickupVial3", ItemType::PickupVial3},
             {"PickupVial4", ItemType::PickupVial4},
             {"RecipeSnippet", ItemType::RecipeSnippet, U::None, false, 1},
             {"Blueprint", ItemType::Blueprint, U::None, false, 1}}),
      Group("Checkpoint", {{"Checkpoint", ItemType::Checkpoint, U::None, false, 5}}),
  };
}

void RegisterItemTemplates() {
  // Each kind of item registers its templates here as it arrives.
  RegisterSpringAndHazardTemplates();
  RegisterPickupTemplates();
  // A new family of templates needs its own call in this function, because a row in the catalogue
  // registers nothing.
  RegisterTerrainTemplates();
}

}  // namespace game
