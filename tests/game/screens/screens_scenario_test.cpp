/*
 * Plays the panel manager through a message popup over ordinary panels, once for its behaviour and
 * once for its looks. The first test opens a panel and a popup and presses the back key twice,
 * reading the recorded panel calls to see who answered each press. The second draws the popup in
 * three languages, counts dark pixels where the message should be and saves the frames. Both share
 * one painted backdrop, and both let the screen settle after each change before they look at it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/codec/image.h"
#include "engine/core/scene_manager.h"
#include "engine/render/graphics.h"
#include "engine/render/sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/screen_fixture.h"
#include "game/game_content.h"
#include "game/screens/vrel_panel_manager.h"

using namespace screen_test;
using engine::Color;
using engine::Vec2;
using Calls = std::vector<std::string>;
namespace ui = engine::ui;
using DC = ui::DefaultControls;

namespace {

// A menu-like scene: a sky and soft hills, so that the popup's dim
// and shadow have something to fall on.
void BuildMenuScene(ScreenFixture& f) {
  // The manager is created here with "Home" as its first panel, so that panel must already be
  // registered when this is called.
  auto* m = f.Manager<game::VrelPanelManager>("Home");
  ui::RectTransform* canvas = m->panelRoot->parentRect();
  ui::Image* sky = DC::CreateImage(*canvas);
  sky->SetColor(Color::FromHex(0x8FD0F2));
  sky->rectTransform().StretchToParent();
  // The sky goes to the very back and each hill is then put at index 1, just in front of it, which
  // keeps the scenery behind the panels. The second hill pushes the first one forward, so the
  // first is drawn over it.
  sky->transform().SetAsFirstSibling();
  for (auto [x, size, color] : {std::tuple{-520.f, 900.f, 0x7CCB6B}, std::tuple{480.f, 1100.f, 0x5DB85A}}) {
    ui::Image* hill = DC::CreateImage(*canvas, Vec2(size));
    hill->SetSprite(engine::Sprites::Get("shapes/circle"));
    hill->SetColor(Color::FromHex(color));
    // The larger circle is set lower: size 900 gives y = -540 - 162 = -702, and size 1100 gives
    // -540 - 198 = -738.
    hill->rectTransform().SetAnchoredPosition(Vec2(x, -540 - size * 0.18f));
    hill->transform().SetSiblingIndex(1);
  }
}

// The back key must act on the topmost thing only: the popup first, and the panel beneath it on
// the next press.
TEST(ScreensScenarioTest, FirstPanelThenAPopupThenTheBackKeyTwice) {
  ScreenFixture f;
  game::RegisterGameContent();
  for (const char* id : {"Home", "Levels"}) f.Panel(id);
  f.engine.RegisterScene("menu", [&f] { BuildMenuScene(f); });
  f.engine.LoadScene("menu");
  f.Settle();
  auto* m = game::GuiPanelManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->CurrentPanel(), "Home");
  m->OpenPanel("Levels");
  f.Settle();
  m->OpenMessagePopup(game::LocalizationManager::Instance()->GetString("ID_EXIT_GAME"), true,
                      {game::MessageButtonType::QuitYes, game::MessageButtonType::QuitNo});
  f.Settle();
  EXPECT_EQ(m->GetTopPopup(), "Message Popup");
  // Throws away the calls recorded while setting up, so that the list checked at the end starts
  // with the first key press.
  f.TakeCalls();

  f.engine.PressKey(engine::KeyCode::Escape);
  f.Settle();
  EXPECT_FALSE(f.IsActive("Message Popup"));
  EXPECT_EQ(m->CurrentPanel(), "Levels");
  // The panel under the popup must answer to clicks again once the popup is gone.
  EXPECT_TRUE(f.ScreenOf(*m, "Levels")->buttons.at(0)->buttonComponent->interactable()) << "buttons back on";

  f.engine.PressKey(engine::KeyCode::Escape);
  f.Settle();
  EXPECT_EQ(m->CurrentPanel(), "Home");
  // Home was the only step to go back to, so returning to it uses up the history.
  EXPECT_TRUE(m->panelHistory().empty());
  // The order matters too: Levels is asked to go back and has closed before Home opens.
  EXPECT_EQ(f.TakeCalls(), (Calls{"Levels:Back", "Levels:Closed", "Home:Opened()"}))
      << "the first key went to the popup only";
}

TEST(ScreensScenarioTest, MessagePopupScreenshotInEachLanguage) {
  testing_support::TestEngine::Options options;
  options.video = engine::EngineConfig::Video::Offscreen;
  options.width = 1280;
  options.height = 720;
  ScreenFixture f(options);
  if (!f.engine.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  game::RegisterGameContent();
  f.Panel("Home", {.animated = false});
  BuildMenuScene(f);
  f.Settle();
  auto* m = game::GuiPanelManager::Instance();
  const std::pair<game::SystemLanguage, const char*> languages[] = {
      {game::SystemLanguage::English, "message_popup_english.png"},
      {game::SystemLanguage::ChineseSimplified, "message_popup_chinese_simplified.png"},
      {game::SystemLanguage::ChineseTraditional, "message_popup_chinese_traditional.png"},
  };
  for (auto [language, file] : languages) {
    SCOPED_TRACE(file);
    // The language must change before GetString, because the popup is handed finished text and not
    // a key.
    ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(language));
    m->OpenMessagePopup(game::LocalizationManager::Instance()->GetString("ID_EXIT_GAME"), true,
                        {game::MessageButtonType::QuitYes, game::MessageButtonType::QuitNo});
    f.Settle();
    auto* popup = f.ScreenOf<game::MessagePopupController>(*m, "Message Popup");
    EXPECT_FALSE(popup->messageBox->layout().quads.empty()) << "the text is laid out";
    engine::Graphics::RequestCapture();
    f.engine.Step();
    const engine::Image& frame = engine::Graphics::LastCapture();
    ASSERT_FALSE(frame.IsEmpty());
    // The message's ink shows inside its box on the cream window.
    engine::Rect box = popup->messageBox->rectTransform().worldRect();
    // The box's world coordinates are used directly as pixel positions, so the count relies on one
    // world unit being one pixel of the frame.
    int ink = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
        // World y grows upwards while image rows run downwards, so the row is flipped: in a frame
        // 720 high, y = 0 reads row 719.
        const std::uint8_t* p = frame.Pixel(x, frame.height - 1 - y);
        // All three channels must be dark, which leaves out the cream window and counts only the
        // strokes of the letters.
        if (p[0] < 110 && p[1] < 110 && p[2] < 130) ++ink;
      }
    }
    EXPECT_GT(ink, 300) << "dark text pixels in the message box";
    std::filesystem::path path = std::filesystem::current_path() / file;
    ASSERT_TRUE(engine::WritePngFile(frame, path.string())) << path;
    // Closed and settled before the next round, so that each language gets a newly opened popup.
    m->ClosePopup("Message Popup");
    f.Settle();
  }
}

}  // namespace
