#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/image.h"

namespace engine {

/// QR codes: made through libqrencode, read through zbar.
class QrCode {
 public:
  /// The text's bytes as a QR code (8-bit mode, error correction M): black
  /// modules of `moduleSize` pixels on opaque white, with a quiet zone of
  /// `quietZone` modules around. Empty, with a log line, for a text too long
  /// for any QR code.
  static Image Encode(std::string_view text, int moduleSize = 8, int quietZone = 4);
  /// The text of the first QR code found in the picture (transparent pixels
  /// count as white), or nothing. Any thread.
  static std::optional<std::string> Decode(const Image& image);
};

}  // namespace engine
