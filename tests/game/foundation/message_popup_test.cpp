/*
 * Drives the message popup through GuiPanelManager: which buttons and texts it shows, how it
 * closes, and what happens when a new request arrives during an animation. Opening and closing
 * take several frames, so tests call Settle to let them finish, or step only a few frames to act
 * in the middle of one. The helpers find the popup by its id and read or tap its buttons.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/message_popup_controller.h"
#include "screen_fixture.h"

using namespace screen_test;
using game::GuiPanelManager;
using game::MessagePopupController;
using ButtonType = MessagePopupController::ButtonType;

namespace {

class MessagePopupTest : public ::testing::Test, public ScreenFixture {
 protected:
  // The templates are registered before the manager is set up, because the popup and its texts are
  // created from them. The popup High gives one test something for the message box to open over.
  void SetUp() override {
    game::LocalizationManager::RegisterTemplate();
    MessagePopupController::RegisterTemplate();
    Panel("A");
    Popup("High", 500);
    m = Manager("A");
    Settle();
  }
  MessagePopupController* Box() { return ScreenOf<MessagePopupController>(*m, MessagePopupController::kId); }
  // Uses activeInHierarchy, so a button under an inactive parent does not count. The result
  // follows the order of buttonObjects, not the order of the request.
  std::vector<ButtonType> Shown() {
    std::vector<ButtonType> shown;
    for (const auto& object : Box()->buttonObjects) {
      if (object.button->gameObject().activeInHierarchy()) shown.push_back(object.type);
    }
    return shown;
  }
  std::string LabelOf(ButtonType type) {
    return Box()->Button(type)->gameObject().GetComponentInChildren<engine::ui::Text>()->text();
  }
  // Taps the centre of the button's world rectangle through the engine's input instead of calling
  // the button, so position and interactable state count as they would for a player.
  void Tap(ButtonType type) {
    engine::Rect r = Box()->Button(type)->gameObject().GetComponent<engine::ui::RectTransform>()->worldRect();
    engine.Tap(r.center());
  }

  GuiPanelManager* m = nullptr;
};

TEST_F(MessagePopupTest, EveryButtonTypeShowsItsOwnLocalizedButton) {
  game::LocalizationManager* localization = game::LocalizationManager::Instance();
  // The cast relies on the button types being numbered from 0 to kMessageButtonTypeCount - 1
  // without gaps.
  for (int i = 0; i < game::kMessageButtonTypeCount; ++i) {
    auto type = static_cast<ButtonType>(i);
    SCOPED_TRACE(MessagePopupController::LabelKey(type));
    m->OpenMessagePopup("Hello", false, {type});
    Settle();
    EXPECT_EQ(Shown(), std::vector<ButtonType>{type});
    std::string label = LabelOf(type);
    EXPECT_EQ(label, localization->GetString(MessagePopupController::LabelKey(type)));
    // The comparison above cannot catch a missing text, because both sides would then hold the
    // same miss text. This check does.
    EXPECT_EQ(label.find("not found"), std::string::npos) << label;
    // The popup is closed and settled so that the next type starts from a fresh opening.
    m->ClosePopup(MessagePopupController::kId);
    Settle();
  }
}

TEST_F(MessagePopupTest, TheShortFormShowsOneYesAndThePositiveLook) {
  for (bool negative : {false, true}) {
    SCOPED_TRACE(negative);
    m->OpenMessagePopup("Saved!", negative);
    Settle();
    EXPECT_EQ(Box()->messageBox->text(), "Saved!");
    EXPECT_EQ(Shown(), std::vector<ButtonType>{ButtonType::Yes});
    EXPECT_EQ(LabelOf(ButtonType::Yes), "Yes");
    EXPECT_EQ(Box()->negativeMessageObject->activeSelf(), negative);
    EXPECT_EQ(Box()->positiveMessageObject->activeSelf(), !negative);
    Tap(ButtonType::Yes);
    Settle();
    EXPECT_FALSE(IsActive(MessagePopupController::kId)) << "Yes closes it";
    EXPECT_TRUE(m->openedPopups().empty());
  }
}

TEST_F(MessagePopupTest, ItOpensOverAHigherLayerAndTakesANewTextWhileOpen) {
  m->OpenPopup("High");
  Settle();
  m->OpenMessagePopup("First", false, {ButtonType::Ok, ButtonType::Cancel});
  engine.Step(3);
  // Confirms that the second request really arrives while the popup is still opening. If the
  // animation had ended by now, the test would cover a plain change of text.
  ASSERT_TRUE(Box()->runningAnimation);
  m->OpenMessagePopup("Second", true, {ButtonType::Retry});
  Settle();
  EXPECT_TRUE(IsActive(MessagePopupController::kId));
  EXPECT_EQ(Box()->messageBox->text(), "Second");
  EXPECT_EQ(Shown(), std::vector<ButtonType>{ButtonType::Retry}) << "only the newer request's buttons";
  EXPECT_GT(m->GetLoadedPopupWithId(MessagePopupController::kId)->canvas->sortingOrder(),
            m->GetLoadedPopupWithId("High")->canvas->sortingOrder());
  // The second request was applied to the open popup and did not stay queued behind the first.
  EXPECT_TRUE(m->requestToOpenPopups().empty());
}

TEST_F(MessagePopupTest, AskedForAgainWhileClosingItStaysOpen) {
  m->OpenMessagePopup("First", false);
  Settle();
  m->ClosePopup(MessagePopupController::kId);
  engine.Step(3);
  // The popup must still be closing here, so that the new request has to turn the closing around.
  ASSERT_TRUE(Box()->runningAnimation);
  m->OpenMessagePopup("Second", false);
  Settle();
  EXPECT_TRUE(IsActive(MessagePopupController::kId));
  EXPECT_EQ(Box()->messageBox->text(), "Second");
  EXPECT_FALSE(Box()->runningAnimation);
  // Buttons are off during an animation, so this shows that the interrupted closing did not leave
  // them off.
  EXPECT_TRUE(Box()->Button(ButtonType::Yes)->interactable());
}

TEST_F(MessagePopupTest, ButtonsWorkOnlyOnceTheOpenAnimationIsOver) {
  m->OpenMessagePopup("Careful", true, {ButtonType::No});
  engine.Step(2);
  ASSERT_TRUE(Box()->runningAnimation);
  EXPECT_FALSE(Box()->Button(ButtonType::No)->interactable());
  Settle();
  EXPECT_TRUE(Box()->Button(ButtonType::No)->interactable());
  Tap(ButtonType::No);
  Settle();
  EXPECT_FALSE(IsActive(MessagePopupController::kId));
}

TEST_F(MessagePopupTest, AMissingKeyIsReportedAndShowsNoButton) {
  // OpenPopup is called directly with a table that holds only the message. OpenMessagePopup is
  // bypassed, so the other values the popup expects are absent.
  m->OpenPopup(MessagePopupController::kId, game::ValueTable{{"Message", std::string("x")}});
  Settle();
  EXPECT_TRUE(engine.LogContains("Message Popup opened without"));
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MessagePopupTest, ChineseMessagesAreBold) {
  // The language is set before the popup opens, so the message style and the button label are both
  // prepared under Chinese.
  game::LocalizationManager::Instance()->SetLanguage(game::SystemLanguage::ChineseSimplified);
  m->OpenMessagePopup("你好", false);
  Settle();
  EXPECT_TRUE(Box()->messageBox->bold);
  EXPECT_EQ(LabelOf(ButtonType::Yes), "是");
}

}  // namespace
