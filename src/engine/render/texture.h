#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/codec/image.h"

namespace engine {

/// A picture on the GPU. Made from an `Image`; the pixels are uploaded the
/// first time the texture is drawn, so textures can be made (and are valid)
/// without a GL context, e.g. in logic tests. Main thread only.
class Texture {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Clamp, Repeat };

  /// A texture holding `image` (an empty image gives a 1x1 white texture).
  static std::shared_ptr<Texture> FromImage(Image image, Filter filter = Filter::Bilinear);
  /// Reads a PNG or JPEG file; null, with a log line, when it cannot.
  static std::shared_ptr<Texture> Load(const std::string& path);
  /// The shared 1x1 white texture used by untextured draws.
  static std::shared_ptr<Texture> White();

  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  Filter filter() const { return filter_; }
  void SetFilter(Filter filter);
  Wrap wrap() const { return wrap_; }
  void SetWrap(Wrap wrap);
  /// Replaces the pixels (same or new size); uploaded before the next draw.
  void SetPixels(Image image);
  /// Replaces a region of the pixels (rows from the top of the texture); once
  /// the texture is on the GPU only the rows touched are uploaded again.
  /// Needs a readable texture once it has been drawn (else logged and ignored).
  void SetPixels(int x, int y, const Image& region);
  /// Readable textures keep a copy of their pixels after the upload.
  bool isReadable() const { return keepPixels_; }
  void SetReadable(bool readable) { keepPixels_ = readable; }

  /// The GL name, uploading pending pixels first. Only with a GL context.
  virtual unsigned Id();

 protected:
  Texture() = default;
  friend class RenderTexture;

  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
  Filter filter_ = Filter::Bilinear;
  Wrap wrap_ = Wrap::Clamp;
  bool samplerDirty_ = true;
  bool pixelsDirty_ = false;
  bool wholeUpload_ = false;  // else only rows dirtyLow_..dirtyHigh_ (GL order) changed
  int dirtyLow_ = 0;
  int dirtyHigh_ = 0;
  bool ownsGl_ = true;
  Image pixels_;  // rows from the bottom; kept until uploaded, or for good when readable
  bool keepPixels_ = false;
};

}  // namespace engine
