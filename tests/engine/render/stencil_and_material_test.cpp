/*
 * Checks the parts of drawing that go beyond plain sprites: stencil masks, materials and their
 * overrides, render textures, image effects, screen overlays and screenshots. Scenes are built in
 * the offscreen RenderFixture, drawn with Frame and judged by single pixels. Two small fragment
 * shaders make material values visible as colours. Where one draw depends on what another left in
 * the stencil, the sorting order puts the writer first.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/shapes.h"
#include "engine/render/sprites.h"
#include "engine/render/render_fixture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::Graphics;
using engine::Material;
using engine::Shader;
using engine::StencilState;
using engine::Vec2;

class StencilAndMaterials : public RenderFixture {};

TEST_F(StencilAndMaterials, StencilTestDrawsOnlyWhereTheMaskWrote) {
  // The mask: a circle, written to the stencil but not shown.
  auto* mask = AddSprite(SpriteOf(engine::Shapes::Circle(40)), Vec2(-2, 0), "Mask");
  // Writes 3 where the circle has picture, and the last value keeps its colours off the screen.
  mask->SetStencil({StencilState::Mode::Write, 3, false});
  mask->SetSortingOrder(0);
  // The splatter: a big square drawn only where the stencil holds 3.
  auto* paint = AddSprite(SpriteOf(Fill(120, 80, kGreen)), Vec2(0, 0), "Paint");
  paint->SetStencil({StencilState::Mode::Equal, 3});
  // Must come after the mask: drawn before it, the paint would find no 3 anywhere and vanish.
  paint->SetSortingOrder(1);
  auto* outside = AddSprite(SpriteOf(Fill(20, 20, kBlue)), Vec2(4, 0), "Outside");
  outside->SetStencil({StencilState::Mode::NotEqual, 3});
  outside->SetSortingOrder(2);
  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, -2, 0), kGreen);         // inside the circle
  EXPECT_EQ(AtWorld(frame, -2, 1.6f), kGreen);
  // This point is in the circle's square but about 2.5 units from its centre, beyond the radius of
  // 2. Transparent pixels must therefore not write the stencil, or the paint would fill the whole
  // square.
  EXPECT_EQ(AtWorld(frame, -3.8f, 1.8f), kBackground);  // the circle's transparent corner
  EXPECT_EQ(AtWorld(frame, 2, 0), kBackground);     // paint outside the mask
  EXPECT_EQ(AtWorld(frame, 4, 0), kBlue);           // NotEqual passes where no mask is
}

// Multiplies picture, vertex colour and _Tint, then scales the colour but not the alpha by the
// brightness. The string starts right after the bracket because GLSL ES wants the version
// directive before anything else.
const char* kTintFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform float _CharacterBrightness;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, vUv) * vColor * _Tint;
  fragColor = vec4(c.rgb * _CharacterBrightness, c.a);
}
)";

TEST_F(StencilAndMaterials, OverridesAndGlobalsReachTheShaderWithoutTouchingTheSharedMaterial) {
  auto material = Material::Create(Shader::CreateFragment("Test/Tint", kTintFragment));
  material->SetColor("_Tint", Color(1, 0, 0));
  // Set to 1 first so that the three tints come out at full strength.
  Shader::SetGlobalFloat("_CharacterBrightness", 1.0f);
  auto white = SpriteOf(Fill(20, 20, kWhite));
  auto* shared = AddSprite(white, Vec2(-4, 0));
  shared->SetSharedMaterial(material);
  auto* overridden = AddSprite(white, Vec2(0, 0));
  overridden->SetSharedMaterial(material);
  // An override held by this renderer alone; it still draws with the shared material.
  overridden->properties().SetColor("_Tint", Color(0, 0, 1));
  auto* copied = AddSprite(white, Vec2(4, 0));
  copied->SetSharedMaterial(material);
  // Asking for material() gives this renderer its own copy, so the change does not reach the other
  // two. The shared tint is checked below.
  copied->material().SetColor("_Tint", Color(0, 1, 0));

  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, -4, 0), kRed);
  EXPECT_EQ(AtWorld(frame, 0, 0), kBlue);
  EXPECT_EQ(AtWorld(frame, 4, 0), kGreen);
  EXPECT_EQ(material->GetColor("_Tint"), Color(1, 0, 0));

  Shader::SetGlobalFloat("_CharacterBrightness", 0.5f);
  unsigned dimmed = AtWorld(Frame(), -4, 0);
  // Half of 255 is 127.5, so either rounding passes. The material was not touched in between: a
  // global is picked up by the next frame.
  EXPECT_NEAR(static_cast<int>(dimmed >> 16), 128, 2);
}

TEST_F(StencilAndMaterials, ShaderThatDoesNotCompileFallsBackToTheDefault) {
  // Creating the shader does not report the bad source; the failure shows in the log and in what
  // is drawn.
  auto material = Material::Create(Shader::CreateFragment("Test/Broken", "#version 300 es\nnot glsl"));
  auto* sprite = AddSprite(SpriteOf(Fill(20, 20, kWhite)), Vec2(0, 0));
  sprite->SetSharedMaterial(material);
  sprite->SetColor(Color(0, 1, 0));
  // White times the sprite's green, which shows that the default shader still applies the sprite
  // colour.
  EXPECT_EQ(AtWorld(Frame(), 0, 0), kGreen);
  EXPECT_TRUE(te_.LogContains("Test/Broken"));
}

// Blends each channel with its inverse: an _Amount of 0 leaves the picture as it is and 1 inverts
// it fully. Alpha is fixed at 1, so the result is opaque.
const char* kInvertFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform float _Amount;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, vUv);
  fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), 1.0);
}
)";

TEST_F(StencilAndMaterials, CameraIntoRenderTextureThenFullScreenPass) {
  // A second camera draws layer 8 into a render texture; the main camera
  // shows it through an inverting full-screen pass.
  auto target = engine::RenderTexture::Create(64, 48);
  auto* offscreen = engine::GameObject::Create("Offscreen Camera")->AddComponent<engine::Camera>();
  // The target has the same 4:3 shape as the window, so this size gives the same 16 x 12 view and
  // AtWorld still finds the right spot after the full-screen copy.
  offscreen->SetOrthographicSize(6);
  offscreen->SetTargetTexture(target);
  offscreen->SetBackgroundColor(Color(0, 0, 1));
  offscreen->SetCullingMask(1u << 8);
  // The two masks share no layer, so the sprite can reach the main picture only by way of the
  // render texture.
  camera_->SetCullingMask(~(1u << 8));
  auto* sprite = AddSprite(SpriteOf(Fill(40, 40, kRed)), Vec2(0, 0));
  sprite->gameObject().SetLayer(8);

  auto invert = Material::Create(Shader::CreateFragment("Test/Invert", kInvertFragment));
  invert->SetFloat("_Amount", 1.0f);
  // Runs after the main camera has drawn, so the copy covers its picture. With a null destination
  // it lands in the captured frame.
  auto pass = camera_->onPostRender().Add([&](engine::Camera&) { Graphics::Blit(target.get(), nullptr, invert.get()); });

  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, 0, 0), 0x00FFFFu);    // red inverted
  EXPECT_EQ(AtWorld(frame, -7, 5), 0xFFFF00u);   // blue background inverted
}

TEST_F(StencilAndMaterials, MaterialStencilTakesItsReferenceFromANamedValue) {
  // Surfaces write the value their own material copy holds under
  // "_StencilValue"; the splash shows only where its value stands.
  auto surfaceMaterial = Material::Create();
  // The 0 is the reference for a material that holds no value under the name; a held value
  // replaces it.
  surfaceMaterial->SetStencil({StencilState::Mode::Write, 0}, "_StencilValue");
  auto* left = AddSprite(SpriteOf(Fill(40, 40, kBlue)), Vec2(-3, 0), "Left");
  auto* right = AddSprite(SpriteOf(Fill(40, 40, kBlue)), Vec2(3, 0), "Right");
  left->SetSharedMaterial(surfaceMaterial);
  right->SetSharedMaterial(surfaceMaterial);
  // Only the left sprite's own copy gets the 2. The right one goes on using the shared material
  // and so writes 0.
  left->material().SetInt("_StencilValue", 2);
  auto splashMaterial = Material::Create();
  splashMaterial->SetStencil({StencilState::Mode::Equal, 0}, "_StencilValue");
  auto* splash = AddSprite(SpriteOf(Fill(120, 20, kRed)), Vec2(0, 0), "Splash");
  splash->SetSharedMaterial(splashMaterial);
  // The value may also come from a renderer's override, and as a float where the surface used an
  // integer.
  splash->properties().SetFloat("_StencilValue", 2);
  splash->SetSortingOrder(1);
  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, -3, 0), kRed);    // on the marked surface
  EXPECT_EQ(AtWorld(frame, 3, 0), kBlue);    // the other surface keeps 0
  // The gap between the surfaces is x -1..1. Nothing wrote 2 there, so the splash stays hidden
  // although it spans it.
  EXPECT_EQ(AtWorld(frame, 0, 0), kBackground);
  EXPECT_FALSE(surfaceMaterial->HasProperty("_StencilValue"));
}

TEST_F(StencilAndMaterials, ImageEffectsRunInOrderOnTheWayToTheTarget) {
  auto invert = Material::Create(Shader::CreateFragment("Test/Invert", kInvertFragment));
  invert->SetFloat("_Amount", 1.0f);
  AddSprite(SpriteOf(Fill(20, 20, kRed)), Vec2(0, 0));
  camera_->AddImageEffect(invert);
  EXPECT_EQ(AtWorld(Frame(), 0, 0), 0x00FFFFu);
  // The same effect is listed twice and runs twice: red becomes cyan and then red again. Were only
  // one run, the pixel would be cyan.
  camera_->AddImageEffect(invert);
  EXPECT_EQ(AtWorld(Frame(), 0, 0), kRed);
  camera_->RemoveImageEffect(invert.get());
  // Both entries must be gone, because one left over would still invert the red to cyan. The black
  // background below confirms it.
  EXPECT_EQ(AtWorld(Frame(), 0, 0), kRed);
  EXPECT_EQ(AtWorld(Frame(), 5, 5), kBackground);
}

TEST_F(StencilAndMaterials, TextureOffsetScrollsARepeatingTexture) {
  auto texture = engine::Texture::FromImage(Halves(2, 1, kRed, kGreen), engine::Texture::Filter::Point);
  texture->SetWrap(engine::Texture::Wrap::Repeat);
  auto* sprite = AddSprite(engine::Sprite::Create(texture, {}, Vec2(0.5f), 0.5f), Vec2(0, 0));  // 4 x 2 units
  EXPECT_EQ(AtWorld(Frame(), -1, 0), kRed);
  // The offset is a share of the texture's width. At x = -1 the sprite reads 0.25 + 0.5 = 0.75,
  // the green half; at x = 1 it reads 1.25, which wraps to 0.25, red. Without repeating, the
  // second probe would stay green.
  sprite->material().SetTextureOffset(Vec2(0.5f, 0));
  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, -1, 0), kGreen);
  EXPECT_EQ(AtWorld(frame, 1, 0), kRed);
}

TEST_F(StencilAndMaterials, ScreenOverlayMasksAndClipsNest) {
  const engine::Texture* white = nullptr;
  // With a null texture the quad is plain colour. Rectangles are in window pixels from the
  // lower-left corner.
  auto draw = [&](engine::Rect r, unsigned rgb) { Graphics::DrawQuad(white, r, {0, 0, 1, 1}, Color::FromHex(rgb)); };
  auto overlay = Graphics::onScreenOverlay().Add([&] {
    // What is drawn between BeginMask and EndMask only shapes the mask and is not shown; the mask
    // then holds until its PopMask. A mask begun inside another can only narrow it.
    Graphics::BeginMask();
    draw({0, 0, 80, 120}, kWhite);           // left half
    Graphics::EndMask();
    Graphics::BeginMask();
    draw({0, 0, 160, 60}, kWhite);           // bottom half, within the left half
    Graphics::EndMask();
    draw({0, 0, 160, 120}, kGreen);          // shows in the bottom-left quarter only
    Graphics::PopMask();
    draw({0, 100, 160, 20}, kBlue);          // inside the left mask only
    // Both masks have to be gone before the clip test, as its strip at x 140 lies outside the left
    // half.
    Graphics::PopMask();
    Graphics::PushScissorRect({140, 0, 20, 120});
    // The inner rectangle is cut to the outer one, so it starts at x 140 and not at 0.
    Graphics::PushScissorRect({0, 0, 150, 10});
    draw({0, 0, 160, 120}, kRed);            // clipped to x 140..150, y 0..10
    Graphics::PopScissorRect();
    Graphics::PopScissorRect();
  });
  const auto& frame = Frame();
  EXPECT_EQ(At(frame, 40, 30), kGreen);
  // In the first mask but not the second. Black here also shows that the white mask shapes were
  // not drawn to the screen.
  EXPECT_EQ(At(frame, 40, 90), kBackground);
  EXPECT_EQ(At(frame, 120, 30), kBackground);
  EXPECT_EQ(At(frame, 40, 110), kBlue);
  EXPECT_EQ(At(frame, 120, 110), kBackground);
  EXPECT_EQ(At(frame, 145, 5), kRed);
  EXPECT_EQ(At(frame, 155, 5), kBackground);
  EXPECT_EQ(At(frame, 145, 15), kBackground);
}

TEST_F(StencilAndMaterials, ScreenshotWritesTheFrameAsPng) {
  AddSprite(SpriteOf(Fill(20, 20, kRed)), Vec2(0, 0));
  auto path = te_.dataDir() / "shot.png";
  Graphics::RequestScreenshot(path.string());
  // The request only takes effect with the next frame, so the file exists after this step and not
  // before.
  te_.Step();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // One mebibyte is ample: the raw 160 x 120 picture at 4 bytes a pixel is 76,800 bytes. The
  // vector is then cut to what was really read.
  std::vector<std::uint8_t> bytes(1 << 20);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  auto image = engine::DecodeImage(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 160);
  EXPECT_EQ(image->height, 120);
  EXPECT_EQ(AtWorld(*image, 0, 0), kRed);
}

}  // namespace
}  // namespace render_test
