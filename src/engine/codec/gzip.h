#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// gzip streams through zlib.
class Gzip {
 public:
  /// A complete gzip stream of `data`, at zlib's compression `level` (1
  /// fastest .. 9 smallest; 9 can be ten times slower than 6 on data with
  /// long runs).
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data, int level = 9);
  /// The inflated bytes of a gzip (or zlib) stream. Nothing, with a log line,
  /// for a damaged or truncated stream, or one that would inflate past
  /// `maxSize` bytes, so a crafted stream cannot exhaust memory.
  static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> data, std::size_t maxSize);
};

}  // namespace engine
