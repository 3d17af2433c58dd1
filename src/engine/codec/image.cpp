/*
 * Converts between encoded pictures and the tightly packed RGBA of Image, through SDL2_image.
 * Decoding first reads the size from the header, then lets SDL load the picture, converts it to
 * one pixel format and copies it out row by row. Encoding goes the other way: an SDL surface is
 * laid over the image's own pixels and the encoder writes through VectorWriter into a byte vector.
 * WritePngFile stores that result on disk.
 */
#include "engine/codec/image.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// SDL_RWops that writes into a byte vector, for the encoders.
struct VectorWriter {
  // Borrowed: the vector must outlive the SDL_RWops.
  std::vector<std::uint8_t>* buffer;
  Sint64 position = 0;

  // SDL takes plain function pointers, so the lambdas capture nothing and find their writer
  // through data1. The writer is freed by the close callback, which the savers trigger when told
  // to free their destination.
  static SDL_RWops* Open(std::vector<std::uint8_t>* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new VectorWriter{out};
    rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(Self(ctx).buffer->size()); };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
      VectorWriter& self = Self(ctx);
      Sint64 base = whence == RW_SEEK_SET   ? 0
                    : whence == RW_SEEK_CUR ? self.position
                                            : static_cast<Sint64>(self.buffer->size());
      // Clamped at the start but not at the end: a position past the end is allowed, and the next
      // write fills the gap with zeros.
      self.position = std::max<Sint64>(0, base + offset);
      return self.position;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
      VectorWriter& self = Self(ctx);
      std::size_t bytes = size * count;
      // Overwrites what is there and grows only for the rest: 4 bytes at position 8 of a 10-byte
      // buffer give end 12, so two bytes are replaced and two added. The return value counts
      // items, not bytes, as SDL expects.
      std::size_t end = static_cast<std::size_t>(self.position) + bytes;
      if (self.buffer->size() < end) self.buffer->resize(end);
      std::memcpy(self.buffer->data() + self.position, data, bytes);
      self.position = static_cast<Sint64>(end);
      return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
      delete &Self(ctx);
      SDL_FreeRW(ctx);
      return 0;
    };
    return rw;
  }
  static VectorWriter& Self(SDL_RWops* ctx) { return *static_cast<VectorWriter*>(ctx->hidden.unknown.data1); }
};

// The surface borrows the image's pixels, so the image must outlive it, and SDL_FreeSurface leaves
// them alone. ABGR8888 names a packed 32-bit value; on a little-endian machine its bytes lie in
// memory as R, G, B, A.
SDL_Surface* WrapSurface(const Image& image) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                            image.width * 4, SDL_PIXELFORMAT_ABGR8888);
}

}  // namespace

void Image::FlipVertically() {
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps from the outside in. With height 5, rows 0 and 4 then 1 and 3 change places, and the
  // middle row stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = Pixel(0, y);
    std::uint8_t* b = Pixel(0, height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

std::optional<std::pair<int, int>> PeekPngOrJpegSize(std::span<const std::uint8_t> bytes) {
  // Both formats store numbers high byte first: 0x01 0x2c reads as 300. The callers check the
  // bounds.
  auto be16 = [&](std::size_t at) { return (bytes[at] << 8) | bytes[at + 1]; };
  auto be32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(be16(at)) << 16 | static_cast<std::uint32_t>(be16(at + 2));
  };
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // IHDR comes first in a PNG: 8 signature bytes, a 4-byte length, the type at 12, width at 16 and
  // height at 20, hence the 24 bytes needed.
  if (bytes.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()) &&
      std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
    std::uint32_t w = be32(16), h = be32(20);
    // Larger values would not fit the int result.
    if (w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
  }
  if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return std::nullopt;
  // JPEG: walk the segments up to the frame header (SOF0..SOF15 but DHT, JPG, DAC).
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xff) return std::nullopt;
    std::uint8_t marker = bytes[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
      at += 2;
      continue;
    }
    std::size_t length = static_cast<std::size_t>(be16(at + 2));
    bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // After the two marker bytes come length (2), precision (1), height at 5 and width at 7, so
      // nine bytes must be present. Height precedes width in the file; the pair is returned width
      // first.
      if (at + 9 > bytes.size()) return std::nullopt;
      return std::pair{be16(at + 7), be16(at + 5)};
    }
    // Image end or scan data before a frame header means there is no size to find. The length
    // counts its own two bytes, so less than 2 is malformed.
    if (marker == 0xd9 || marker == 0xda || length < 2) return std::nullopt;
    // The length leaves out the marker, hence the extra 2: a segment at 2 with length 16 is
    // followed by one at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::size_t maxPixels) {
  if (bytes.empty()) {
    Log::Error("DecodeImage: no bytes");
    return std::nullopt;
  }
  // A small file may declare a huge picture: refuse it before the decoder allocates.
  if (auto size = PeekPngOrJpegSize(bytes);
      size && static_cast<std::size_t>(size->first) * static_cast<std::size_t>(size->second) > maxPixels) {
    Log::Error("DecodeImage: picture of ", size->first, "x", size->second, " is too large");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close rw, whether or not loading succeeds.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    Log::Error("DecodeImage: not a picture (", IMG_GetError(), ")");
    return std::nullopt;
  }
  // Checks the real size again, which also covers formats the header peek does not know. The bound
  // is inclusive: 8192x8192 passes with the default limit.
  if (static_cast<std::size_t>(loaded->w) * static_cast<std::size_t>(loaded->h) > maxPixels) {
    Log::Error("DecodeImage: picture of ", loaded->w, "x", loaded->h, " is too large");
    SDL_FreeSurface(loaded);
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("DecodeImage: conversion failed (", SDL_GetError(), ")");
    return std::nullopt;
  }
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Copied by row because SDL may pad its rows (pitch), while Image keeps exactly width * 4
    // bytes for each.
    std::memcpy(image.Pixel(0, y), static_cast<std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  std::vector<std::uint8_t> out;
  if (image.IsEmpty()) return out;
  SDL_Surface* surface = WrapSurface(image);
  SDL_RWops* rw = VectorWriter::Open(&out);
  // A failed save may have written part of the file, so the vector is emptied: callers take empty
  // as failure. On success, rw is closed by the saver and only the surface is left to free.
  if (!surface || !rw || IMG_SavePNG_RW(surface, rw, 1) != 0) out.clear();
  if (surface) SDL_FreeSurface(surface);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
  std::vector<std::uint8_t> out;
  if (image.IsEmpty()) return out;
  SDL_Surface* surface = WrapSurface(image);
  SDL_RWops* rw = VectorWriter::Open(&out);
  if (!surface || !rw || IMG_SaveJPG_RW(surface, rw, 1, std::clamp(quality, 1, 100)) != 0) out.clear();
  if (surface) SDL_FreeSurface(surface);
  return out;
}

bool WritePngFile(const Image& image, const std::string& path) {
  auto png = EncodePng(image);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Writing to a stream that failed to open fails as well, so this one test covers both. An empty
  // image ends here too, since EncodePng returns nothing for it.
  if (png.empty() || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
    Log::Error("WritePngFile: could not write '", path, "'");
    return false;
  }
  return true;
}

}  // namespace engine
