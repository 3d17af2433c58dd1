/*
 * Drives the blob select popup through a panel manager, then checks that the game's popup ids lead
 * to the right kinds of popup. The fixture registers the template and builds a menu with a second,
 * plain popup; tests open popups by id and step or settle the engine before they read what is
 * active. The fixture's call log shows which request a popup was opened with.
 */
#include "game/screens/blob_select_popup.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/screen_fixture.h"
#include "game/game_content.h"
#include "game/screens/tutorial_popup.h"
#include "game/screens/vrel_panel_manager.h"

namespace {

class BlobSelectPopupTest : public ::testing::Test, public screen_test::ScreenFixture {
 protected:
  BlobSelectPopupTest() {
    game::BlobSelectPopup::RegisterTemplate();
    Panel("Menu");
    Popup("Low", 10);
    manager = Manager<game::VrelPanelManager>("Menu");
    Settle();
  }
  // Runs two frames before it returns, so a test that must set something on the popup before its
  // first frame opens it by hand instead.
  game::BlobSelectPopup* Open() {
    manager->OpenPopup(game::BlobSelectPopup::kId);
    engine.Step(2);
    return ScreenOf<game::BlobSelectPopup>(*manager, game::BlobSelectPopup::kId);
  }
  // Gives null both when no object has the name and when the object has no button.
  engine::ui::Button* ButtonNamed(const char* name) {
    engine::GameObject* go = engine.Find(name);
    return go ? go->GetComponent<engine::ui::Button>() : nullptr;
  }

  game::VrelPanelManager* manager = nullptr;
};

TEST_F(BlobSelectPopupTest, BackClosesEveryOpenPopupAndKeepsTheQueuedOnes) {
  // Opened first so that Back has two popups to close, not just the one it sits on.
  manager->OpenPopup("Low");
  Settle();
  game::BlobSelectPopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  Settle();
  // A request that waits behind the open popups.
  manager->OpenPopup("Low", game::ValueTable{{"k", 2}});
  ASSERT_EQ(manager->requestToOpenPopups().size(), 1u);
  engine::ui::Button* back = ButtonNamed("BackButton");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->interactable());
  back->Press();
  // The list is empty at once, before any frame passes; the screens themselves are looked at after
  // settling.
  EXPECT_TRUE(manager->openedPopups().empty());
  Settle();
  EXPECT_FALSE(IsActive(game::BlobSelectPopup::kId));
  // The kept request opens once the way is clear.
  EXPECT_TRUE(IsActive("Low"));
  // The 2 comes from the waiting request's table, so this is that request opening and not the
  // first "Low" left over.
  EXPECT_NE(std::find(calls->begin(), calls->end(), "Low:Opened(2)"), calls->end());
}

TEST_F(BlobSelectPopupTest, WithTheTransitionItOpensAndClosesOverOneSecondOfGameTime) {
  manager->OpenPopup(game::BlobSelectPopup::kId);
  auto* popup = ScreenOf<game::BlobSelectPopup>(*manager, game::BlobSelectPopup::kId);
  ASSERT_NE(popup, nullptr);
  // Must come before the first step, or the popup would begin to open without the transition.
  popup->ButtonActiveTransition();
  engine.Step(2);
  EXPECT_TRUE(popup->runningAnimation);
  engine.StepSeconds(0.9);
  EXPECT_TRUE(popup->runningAnimation);
  // 0.9 and 0.15 seconds make 1.05, just past the one second; closing is bracketed the same way by
  // 0.9 and 1.1.
  engine.StepSeconds(0.15);
  EXPECT_FALSE(popup->runningAnimation);
  // The play button is the carousel's to act on; it leaves the popup open.
  ButtonNamed("PlayButton")->Press();
  engine.Step();
  EXPECT_TRUE(IsActive(game::BlobSelectPopup::kId));
  manager->ClosePopup(game::BlobSelectPopup::kId);
  engine.StepSeconds(0.9);
  EXPECT_TRUE(IsActive(game::BlobSelectPopup::kId));
  engine.StepSeconds(0.2);
  EXPECT_FALSE(IsActive(game::BlobSelectPopup::kId));
}

// Each popup the game registers stands under its id of the table, the one
// its openers use, and is a popup of the right kind.
TEST(GamePopupsTest, EachIsRegisteredUnderItsScreenId) {
  // A bare engine without the fixture, so the templates found below come from RegisterGameContent
  // and not from test setup.
  testing_support::TestEngine t;
  game::RegisterGameContent();
  using game::GuiPanel;
  struct Case {
    const char* id;
    bool (*isTheScreen)(GuiPanel*);
  };
  const Case cases[] = {
      {game::ScreenIds::kMessagePopup, [](GuiPanel* p) { return !!dynamic_cast<game::MessagePopupController*>(p); }},
      {game::ScreenIds::kTutorialPopup, [](GuiPanel* p) { return !!dynamic_cast<game::TutorialPopup*>(p); }},
      {game::ScreenIds::kLevelSelectPopup, [](GuiPanel* p) { return !!dynamic_cast<game::BlobSelectPopup*>(p); }},
      {game::ScreenIds::kBlockerPopup, [](GuiPanel* p) { return !!dynamic_cast<game::VrelGuiPopup*>(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    engine::GameObject* root = engine::Resources::Instantiate(c.id);
    ASSERT_NE(root, nullptr);
    auto* data = root->GetComponent<game::GuiPopupData>();
    ASSERT_NE(data, nullptr);
    // A cast of a null pointer gives null, so an unset panel fails here just like one of the wrong
    // kind.
    EXPECT_TRUE(c.isTheScreen(data->panel.Get()));
  }
  // The popup is registered under the level select id alone; a second template under this name
  // would go unused by openers.
  EXPECT_FALSE(engine::Resources::HasTemplate("Blob Select Popup"));
}

}  // namespace
