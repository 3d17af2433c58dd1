#include <gtest/gtest.h>

#include <filesystem>

#include "engine/codec/image.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/foundation/progress_bar.h"
#include "game/foundation/switch.h"
#include "support/pixel_probe.h"
#include "support/test_engine.h"

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using P = game::Palette;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;  // a quarter of the reference screen each way

using testing_support::Near;
using testing_support::Rgb;

class WidgetsPixelTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t{[] {
    testing_support::TestEngine::Options o;
    o.video = engine::EngineConfig::Video::Offscreen;
    o.width = kWidth;
    o.height = kHeight;
    return o;
  }()};

  // The colour at reference point `p` (1920x1080, from the lower-left).
  Rgb At(Vec2 p) const {
    const engine::Image& frame = engine::Graphics::LastCapture();
    int x = static_cast<int>(p.x * kWidth / 1920), y = static_cast<int>(p.y * kHeight / 1080);
    const std::uint8_t* px = frame.Pixel(x, frame.height - 1 - y);
    return Rgb{px[0], px[1], px[2]};
  }
};

TEST_F(WidgetsPixelTest, ABarFillsItsShareAndSwitchesShowTheirFaces) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  ui::DefaultControls::SetStyle(game::Palette::ControlStyle());
  ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("MainCanvas");
  ui::RectTransform& root = canvas->rectTransform();
  ui::Image* sky = ui::DefaultControls::CreateImage(root);
  sky->SetColor(Color::FromHex(0x8FD0F2));
  sky->rectTransform().StretchToParent();
  ui::Image* panel = ui::DefaultControls::CreatePanel(root, Vec2(1500, 800));
  ui::RectTransform& area = panel->rectTransform();

  // A bar from x 210 to 1710 (reference), 160 high, centred at y 700.
  game::ProgressBar* bar = game::ProgressBar::Build(area, Vec2(1200, 160), P::positive);
  ui::RectTransform::Of(bar->gameObject())->SetAnchoredPosition(Vec2(0, 160));
  bar->SetCurrentValue(65);
  EXPECT_EQ(bar->progressText->text(), "65");

  // A nearly empty bar keeps its round ends.
  game::ProgressBar* low = game::ProgressBar::Build(area, Vec2(600, 60), P::accent, game::ValueDisplayType::None);
  ui::RectTransform::Of(low->gameObject())->SetAnchoredPosition(Vec2(0, 20));
  low->SetCurrentValue(4);

  game::Switch* on = game::Switch::Build(area, Vec2(360, 180), true);
  ui::RectTransform::Of(on->gameObject())->SetAnchoredPosition(Vec2(-300, -160));
  game::Switch* off = game::Switch::Build(area, Vec2(360, 180), false);
  ui::RectTransform::Of(off->gameObject())->SetAnchoredPosition(Vec2(300, -160));

  t.Step(2);
  std::filesystem::path path = std::filesystem::current_path() / "widgets_bar_switch.png";
  std::filesystem::remove(path);
  engine::Graphics::RequestScreenshot(path.string());
  engine::Graphics::RequestCapture();
  t.Step();
  EXPECT_TRUE(std::filesystem::exists(path)) << path;

  // The bar spans 360..1560 with a 13-unit border: 65 % of the inner length
  // ends near x 1136. Samples below the centred text, in the lower half.
  EXPECT_TRUE(Near(At({500, 660}), P::positive, 40)) << "filled part";
  EXPECT_TRUE(Near(At({1080, 660}), P::positive, 40)) << "filled part near its end";
  EXPECT_TRUE(Near(At({1350, 660}), P::track, 30)) << "unfilled part shows the track";
  // Switch faces: the on switch (centre 660, 380) green with its knob right,
  // the off one (1260, 380) grey with its knob left.
  EXPECT_TRUE(Near(At({570, 340}), P::positive, 40)) << "on face, left of its knob";
  EXPECT_TRUE(Near(At({1350, 340}), P::disabled, 40)) << "off face, right of its knob";
}

}  // namespace
