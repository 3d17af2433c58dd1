/*
 * Draws text as a QR code picture and reads one back. Encode asks libqrencode for the module grid
 * and scales it into an opaque Image; Decode flattens an Image to greyscale and hands it to a zbar
 * scanner limited to QR codes. Both are self-contained, with the library objects created and
 * released inside the call.
 */
#include "engine/codec/qr_code.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <qrencode.h>
#include <zbar.h>

#include "engine/core/log.h"



namespace engine {

// zbar.h declares its C API inside namespace zbar when compiled as C++.
using namespace zbar;

Image QrCode::Encode(std::string_view text, int moduleSize, int quietZone) {
  moduleSize = std::max(1, moduleSize);
  quietZone = std::max(0, quietZone);
  // Version 0 lets libqrencode pick the smallest symbol that holds the data. The length is passed
  // along, so the text needs no terminator and may contain zero bytes.
  QRcode* code = QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                                   QR_ECLEVEL_M);
  if (!code) {
    Log::Error("QrCode: cannot encode a text of ", text.size(), " bytes");
    return {};
  }
  // The quiet zone counts on both sides: a 21-module code with zone 4 and 8-pixel modules gives
  // (21 + 8) * 8 = 232 pixels a side.
  int modules = code->width + 2 * quietZone;
  Image image(modules * moduleSize, modules * moduleSize);
  // Sets alpha to 255 as well, so the dark modules below need only clear the three colour bytes.
  std::fill(image.rgba.begin(), image.rgba.end(), std::uint8_t{255});
  for (int my = 0; my < code->width; ++my) {
    for (int mx = 0; mx < code->width; ++mx) {
      // Only the lowest bit holds the colour, 1 for black; libqrencode keeps other information in
      // the higher bits.
      if (!(code->data[my * code->width + mx] & 1)) continue;
      int x0 = (mx + quietZone) * moduleSize;
      int y0 = (my + quietZone) * moduleSize;
      for (int y = y0; y < y0 + moduleSize; ++y) {
        for (int x = x0; x < x0 + moduleSize; ++x) {
          std::uint8_t* p = image.Pixel(x, y);
          p[0] = p[1] = p[2] = 0;
        }
      }
    }
  }
  QRcode_free(code);
  return image;
}

std::optional<std::string> QrCode::Decode(const Image& image) {
  if (image.IsEmpty()) return std::nullopt;
  // zbar reads 8-bit greyscale ("Y800"); blend over white so that a
  // transparent background reads as paper.
  std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  std::vector<std::uint8_t> grey(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = image.rgba.data() + i * 4;
    unsigned luma = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
    // The weights above add up to 1000, so luma stays within 255. Black at alpha 128 gives 255 *
    // 127 / 255 = 127, and at alpha 0 gives 255, which is white.
    grey[i] = static_cast<std::uint8_t>((luma * p[3] + 255u * (255u - p[3])) / 255u);
  }
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // Turns every symbology off before enabling QR alone; in the reverse order this call would
  // disable QR again.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  // Asks for the payload bytes as they are, without zbar's conversion to text.
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
  zbar_image_t* zimage = zbar_image_create();
  zbar_image_set_format(zimage, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(zimage, static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
  // With no cleanup handler zbar does not free the pixels; grey keeps them and must live until the
  // image is destroyed.
  zbar_image_set_data(zimage, grey.data(), grey.size(), nullptr);
  std::optional<std::string> text;
  if (zbar_scan_image(scanner, zimage) > 0) {
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zimage); s; s = zbar_symbol_next(s)) {
      if (zbar_symbol_get_type(s) != ZBAR_QRCODE) continue;
      // Copied with its explicit length, which keeps zero bytes, and before the image that holds
      // the symbols is destroyed.
      text.emplace(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
      break;
    }
  }
  zbar_image_destroy(zimage);
  zbar_image_scanner_destroy(scanner);
  return text;
}

}  // namespace engine
