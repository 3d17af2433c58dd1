/*
 * Keeps a picture's pixels in main memory until a GL name is asked for, so making and changing a
 * texture needs no GL context. The setters only store new state and raise flags; `Id` is where the
 * name is created, pending pixels are uploaded and sampler settings applied, after which the flags
 * drop. Pixel rows are stored bottom first, as GL expects, while callers count rows from the top,
 * so region updates convert between the two.
 */
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "engine/codec/image.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromImage(Image image, Filter filter) {
  // The constructor is protected, which rules out `std::make_shared`.
  auto texture = std::shared_ptr<Texture>(new Texture());
  texture->filter_ = filter;
  texture->SetPixels(std::move(image));
  return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  auto bytes = ReadFile(path);
  // An empty file ends up here too, since `ReadFile` returns no bytes both for it and for one that
  // cannot be opened.
  if (bytes.empty()) {
    Log::Warning("Texture: cannot read '", path, "'");
    return nullptr;
  }
  auto image = DecodeImage(bytes);
  if (!image) {
    Log::Warning("Texture: '", path, "' is not a picture");
    return nullptr;
  }
  return FromImage(std::move(*image));
}

std::shared_ptr<Texture> Texture::White() {
  RenderSystem* system = RenderSystem::Get();
  // The render system holds the shared instance; without one, each call makes a fresh texture.
  if (system && system->white()) return system->white();
  // An empty image becomes 1x1 white.
  auto white = FromImage(Image(), Filter::Point);
  if (system) system->white() = white;
  return white;
}

Texture::~Texture() {
  // A texture that was never drawn has no name to delete, and a name can only be deleted while the
  // GL context still exists.
  if (id_ && ownsGl_ && RenderSystem::Get() && RenderSystem::Get()->hasGl()) {
    GLuint id = id_;
    glDeleteTextures(1, &id);
  }
}

void Texture::SetFilter(Filter filter) {
  filter_ = filter;
  samplerDirty_ = true;
}

void Texture::SetWrap(Wrap wrap) {
  wrap_ = wrap;
  samplerDirty_ = true;
}

void Texture::SetPixels(Image image) {
  if (image.IsEmpty()) {
    image = Image(1, 1);
    std::memset(image.rgba.data(), 255, 4);
  }
  width_ = image.width;
  height_ = image.height;
  // Kept in GL's row order (from the bottom), so that uploads need no copy.
  image.FlipVertically();
  pixels_ = std::move(image);
  pixelsDirty_ = true;
  wholeUpload_ = true;
}

void Texture::SetPixels(int x, int y, const Image& region) {
  if (pixels_.IsEmpty() || x < 0 || y < 0 || x + region.width > pixels_.width || y + region.height > pixels_.height) {
    Log::Warning("Texture: region ", region.width, "x", region.height, " at ", x, ",", y, " is outside the pixels");
    return;
  }
  for (int row = 0; row < region.height; ++row) {
    // Turns a row counted from the top into a stored one: with height 64 and y 10, the region's
    // row 0 lands in stored row 53.
    std::memcpy(pixels_.Pixel(x, height_ - 1 - (y + row)), region.Pixel(0, row),
                static_cast<std::size_t>(region.width) * 4);
  }
  // Only the rows touched go up again (a new glyph on an atlas page).
  const int low = height_ - (y + region.height), high = height_ - y;
  // The first change since an upload sets the range; later ones widen it to cover both. With
  // height 64, a region of 4 rows at y 10 gives 50 to 54, the upper end excluded.
  if (!pixelsDirty_) {
    dirtyLow_ = low;
    dirtyHigh_ = high;
  } else {
    dirtyLow_ = std::min(dirtyLow_, low);
    dirtyHigh_ = std::max(dirtyHigh_, high);
  }
  pixelsDirty_ = true;
}

unsigned Texture::Id() {
  if (!id_) {
    GLuint id = 0;
    glGenTextures(1, &id);
    id_ = id;
    samplerDirty_ = true;
  }
  // With nothing pending the texture is not bound, so callers cannot count on the binding after
  // this call.
  if (pixelsDirty_ || samplerDirty_) glBindTexture(GL_TEXTURE_2D, id_);
  if (pixelsDirty_ && !pixels_.IsEmpty()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (wholeUpload_) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.rgba.data());
    } else {
      // Whole rows are sent even for a narrow region, so the source is one unbroken block of
      // memory.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyLow_, width_, dirtyHigh_ - dirtyLow_, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels_.Pixel(0, dirtyLow_));
    }
    pixelsDirty_ = false;
    wholeUpload_ = false;
    // From here on region updates are refused, while replacing the whole picture still works.
    if (!keepPixels_) pixels_ = Image();
  }
  if (samplerDirty_) {
    // Neither choice uses mipmaps, as only level 0 is uploaded; GL's default minifying filter
    // would treat such a texture as incomplete.
    GLint f = filter_ == Filter::Point ? GL_NEAREST : GL_LINEAR;
    GLint w = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    samplerDirty_ = false;
  }
  return id_;
}

}  // namespace engine
