#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/base64.h"
#include "engine/codec/gzip.h"
#include "game/level/item_type.h"
#include "game/level/level_file.h"
#include "game/level/vrel_atlas.h"
#include "game/online/map_data_struct.h"
#include "game/online/online_level_rules.h"

namespace online_testing {

using Bytes = std::vector<std::uint8_t>;

/// A small level file that reads; `variant` picks a ground cell, so that
/// different variants have different bytes.
inline Bytes LevelFileBytes(int variant = 0) {
  game::VrelAtlas atlas(32, 8);
  atlas.SetAtlasItem(variant % 32, variant / 32 % 8, game::ItemType::Ground);
  return game::LevelFile::Write(0, 0, 22, 0, atlas);
}

/// A list record of those bytes under `name`, with the code that is theirs.
inline game::MapDataStruct SharedLevel(const std::string& name, const Bytes& bytes, const std::string& by = "Tester") {
  game::MapDataStruct m;
  m._id = game::OnlineLevelRules::LevelCode(name, bytes).value_or("");
  m.name = name;
  m.by = by;
  m.data = engine::Base64::Encode(bytes);
  return m;
}

/// A gzip bomb in a level's clothes: a valid small level's content followed
/// by 16 MiB of zeros (more than any level inflates to), under 128 KiB stored.
inline Bytes GzipBomb() {
  game::VrelAtlas atlas(32, 8);
  Bytes content = game::LevelFile::WriteInflated(0, 0, 22, 0, atlas);
  content.resize(content.size() + (16u << 20), 0);
  return engine::Gzip::Compress(content, 1);
}

}  // namespace online_testing
