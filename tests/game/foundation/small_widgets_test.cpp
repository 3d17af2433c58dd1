/*
 * Checks a set of small, independent widgets, each in its own test with its own engine: scrolling
 * credits, screen shape fixes, an effect that switches itself off, a growing scroll view, a sprite
 * flipbook, stacked menus and a text's clipping band. Where a component reads its fields on
 * waking, the test creates it inside a BuildScope and checks the result once the scope has closed.
 * Behaviour that runs frame by frame is driven by stepping the engine by known times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "game/foundation/counting_text_setter.h"
#include "game/foundation/credits_controller.h"
#include "game/foundation/disable_after_animation.h"
#include "game/foundation/dummy_menu.h"
#include "game/foundation/dynamic_scroll_view.h"
#include "game/foundation/i_phone_x_fix.h"
#include "game/foundation/image_sprite_animator_button.h"
#include "game/foundation/menu_manager.h"
#include "game/foundation/scale_with_screen.h"
#include "game/foundation/stretch_to_camera_size.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::CallList;
using testing_support::TestEngine;
namespace ui = engine::ui;

namespace {

// The screen size is given when an engine is created, so a test that needs another size makes a
// new engine.
TestEngine::Options ScreenOf(int width, int height) {
  TestEngine::Options o;
  o.width = width;
  o.height = height;
  return o;
}

TEST(CreditsControllerTest, ScrollsDownFromTheTopAndWrapsPastTheBottom) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::ScrollRect* scroll = ui::DefaultControls::CreateScrollView(*root);
  // Enough lines to give the view something to scroll; the step after it gives the layout a frame
  // before the credits are created.
  for (int i = 0; i < 20; ++i) ui::DefaultControls::CreateText(*scroll->content, "Thanks " + std::to_string(i));
  t.Step();
  game::CreditsController* credits = nullptr;
  {
    // Closing this scope wakes the credits with their view and speed already set, and the start at
    // the top is checked right after it, before any frame.
    engine::BuildScope build;
    auto* holder = engine::GameObject::Create("Credits", &scroll->gameObject().transform());
    credits = holder->AddComponent<game::CreditsController>();
    credits->scroll = scroll;
    credits->_speed = 1;
  }
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
  // One step takes off 1 x 0.02, giving -0.01. The wrap adds 1 and so keeps the overshoot: 0.99,
  // not a jump to exactly 1.
  credits->normalisedPos = 0.01f;
  t.Step(1, 0.02);
  EXPECT_NEAR(credits->normalisedPos, 0.99f, 1e-4);

  credits->OnDragBegin();
  t.Step(5, 0.02);
  EXPECT_NEAR(credits->normalisedPos, 0.99f, 1e-4) << "no automatic scroll during a drag";
  // Stands in for the user's drag. After the drag ends, scrolling goes on from here and not from
  // the 0.99 held before: 0.5 - 0.02 = 0.48.
  scroll->SetVerticalNormalizedPosition(0.5f);
  credits->OnDragEnd();
  t.Step(1, 0.02);
  EXPECT_NEAR(credits->normalisedPos, 0.48f, 1e-3);
}

TEST(iPhoneXFixTest, OnlyScreensLongerThanTwiceTheirHeightCountAsElongated) {
  const struct {
    // The longer side is measured against the shorter one, so both orientations of 2436 x 1125,
    // about 2.17, count. 2000 x 1000 is the limit case: exactly twice is not enough.
    int width, height;
    bool elongated;
  } cases[] = {{2436, 1125, true}, {1125, 2436, true}, {1920, 1080, false}, {2000, 1000, false}, {1280, 720, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TestEngine t(ScreenOf(c.width, c.height));
    EXPECT_EQ(game::iPhoneXFix::IsiPhoneX(), c.elongated);
    ui::RectTransform* container = nullptr;
    ui::CanvasScaler* scaler = nullptr;
    {
      engine::BuildScope build;
      ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("Canvas", 0, 1);
      scaler = canvas->gameObject().GetComponent<ui::CanvasScaler>();
      container = ui::RectTransform::Create("Container", &canvas->rectTransform());
      container->StretchToParent();
      // The container is assigned while the scope is still open, so the component finds it on
      // waking.
      canvas->gameObject().AddComponent<game::iPhoneXFix>()->container = container;
    }
    // An elongated screen costs the container 70 units on its left and right, and nothing at the
    // top or bottom. On other screens the container keeps filling its parent.
    EXPECT_EQ(container->offsetMin(), c.elongated ? Vec2(70, 0) : Vec2(0));
    EXPECT_EQ(container->offsetMax(), c.elongated ? Vec2(-70, 0) : Vec2(0));
    // The scaler keeps its 1 on ordinary screens and goes to 0.5, an even mix of width and height,
    // on elongated ones.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.elongated ? 0.5f : 1);
  }
}

TEST(ScreenShapeTest, ScaleWithScreenAndStretchToCameraSizeFollowTheScreensShape) {
  TestEngine t(ScreenOf(2160, 1080));
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(5);
  // The main camera is found by its tag; this guards the backdrop part below, which depends on it.
  ASSERT_EQ(engine::Camera::main(), camera);

  engine::GameObject* scaled = nullptr;
  {
    engine::BuildScope build;
    scaled = engine::GameObject::Create("Scaled");
    // An uneven starting scale shows that the factor multiplies what is already there: 2 / (16 /
    // 9) = 1.125, so x goes from 2 to 2.25 and y from 1 to 1.125.
    scaled->transform().SetLocalScale(Vec3(2, 1, 1));
    scaled->AddComponent<game::ScaleWithScreen>()->referenceScreen = Vec2(1920, 1080);
  }
  // 2 : 1 against 16 : 9.
  EXPECT_NEAR(scaled->transform().localScale().x, 2 * 2.0f / (16.0f / 9), 1e-4);
  EXPECT_NEAR(scaled->transform().localScale().y, 2.0f / (16.0f / 9), 1e-4);

  auto* backdrop = engine::GameObject::Create("Backdrop");
  backdrop->transform().SetLocalScale(Vec3(1, 1, 3));
  backdrop->AddComponent<game::StretchToCameraSize>();
  t.Step();
  // The orthographic size is half the view's height, so 5 gives a height of 10 and, at 2 : 1, a
  // width of 20. The depth of 3 is left as it was.
  EXPECT_EQ(backdrop->transform().localScale(), Vec3(20, 10, 3));
  // Changed after the first fit, to show that the backdrop keeps following the camera: 2 x 2 = 4
  // high and 8 wide.
  camera->SetOrthographicSize(2);
  t.Step();
  EXPECT_EQ(backdrop->transform().localScale(), Vec3(8, 4, 3));
}

TEST(DisableAfterAnimationTest, DeactivatesItsObjectWhenTheStateHasPlayedThrough) {
  TestEngine t;
  auto controller = std::make_shared<engine::AnimatorController>();
  // The state lasts 0.5 s, so the checks at 0.45 s and 0.55 s lie just before and just after its
  // end.
  controller->layer(0).AddState("Pop", 0.5f);
  auto* effect = engine::GameObject::Create("Effect");
  effect->AddComponent<engine::Animator>(controller);
  effect->AddComponent<game::DisableAfterAnimation>();
  t.StepSeconds(0.45);
  EXPECT_TRUE(effect->activeSelf());
  t.StepSeconds(0.1);
  EXPECT_FALSE(effect->activeSelf());
  // Enabling the object plays the state from its start again, so it takes the full length once
  // more before it switches off.
  effect->SetActive(true);  // and again each time it is enabled
  t.StepSeconds(0.55);
  EXPECT_FALSE(effect->activeSelf());
}

TEST(DynamicScrollViewTest, TheContentGrowsWithTheGridsActiveRows) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::RectTransform* content = ui::RectTransform::Create("Content", root);
  // Both anchors lie on the parent's top edge and the upper offset is 0, so the content's height
  // is simply minus offsetMin().y; a more negative value means taller content.
  content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
  content->SetOffsetMin(Vec2(0, -100));
  content->SetOffsetMax(Vec2(0, 0));
  // Axis 0 is the width, and 520 is what the column count below is worked out from.
  content->SetSizeWithCurrentAnchors(0, 520);
  auto* grid = content->gameObject().AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = Vec2(100, 120);
  grid->spacing = Vec2(10, 20);
  for (int i = 0; i < 14; ++i) ui::RectTransform::Create("cell", content)->gameObject().SetActive(i < 12);
  auto* view = content->gameObject().AddComponent<game::DynamicScrollView>();
  view->gridLayout = grid;
  view->scrollContent = content;
  view->SetContentHeight();
  // Columns: floor((520 - 100) / (100 - 10)) + 1 = 5; rows: floor(12 / 5) = 2.
  EXPECT_FLOAT_EQ(content->offsetMin().y, -(2 - 1) * (120 - 20));
}

TEST(ImageSpriteAnimatorButtonTest, FlipsThroughTheDefaultOrSelectedSpritesAndRewindsWhenDisabled) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  // Four different sprites, so the one on show tells both which set is in use and how far along it
  // is.
  std::vector<std::shared_ptr<engine::Sprite>> normal = {engine::Sprites::Get("shapes/square"),
                                                         engine::Sprites::Get("shapes/circle")};
  std::vector<std::shared_ptr<engine::Sprite>> pressed = {engine::Sprites::Get("shapes/star"),
                                                          engine::Sprites::Get("shapes/ring")};
  ui::Image* image = nullptr;
  game::ImageSpriteAnimatorButton* flipbook = nullptr;
  {
    engine::BuildScope build;
    image = ui::DefaultControls::CreateImage(*root);
    flipbook = image->gameObject().AddComponent<game::ImageSpriteAnimatorButton>();
    flipbook->defaultSprites = normal;
    flipbook->selectedSprites = pressed;
  }
  // Set on waking, before any frame has run.
  EXPECT_EQ(image->sprite(), normal[0]);
  t.StepSeconds(0.11, 0.025);
  EXPECT_EQ(image->sprite(), normal[1]);
  ui::PointerEventData press;
  flipbook->OnPointerDown(press);
  t.StepSeconds(0.1, 0.025);
  EXPECT_EQ(image->sprite(), pressed[0]);
  // Releases the press before the object is switched off; otherwise the sprite expected at the end
  // would have to come from the pressed set.
  flipbook->OnPointerExit(press);
  image->gameObject().SetActive(false);
  // The rewind happens when the object is disabled, not when it comes back, so the index is
  // already 0 here. Enabling then shows the first sprite without a step.
  EXPECT_EQ(flipbook->index, 0);
  image->gameObject().SetActive(true);
  EXPECT_EQ(image->sprite(), normal[0]);
}

// A menu that notes what happens to it.
class NotedMenu : public game::Menu {
 public:
  // The list belongs to the test and is only pointed to here; it has to be there whenever a menu
  // opens or closes.
  NotedMenu(int id, bool popup, CallList* calls) : id_(id), popup_(popup), calls_(calls) {}
  bool IsPopup() const override { return popup_; }
  int UniqueID() override { return id_; }
  void OnActivate(const std::shared_ptr<game::ActivateParams>&) override { calls_->push_back("open " + Name()); }
  void OnDeactivate() override { calls_->push_back("close " + Name()); }

 private:
  std::string Name() const { return gameObject().name(); }
  int id_;
  bool popup_;
  CallList* calls_;
};

TEST(MenuManagerTest, ShowStacksMenusAndBackReturnsToThePreviousOne) {
  TestEngine t;
  CallList calls;
  // Registered before the manager exists, because the manager refers to this menu by its template
  // name.
  engine::Resources::RegisterTemplate("Popup Menu", [&calls] {
    auto* popup = engine::GameObject::Create("popup");
    popup->AddComponent<NotedMenu>(3, true, &calls);
    return popup;
  });
  game::MenuManager* manager = nullptr;
  {
    // Keeps the manager asleep until its child menus exist and its start menu and template names
    // are set.
    engine::BuildScope build;
    auto* object = engine::GameObject::Create("Menus");
    auto* home = engine::GameObject::Create("home", &object->transform())->AddComponent<NotedMenu>(1, false, &calls);
    engine::GameObject::Create("shop", &object->transform())->AddComponent<NotedMenu>(2, false, &calls);
    manager = object->AddComponent<game::MenuManager>();
    manager->startMenu = home;
    manager->menuTemplates = {"Popup Menu"};
  }
  // The shared instance is in place as soon as the manager wakes, one frame before the start menu
  // opens.
  EXPECT_EQ(game::MenuManager::Instance(), manager);
  t.Step();  // the start menu opens in the first frame
  EXPECT_EQ(manager->CurrentMenu()->gameObject().name(), "home");
  // An ordinary menu closes the one before it. The popup after it does not: the shop stays open
  // underneath, so no "close shop" is noted at that point.
  EXPECT_TRUE(manager->Show(2, nullptr));
  EXPECT_TRUE(manager->Show(3, nullptr));  // a popup over the shop
  // An unknown id is reported in the log and leaves the stack as it was, as the Back calls below
  // confirm.
  EXPECT_FALSE(manager->Show(9, nullptr));
  EXPECT_TRUE(t.LogContains("Menu was not found with this name:9"));
  // The first Back closes the popup and notes no new opening, as the shop was open all along. The
  // second closes the shop and opens home again. The third must not close the last menu.
  manager->Back();
  manager->Back();
  manager->Back();  // one entry left: nothing
  EXPECT_EQ(calls, (CallList{"open home", "close home", "open shop", "open popup", "close popup", "close shop",
                             "open home"}));
  EXPECT_EQ(manager->CurrentMenu()->gameObject().name(), "home");

  // A second manager gives way to the first.
  engine::Handle<engine::GameObject> second = engine::GameObject::Create("More Menus");
  second->AddComponent<game::MenuManager>();
  t.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(game::MenuManager::Instance(), manager);
}

TEST(DummyMenuTest, IdsCountDownFromTheSharedCounterAndStay) {
  TestEngine t;
  auto* object = engine::GameObject::Create("Dummies");
  game::DummyMenu* menus[3] = {object->AddComponent<game::DummyMenu>(), object->AddComponent<game::DummyMenu>(),
                               object->AddComponent<game::DummyMenu>()};
  int first = menus[0]->UniqueID();
  // Not compared with -1 exactly: the counter is shared, so menus asked for their ids earlier in
  // the same run may already have moved it down.
  EXPECT_LE(first, -1);
  EXPECT_EQ(menus[1]->UniqueID(), first - 1);
  EXPECT_EQ(menus[2]->UniqueID(), first - 2);
  // Asking again must give the same number and must not use up another one.
  EXPECT_EQ(menus[0]->UniqueID(), first);
  EXPECT_EQ(menus[2]->UniqueID(), first - 2);
  EXPECT_FALSE(menus[0]->IsPopup());
}

TEST(CountingTextSetterTest, KeepsTheClippingBandOnTheTextsMaterial) {
  TestEngine t;
  ui::RectTransform& root = ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::Text* text = ui::DefaultControls::CreateText(root, "12");
  // Gives the text a material of its own for the setter to write its limits to.
  text->material = engine::Material::Create();
  auto* setter = text->gameObject().AddComponent<game::CountingTextSetter>();
  setter->text = text;
  t.Step();
  // The test sets no limits up to here, so these are the setter's own starting values.
  EXPECT_FLOAT_EQ(text->material->GetFloat("_WorldYUpperLimit"), -165);
  EXPECT_FLOAT_EQ(text->material->GetFloat("_WorldYLowerLimit"), -315);
  setter->yUpper = 40;
  // Spoils one limit from outside while the other is changed on the setter. One step later the
  // material holds the setter's values for both.
  text->material->SetFloat("_WorldYLowerLimit", 0);
  t.Step();
  EXPECT_FLOAT_EQ(text->material->GetFloat("_WorldYUpperLimit"), 40);
  EXPECT_FLOAT_EQ(text->material->GetFloat("_WorldYLowerLimit"), -315) << "set again every frame";
}

}  // namespace
