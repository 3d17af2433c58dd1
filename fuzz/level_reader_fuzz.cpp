// libFuzzer entry for the level file and pattern file readers: any bytes
// must be rejected or read without a crash, a leak or a read out of bounds.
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
    // What was read must write back and read again as the same grid.
    auto again = game::LevelFile::Read(
        game::LevelFile::Write(level->header.music.value_or(0), level->header.color.value_or(0), level->header.finalPointX,
                               level->header.finalPointY, level->atlas),
        limits);
    if (!again || again->atlas.AtlasToByteArray() != level->atlas.AtlasToByteArray()) __builtin_trap();
  }
  // Raw bytes also reach the inflated reader and the pattern reader directly.
  game::LevelFile::ReadInflated(bytes, limits);
  game::VrelAtlas::Load(bytes);
  return 0;
}
