#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A picture in memory: RGBA, 8 bits per channel, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  std::uint8_t* Pixel(int x, int y) {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  const std::uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  /// Mirrors the rows (GL reads the frame from the bottom).
  void FlipVertically();
};

/// Width and height as a PNG or JPEG header declares them, read without
/// decoding; nothing for other bytes or a header cut short.
std::optional<std::pair<int, int>> PeekPngOrJpegSize(std::span<const std::uint8_t> bytes);
/// Decodes PNG, JPEG (and the other formats SDL2_image reads). Nothing, with
/// a log line, for bytes that are not a picture or exceed `maxPixels`; a PNG
/// or JPEG that declares too many pixels is refused before any decoding.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, std::size_t maxPixels = 8192u * 8192u);
/// Encodes as PNG; empty on failure.
std::vector<std::uint8_t> EncodePng(const Image& image);
/// Encodes as JPEG with quality 1..100; empty on failure.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);
/// Writes a PNG file. False, with a log line, on failure.
bool WritePngFile(const Image& image, const std::string& path);

}  // namespace engine
