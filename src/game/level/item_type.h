#pragma once

#include <array>
#include <cstdint>

namespace game {

/// What one cell of a level grid holds; the code is what level files store.
/// Codes 1..11 build merged rectangles, 20..25 vertical runs one column wide,
/// higher codes one item per cell.
enum class ItemType : std::uint8_t {
  Null = 0,
  Ground = 1,
  GroundWithTopSpikes = 2,
  GroundWithBottomSpikes = 3,
  GroundWithBoothSpikes = 4,
  Jelly = 5,
  GroundWithBothSpikesMoving = 6,
  GroundWithTopSpikesMoving = 7,
  GroundWithBottomSpikesMoving = 8,
  GroundBothElectrick = 9,
  GroundTopElectrick = 10,
  GroundBottomElectrick = 11,
  Platform = 20,
  PlatformMoveUp = 21,
  PlatformMoveUpInverse = 22,
  PlatformInverse = 23,
  Spike = 24,
  SpikeInverse = 25,
  SpikeFloating = 26,
  SpikeFloatingInverse = 27,
  Pipe = 40,
  FloatingPlatform = 41,
  FloatingPlatformInverse = 42,
  GlassPlatform = 43,
  GlassPlatformInverse = 44,
  PlatformThrowUp = 45,
  PlatformThrowUpInverse = 46,
  CircuralSaw = 47,
  CircuralSawBig = 48,
  PickupAntiGravity = 80,
  PickupJetPack = 81,
  PickupCoin = 82,
  PickupVial0 = 83,
  PickupVial1 = 84,
  PickupVial2 = 85,
  PickupVial3 = 86,
  PickupVial4 = 87,
  RecipeSnippet = 88,
  RythmIndicator = 89,
  Blueprint = 90,
  Checkpoint = 100,
  SpikeBlobEater = 101,
  // Reported by linked child items; never stored in a cell.
  ChildItem = 255,
};

/// Every type a cell may hold, Null included, in code order.
inline constexpr std::array<ItemType, 42> kCellItemTypes = {
    ItemType::Null, ItemType::Ground, ItemType::GroundWithTopSpikes, ItemType::GroundWithBottomSpikes,
    ItemType::GroundWithBoothSpikes, ItemType::Jelly, ItemType::GroundWithBothSpikesMoving,
    ItemType::GroundWithTopSpikesMoving, ItemType::GroundWithBottomSpikesMoving, ItemType::GroundBothElectrick,
    ItemType::GroundTopElectrick, ItemType::GroundBottomElectrick, ItemType::Platform, ItemType::PlatformMoveUp,
    ItemType::PlatformMoveUpInverse, ItemType::PlatformInverse, ItemType::Spike, ItemType::SpikeInverse,
    ItemType::SpikeFloating, ItemType::SpikeFloatingInverse, ItemType::Pipe, ItemType::FloatingPlatform,
    ItemType::FloatingPlatformInverse, ItemType::GlassPlatform, ItemType::GlassPlatformInverse,
    ItemType::PlatformThrowUp, ItemType::PlatformThrowUpInverse, ItemType::CircuralSaw, ItemType::CircuralSawBig,
    ItemType::PickupAntiGravity, ItemType::PickupJetPack, ItemType::PickupCoin, ItemType::PickupVial0,
    ItemType::PickupVial1, ItemType::PickupVial2, ItemType::PickupVial3, ItemType::PickupVial4,
    ItemType::RecipeSnippet, ItemType::RythmIndicator, ItemType::Blueprint, ItemType::Checkpoint,
    ItemType::SpikeBlobEater,
};

}  // namespace game
