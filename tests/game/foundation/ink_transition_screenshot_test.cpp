/*
 * Renders a menu offscreen, starts the ink transition over it and stops part way to check two
 * pixels of the picture. The menu is an ordinary scene builder, so the effect runs over real UI
 * content. A PNG and an in-memory capture are requested for the same step: the file is checked for
 * existence, the capture for its colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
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

}  // namespace

// A bright menu screen for the ink to flow over.
void BuildMenuForSheet();
// The layout matters to the test: the upper-right corner must show plain sky colour, because a
// pixel there is compared with it. Moving a bright element into that corner would break the check.
void BuildMenuForSheet() {
  ui::Canvas* canvas = DC::CreateCanvas("MainCanvas", 0, 0.5f);
  canvas->gameObject().SetTag("MainCanvas");
  ui::RectTransform& root = canvas->rectTransform();
  ui::Image* sky = DC::CreateImage(root);
  sky->SetColor(Color::FromHex(0x8FD0F2));
  sky->rectTransform().StretchToParent();
  ui::Image* glow = DC::CreateImage(root);
  glow->SetSprite(engine::Sprites::Get("shapes/gradient-v"));
  glow->SetColor(Color::FromHex(0xF2FBFF, 0.85f));
  // The glow covers the lower 70 percent of the height, so it stays clear of the sampled pixel 12
  // rows from the top.
  glow->rectTransform().SetAnchors(Vec2(0, 0), Vec2(1, 0.7f));
  glow->rectTransform().SetSizeDelta(Vec2(0));
  ui::Image* panel = DC::CreatePanel(root, Vec2(900, 640));
  ui::Text* title = DC::CreateText(panel->rectTransform(), "World 1", 80);
  title->bold = true;
  title->rectTransform().SetAnchoredPosition(Vec2(0, 200));
  title->rectTransform().SetSizeDelta(Vec2(800, 120));
  DC::CreateButton(panel->rectTransform(), "Play", DC::Palette::positive, Vec2(420, 140))
      ->gameObject()
      .GetComponent<ui::RectTransform>()
      ->SetAnchoredPosition(Vec2(0, -40));
  DC::CreateButton(panel->rectTransform(), "Shop", DC::Palette::accent, Vec2(420, 140))
      ->gameObject()
      .GetComponent<ui::RectTransform>()
      ->SetAnchoredPosition(Vec2(0, -220));
}

namespace {
void BuildMenu() { BuildMenuForSheet(); }

// Adds up the differences of red, green and blue on the 0 to 255 scale and ignores alpha. The
// result runs from 0 to 765; being off by 20 in each channel gives 60, which just fails the limit
// used below.
unsigned Distance(const std::uint8_t* p, Color c) {
  return static_cast<unsigned>(std::abs(p[0] - c.r * 255) + std::abs(p[1] - c.g * 255) + std::abs(p[2] - c.b * 255));
}

TEST(InkTransitionScreenshot, HalfWayInTheInkCoversTheLowerLeftAndLeavesTheUpperRight) {
  TestEngine t([] {
    TestEngine::Options o;
    o.video = engine::EngineConfig::Video::Offscreen;
    o.width = 480;
    o.height = 270;
    return o;
  }());
  // The template has to be registered before Instantiate can find it by name, and the step after
  // that lets the new object start before Show is called on it.
  TransitionEffectHandler::RegisterTemplate();
  t.RegisterScene("Menu", BuildMenu);
  t.LoadScene("Menu");
  engine::Resources::Instantiate("TransitionEffectHandler");
  t.Step();
  ASSERT_TRUE(TransitionEffectHandler::Instance()->Show());
  t.StepSeconds(0.35);

  std::filesystem::path path = std::filesystem::current_path() / "ink_transition_half.png";
  // Removes the picture of an earlier run, so that finding the file afterwards proves this run
  // wrote it.
  std::filesystem::remove(path);
  engine::Graphics::RequestScreenshot(path.string());
  // Both requests come before the step, since that step draws the frame they record.
  engine::Graphics::RequestCapture();
  t.Step();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const engine::Image& frame = engine::Graphics::LastCapture();
  ASSERT_EQ(frame.width, 480);
  // Rows from the top: the lower-left corner is inked, the upper-right not yet.
  EXPECT_LT(Distance(frame.Pixel(12, 258), game::TransitionShaders::inkColor), 60u);
  EXPECT_LT(Distance(frame.Pixel(468, 12), Color::FromHex(0x8FD0F2)), 60u);
}

}  // namespace
