#pragma once

// The largest level the game allows (1000 by 150 cells, 2,000 links), shaped
// like a played one: ground with gaps, platforms and pickups above it, and
// springs linked to targets ahead. The same every run.
#include <cstdint>

#include "game/level/vrel_atlas.h"

namespace bench_levels {

inline game::VrelAtlas BigLevel() {
  using game::ItemType;
  game::VrelAtlas atlas(1000, 150);
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  for (int x = 0; x < 1000; ++x) {
    if (next(10) == 0) continue;
    atlas.FillAtlasRect(x, 0, 1, 2 + static_cast<int>(next(3)), ItemType::Ground);
  }
  const ItemType scattered[] = {ItemType::Platform, ItemType::PickupCoin, ItemType::Spike, ItemType::FloatingPlatform,
                                ItemType::PickupVial2, ItemType::CircuralSaw, ItemType::Jelly};
  for (int i = 0; i < 12000; ++i) {
    atlas.SetAtlasItem(static_cast<int>(next(1000)), 5 + static_cast<int>(next(140)), scattered[next(7)]);
  }
  int links = 0;
  while (links < 2000) {
    const int x = static_cast<int>(next(990));
    const int y = 4 + static_cast<int>(next(140));
    if (atlas.GetLinkedAtlasPosition(x, y)) continue;
    atlas.SetAtlasItem(x, y, ItemType::PlatformThrowUp);
    atlas.SetLinkedAtlasPosition(x, y, game::AtlasPosition{x + 1 + static_cast<int>(next(9)), y + 2});
    ++links;
  }
  return atlas;
}

}  // namespace bench_levels
