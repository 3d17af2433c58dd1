// libFuzzer entry for the level file and pattern file readers: any bytes
// must be rejected or read without a crash, a leak or a read out of bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/log.h"
#include "game/level/level_file.h"
#include "game/level/vrel_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEchoToStderr(false), true);
  (void)quiet;
  std::span<const std::uint8_t> bytes(data, size);
  const game::LevelLimits limits;
  if (auto level = game::LevelFile::Read(bytes, limits)) {
    // What was read must write back and read again as the same level.
    auto again = game::LevelFile::Read(game::LevelFile::Write(level->header, level->atlas), limits);
    auto sameLinks = [](const game::VrelAtlas& a, const game::VrelAtlas& b) {
      return std::equal(a.LinkedPositions().begin(), a.LinkedPositions().end(), b.LinkedPositions().begin(),
                        b.LinkedPositions().end(), [](const auto& l, const auto& r) {
                          return l.first == r.first && l.second->x == r.second->x && l.second->y == r.second->y;
                        });
    };
    const game::LevelHeader& h = level->header;
    if (!again || again->atlas.AtlasToByteArray() != level->atlas.AtlasToByteArray() ||
        !sameLinks(again->atlas, level->atlas) || again->header.music != h.music || again->header.color != h.color ||
        again->header.finalPointX != h.finalPointX || again->header.finalPointY != h.finalPointY) {
      __builtin_trap();
    }
  }
  // Raw bytes also reach the inflated reader and the pattern reader directly.
  game::LevelFile::ReadInflated(bytes, limits);
  game::VrelAtlas::Load(bytes);
  return 0;
}
