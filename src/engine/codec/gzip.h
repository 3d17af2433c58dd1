#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

/// gzip streams through zlib.
class Gzip {
 public:
  /// The most bytes one stored byte can inflate to: deflate codes a 258-byte
  /// match in two bits at best. A stream announcing more than its size times
  /// this cannot hold what it announces.
  static constexpr std::size_t kMaxInflateRatio = 1032;

  /// A complete gzip stream of `data`, at zlib's compression `level` (1
  /// fastest .. 9 smallest; 9 can be ten times slower than 6 on data with
  /// long runs).
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data, int level = 9);
  /// The inflated bytes of a gzip (or zlib) stream. Nothing, with a log line,
  /// for a damaged or truncated stream, or one that would inflate past
  /// `maxSize` bytes, so a crafted stream cannot exhaust memory: at most
  /// `maxSize` + 1 bytes are ever inflated.
  static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> data, std::size_t maxSize);
};

/// Inflates one gzip (or zlib) stream piece by piece into buffers the caller
/// owns, so a reader can look at a header before it decides how much more to
/// take. Logs nothing: the caller names the file. Any thread; one user at a
/// time. Neither copied nor moved (zlib points back at it).
class GzipReader {
 public:
  enum class State {
    Open,
    /// The stream ended, its length and checksum checked.
    Ended,
    /// The bytes end before the stream does.
    Truncated,
    /// Not a gzip or zlib stream, or damaged (a bad code or checksum).
    Damaged,
  };

  /// Reads `stored`, which must outlive the reader.
  explicit GzipReader(std::span<const std::uint8_t> stored);
  ~GzipReader();
  GzipReader(const GzipReader&) = delete;
  GzipReader& operator=(const GzipReader&) = delete;

  /// Inflates into `out` and returns how many bytes it wrote: all of `out`
  /// unless the stream ends or fails first (see `state`).
  std::size_t Read(std::span<std::uint8_t> out);
  /// Whether the stream ends right here. Inflates at most one more byte to
  /// tell; false also when it fails.
  bool AtEnd();
  State state() const { return state_; }
  /// Bytes inflated so far.
  std::size_t inflated() const { return inflated_; }

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
  State state_ = State::Open;
  std::size_t inflated_ = 0;
};

}  // namespace engine
