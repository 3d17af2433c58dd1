/*
 * Renders small offscreen frames and reads their pixels to prove how far the transition ink has
 * spread. Each test opens an offscreen engine, builds a scene or a camera, drives a transition and
 * compares captured pixels with the expected colours. TransitionEffectHandler is registered as a
 * template before it is instantiated by name, and gets a frame before Show is asked of it. A
 * capture is requested before the step that draws it, and read after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/camera_transitioner.h"
#include "game/foundation/messenger.h"
#include "game/foundation/palette.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/transition_shaders.h"
#include "support/test_engine.h"

using engine::Color;
using engine::Vec2;
using game::TransitionEffectHandler;
using testing_support::TestEngine;
namespace ui = engine::ui;
using DC = ui::DefaultControls;

namespace {

// A bright menu screen for the ink to flow over.
void BuildMenu() {
  DC::SetStyle(game::Palette::ControlStyle());
  ui::Canvas* canvas = DC::CreateCanvas("MainCanvas", 0, 0.5f);
  canvas->gameObject().SetTag("MainCanvas");
  ui::RectTransform& root = canvas->rectTransform();
  // This full-screen image gives the colour that the half-way test expects in the upper-right
  // corner, so the two hex values must change together.
  ui::Image* sky = DC::CreateImage(root);
  sky->SetColor(Color::FromHex(0x8FD0F2));
  sky->rectTransform().StretchToParent();
  // In a 480x270 window the panel covers 225x160 pixels around the centre, so the corner probes,
  // 12 pixels in from the edges, miss it and its buttons.
  ui::Image* panel = DC::CreatePanel(root, Vec2(900, 640));
  ui::Text* title = DC::CreateText(panel->rectTransform(), "World 1", 80);
  title->bold = true;
  title->rectTransform().SetAnchoredPosition(Vec2(0, 200));
  title->rectTransform().SetSizeDelta(Vec2(800, 120));
  DC::CreateButton(panel->rectTransform(), "Play", game::Palette::positive, Vec2(420, 140))
      ->gameObject()
      .GetComponent<ui::RectTransform>()
      ->SetAnchoredPosition(Vec2(0, -40));
  DC::CreateButton(panel->rectTransform(), "Shop", game::Palette::accent, Vec2(420, 140))
      ->gameObject()
      .GetComponent<ui::RectTransform>()
      ->SetAnchoredPosition(Vec2(0, -220));
}

// Adds the absolute differences of red, green and blue on a 0 to 255 scale, so the largest result
// is 765. Alpha is ignored, and the cast drops any fraction. A pixel of 140, 208, 240 against
// 0x8FD0F2 (143, 208, 242) gives 3 + 0 + 2 = 5.
unsigned Distance(const std::uint8_t* p, Color c) {
  return static_cast<unsigned>(std::abs(p[0] - c.r * 255) + std::abs(p[1] - c.g * 255) + std::abs(p[2] - c.b * 255));
}

TestEngine::Options Window(int width, int height) {
  TestEngine::Options o;
  o.video = engine::EngineConfig::Video::Offscreen;
  o.width = width;
  o.height = height;
  return o;
}

// Every n-th pixel of the frame is within `tolerance` of `color`.
bool AllNear(const engine::Image& frame, Color color, unsigned tolerance) {
  // Steps of 7 keep the check cheap yet spread out: a 160x90 frame is sampled in 23 columns and 13
  // rows, 299 pixels, the last at x 154 and y 84.
  for (int y = 0; y < frame.height; y += 7) {
    for (int x = 0; x < frame.width; x += 7) {
      if (Distance(frame.Pixel(x, y), color) > tolerance) return false;
    }
  }
  // An empty frame also ends here, since no pixel was there to differ.
  return true;
}

// Each call advances the engine by a frame, so a transition under way moves on too.
const engine::Image& Frame(TestEngine& t) {
  engine::Graphics::RequestCapture();
  t.Step();
  return engine::Graphics::LastCapture();
}

TEST(InkTransitionScreenshot, HalfWayInTheInkCoversTheLowerLeftAndLeavesTheUpperRight) {
  TestEngine t(Window(480, 270));
  TransitionEffectHandler::RegisterTemplate();
  t.RegisterScene("Menu", BuildMenu);
  t.LoadScene("Menu");
  engine::Resources::Instantiate("TransitionEffectHandler");
  t.Step();
  ASSERT_TRUE(TransitionEffectHandler::Instance()->Show());
  // Stops part-way: the pixel test below shows that the same transition has ended after one
  // second.
  t.StepSeconds(0.35);

  std::filesystem::path path = std::filesystem::current_path() / "ink_transition_half.png";
  // An old picture would satisfy the exists check below, so it is removed first.
  std::filesystem::remove(path);
  engine::Graphics::RequestScreenshot(path.string());
  engine::Graphics::RequestCapture();
  t.Step();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const engine::Image& frame = engine::Graphics::LastCapture();
  // The probe coordinates below are fixed numbers that only fit a frame of this size.
  ASSERT_EQ(frame.width, 480);
  // Rows from the top: the lower-left corner is inked, the upper-right not yet.
  EXPECT_LT(Distance(frame.Pixel(12, 258), game::TransitionShaders::inkColor), 60u);
  EXPECT_LT(Distance(frame.Pixel(468, 12), Color::FromHex(0x8FD0F2)), 60u);
}

}  // namespace

namespace {

TEST(InkTransitionPixels, TheInkLeavesNothingBeforeAndCoversEverythingAfter) {
  TestEngine t(Window(160, 90));
  TransitionEffectHandler::RegisterTemplate();
  // A lone camera with a flat background lets one colour be expected over the whole frame.
  t.RegisterScene("Plain", [] {
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(Color::FromHex(0x8FD0F2));
  });
  t.LoadScene("Plain");
  engine::Resources::Instantiate("TransitionEffectHandler");
  const Color sky = Color::FromHex(0x8FD0F2);
  EXPECT_TRUE(AllNear(Frame(t), sky, 3));
  TransitionEffectHandler& handler = *TransitionEffectHandler::Instance();
  ASSERT_TRUE(handler.Show());
  EXPECT_TRUE(AllNear(Frame(t), sky, 3)) << "the first frame of the ink shows none of it";
  t.StepSeconds(1);
  ASSERT_FALSE(handler.CurrentlyTransitioning());
  // The tolerance of 60 allows about 20 steps per channel, against about one for the sky's 3. The
  // cover must outlast the transition itself, because only Hide takes it away.
  EXPECT_TRUE(AllNear(Frame(t), game::TransitionShaders::inkColor, 60)) << "covered, and it stays so";
  ASSERT_TRUE(handler.Hide());
  t.StepSeconds(1);
  EXPECT_TRUE(AllNear(Frame(t), sky, 3));
}

TEST(InkTransitionPixels, TheCameraCoverLeavesTheImageAtZeroAndCoversItAtOne) {
  TestEngine t(Window(160, 90));
  game::Messenger::RegisterTemplate();
  auto* object = engine::GameObject::Create("Main Camera");
  object->AddComponent<engine::Camera>()->SetBackgroundColor(Color::FromHex(0xFF8040));
  auto* transitioner = object->AddComponent<game::CameraTransitioner>();
  transitioner->GoFullBlack();
  // Setting the cutoff by hand checks both end points of the effect without running a timed
  // transition: 0 must show the camera's orange, 1 the ink.
  transitioner->instancedMaterial()->SetFloat("_Cutoff", 0);
  EXPECT_TRUE(AllNear(Frame(t), Color::FromHex(0xFF8040), 3));
  transitioner->instancedMaterial()->SetFloat("_Cutoff", 1);
  EXPECT_TRUE(AllNear(Frame(t), game::TransitionShaders::inkColor, 60));
}

}  // namespace
