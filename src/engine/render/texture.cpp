#include "engine/render/texture.h"

#include <GLES3/gl3.h>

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
  auto texture = std::shared_ptr<Texture>(new Texture());
  texture->filter_ = filter;
  texture->SetPixels(std::move(image));
  return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  auto bytes = ReadFile(path);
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
  if (system && system->white()) return system->white();
  // An empty image becomes 1x1 white.
  auto white = FromImage(Image(), Filter::Point);
  if (system) system->white() = white;
  return white;
}

Texture::~Texture() {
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
  pixels_ = std::move(image);
  pixelsDirty_ = true;
}

void Texture::SetPixels(int x, int y, const Image& region) {
  if (pixels_.IsEmpty() || x < 0 || y < 0 || x + region.width > pixels_.width || y + region.height > pixels_.height) {
    Log::Warning("Texture: region ", region.width, "x", region.height, " at ", x, ",", y, " is outside the pixels");
    return;
  }
  for (int row = 0; row < region.height; ++row) {
    std::memcpy(pixels_.Pixel(x, y + row), region.Pixel(0, row), static_cast<std::size_t>(region.width) * 4);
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
  if (pixelsDirty_ || samplerDirty_) glBindTexture(GL_TEXTURE_2D, id_);
  if (pixelsDirty_ && !pixels_.IsEmpty()) {
    // GL rows run from the bottom: upload flipped so that v = 0 is the bottom.
    Image flipped = pixels_;
    flipped.FlipVertically();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.rgba.data());
    pixelsDirty_ = false;
    if (!keepPixels_) pixels_ = Image();
  }
  if (samplerDirty_) {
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
