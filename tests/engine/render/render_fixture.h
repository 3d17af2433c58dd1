#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "support/test_engine.h"

namespace render_test {

/// A headless 160x120 window and a camera at the origin whose view is
/// 16 x 12 world units: world (x, y) lands on pixel (80 + 10x, 60 + 10y),
/// counted from the lower-left corner.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr unsigned kBackground = 0x000000;

  RenderFixture() : te_(Options()) {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera_ = cameraObject->AddComponent<engine::Camera>();
    camera_->SetOrthographicSize(6);
    camera_->SetBackgroundColor(engine::Color::FromHex(kBackground));
  }

  static testing_support::TestEngine::Options Options() {
    testing_support::TestEngine::Options options;
    options.video = engine::EngineConfig::Video::Offscreen;
    options.width = 160;
    options.height = 120;
    return options;
  }

  /// Steps one frame and returns what it drew.
  const engine::Image& Frame() {
    engine::Graphics::RequestCapture();
    te_.Step();
    return engine::Graphics::LastCapture();
  }

  /// The pixel at (x, y) from the lower-left corner, as 0xRRGGBB.
  static unsigned At(const engine::Image& frame, int x, int y) {
    const std::uint8_t* p = frame.Pixel(x, frame.height - 1 - y);
    return (static_cast<unsigned>(p[0]) << 16) | (static_cast<unsigned>(p[1]) << 8) | p[2];
  }
  /// The pixel under a world point.
  static unsigned AtWorld(const engine::Image& frame, float x, float y) {
    return At(frame, static_cast<int>(80 + 10 * x), static_cast<int>(60 + 10 * y));
  }

  /// A sprite of a plain picture at 10 pixels per unit.
  static std::shared_ptr<engine::Sprite> SpriteOf(engine::Image image, engine::Vec4 border = engine::Vec4(0)) {
    return engine::Sprite::Create(engine::Texture::FromImage(std::move(image), engine::Texture::Filter::Point), {},
                                  engine::Vec2(0.5f), 10.0f, border);
  }

  engine::SpriteRenderer* AddSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vec2 position,
                                    std::string name = "Sprite") {
    auto* object = engine::GameObject::Create(std::move(name));
    object->transform().SetPosition(engine::Vec3(position, 0));
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(std::move(sprite));
    return renderer;
  }

  testing_support::TestEngine te_;
  engine::Camera* camera_ = nullptr;
};

inline constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

/// A picture whose left half is `left` and right half `right` (0xRRGGBB, opaque).
inline engine::Image Halves(int w, int h, unsigned left, unsigned right) {
  engine::Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned rgb = x < w / 2 ? left : right;
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<std::uint8_t>(rgb >> 16);
      p[1] = static_cast<std::uint8_t>(rgb >> 8);
      p[2] = static_cast<std::uint8_t>(rgb);
      p[3] = 255;
    }
  }
  return image;
}

/// A picture filled with one colour.
inline engine::Image Fill(int w, int h, unsigned rgb) { return Halves(w, h, rgb, rgb); }

}  // namespace render_test
