/*
 * Packs bytes into a gzip stream in one call and inflates gzip or zlib streams in pieces.
 * GzipReader is a small state machine: it starts Open, and Read drives zlib until the stream turns
 * Ended, Truncated or Damaged, after which further reads return 0. Decompress loops over such a
 * reader, adding the size bound and the log lines. The input bytes are borrowed throughout.
 */
#include "engine/codec/gzip.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

#include "engine/core/log.h"

namespace engine {

std::vector<std::uint8_t> Gzip::Compress(std::span<const std::uint8_t> data, int level) {
  z_stream z{};
  // 15 window bits + 16: a gzip header and trailer.
  if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound gives the worst-case size for the settings just made, so it has to follow
  // deflateInit2. With that much room a single deflate call can finish.
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH with the whole input at hand must answer Z_STREAM_END; Z_OK here would mean the
  // output did not fit, so it counts as failure too.
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) {
    Log::Error("Gzip: compression failed (", rc, ")");
    return {};
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Gzip::Decompress(std::span<const std::uint8_t> data, std::size_t maxSize) {
  GzipReader in(data);
  // One byte past the bound tells a stream that is too long from one that fits.
  const std::size_t cap = maxSize == std::numeric_limits<std::size_t>::max() ? maxSize : maxSize + 1;
  std::vector<std::uint8_t> out;
  std::size_t filled = 0;
  while (in.state() == GzipReader::State::Open && filled < cap) {
    // The buffer doubles from 16384 bytes and is clipped to the cap: with maxSize 20000 it grows
    // to 16384, then 20001. A stream that fills all 20001 is too long.
    out.resize(std::min(cap, std::max<std::size_t>(2 * out.size(), 16384)));
    filled += in.Read(std::span(out).subspan(filled));
  }
  // The AtEnd probe matters only when maxSize is the largest size_t, where the cap could not be
  // raised by one. Otherwise a reader still Open here has already filled more than maxSize.
  if (filled > maxSize || (in.state() == GzipReader::State::Open && !in.AtEnd())) {
    Log::Error("Gzip: stream inflates past ", maxSize, " bytes; rejected");
    return std::nullopt;
  }
  if (in.state() != GzipReader::State::Ended) {
    Log::Error("Gzip: damaged or truncated stream");
    return std::nullopt;
  }
  out.resize(filled);
  return out;
}

// Lives on the heap at a fixed address, since zlib's inner state points back at the z_stream. The
// flag tells the destructor whether there is anything for inflateEnd to release.
struct GzipReader::Stream {
  z_stream z{};
  bool initialised = false;
};

GzipReader::GzipReader(std::span<const std::uint8_t> stored) : stream_(std::make_unique<Stream>()) {
  z_stream& z = stream_->z;
  // 15 window bits + 32: accept a gzip or a zlib header.
  stream_->initialised = inflateInit2(&z, 15 + 32) == Z_OK;
  // zlib counts input in a uInt, so a longer span would be cut by the cast below; it is refused as
  // Damaged instead.
  if (!stream_->initialised || stored.size() > std::numeric_limits<uInt>::max()) {
    state_ = State::Damaged;
    return;
  }
  z.next_in = const_cast<Bytef*>(stored.data());
  z.avail_in = static_cast<uInt>(stored.size());
}

GzipReader::~GzipReader() {
  if (stream_->initialised) inflateEnd(&stream_->z);
}

std::size_t GzipReader::Read(std::span<std::uint8_t> out) {
  z_stream& z = stream_->z;
  std::size_t written = 0;
  while (state_ == State::Open && written < out.size()) {
    // avail_out is a uInt as well, so a larger buffer is filled in several pieces.
    const std::size_t piece = std::min<std::size_t>(out.size() - written, std::numeric_limits<uInt>::max());
    z.next_out = out.data() + written;
    z.avail_out = static_cast<uInt>(piece);
    // There is room for output on each call, so Z_BUF_ERROR can only mean missing input. Z_OK with
    // a full piece leaves the state Open even if the input is used up, as zlib may still hold
    // output for the next call.
    const int rc = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = piece - z.avail_out;
    written += produced;
    if (rc == Z_STREAM_END) {
      state_ = State::Ended;
    } else if (rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0 && z.avail_out > 0)) {
      // No input left and the stream goes on: the bytes were cut off.
      state_ = State::Truncated;
    } else if (rc != Z_OK) {
      state_ = State::Damaged;
    }
  }
  inflated_ += written;
  return written;
}

// A Read that exactly fills its buffer can leave the state Open with only the trailer to come, so
// one more byte is asked for. If a byte does come, it is dropped but counted in inflated_, and a
// later Read continues after it.
bool GzipReader::AtEnd() {
  std::uint8_t probe = 0;
  return Read(std::span(&probe, 1)) == 0 && state_ == State::Ended;
}

}  // namespace engine
