#include "engine/codec/gzip.h"

#include <zlib.h>

#include "engine/core/log.h"

namespace engine {

std::vector<std::uint8_t> Gzip::Compress(std::span<const std::uint8_t> data, int level) {
  z_stream z{};
  // 15 window bits + 16: a gzip header and trailer.
  if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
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
  z_stream z{};
  // 15 window bits + 32: accept a gzip or a zlib header.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    std::size_t produced = sizeof chunk - z.avail_out;
    if (out.size() + produced > maxSize) {
      inflateEnd(&z);
      Log::Error("Gzip: stream inflates past ", maxSize, " bytes; rejected");
      return std::nullopt;
    }
    out.insert(out.end(), chunk, chunk + produced);
    if (rc == Z_OK && produced == 0 && z.avail_in == 0) break;  // truncated
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    Log::Error("Gzip: damaged or truncated stream");
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
