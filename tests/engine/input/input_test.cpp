/*
 * Injects pointer, key, text and wheel events and checks what game code would read from Input on
 * the frames that follow. Injected events take effect when the engine is stepped, so each check
 * comes after a Step. Most checks go through a probe component that turns each frame's input into
 * one string, which lets a test compare whole frames in sequence. The rest read Input directly
 * between steps, where the last frame's state is still available.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "support/test_engine.h"

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;

namespace {

// Samples the input state in Update each frame, as game code reads it.
struct Probe : engine::Behaviour {
  // One entry per Update call, with an empty string for a frame without input. The tests clear it
  // after a first Step so that index 0 is the first frame with injected input.
  std::vector<std::string> frames;
  void Update() override {
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "down ";
    if (Input::GetMouseButton(0)) s += "held ";
    if (Input::GetMouseButtonUp(0)) s += "up ";
    if (Input::touchCount() > 0) {
      auto t = Input::GetTouch(0);
      // The phase is written as its number, so the expected strings depend on the enum's order: 0
      // is Began, 1 is Moved and 3 is Ended. The position is cut to a whole x value.
      s += "touch" + std::to_string(static_cast<int>(t.phase)) + "@" + std::to_string(static_cast<int>(t.position.x)) + " ";
    }
    if (Input::GetKeyDown(KeyCode::Escape)) s += "back ";
    if (!Input::inputString().empty()) s += "text:" + Input::inputString();
    frames.push_back(s);
  }
};

TEST(InputTest, APressAndReleaseInOneFrameAreSeenOverTwoFrames) {
  testing_support::TestEngine t;
  auto* probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
  t.Step();
  probe->frames.clear();
  // Step() runs one frame, yet three are recorded, so Tap steps two frames itself. Press and
  // release fall on separate frames, otherwise code polling once per frame could miss the tap.
  t.Tap({100, 50});
  t.Step();
  ASSERT_EQ(probe->frames.size(), 3u);
  EXPECT_EQ(probe->frames[0], "down held touch0@100 ");   // Began
  EXPECT_EQ(probe->frames[1], "up touch3@100 ");          // Ended
  EXPECT_EQ(probe->frames[2], "");
}

TEST(InputTest, KeysTextAndDragsFromInjection) {
  testing_support::TestEngine t;
  auto* probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
  t.Step();
  probe->frames.clear();
  // PressKey also steps frames itself: four entries exist at the end, though only two Step calls
  // follow. The key shows as down in the first entry only.
  t.PressKey(KeyCode::Escape);
  InputEvent text;
  text.type = InputEvent::Type::Text;
  text.text = "ab";
  Input::Inject(text);
  // Text and press are injected before the same Step, so both must appear in one entry, frames[2].
  Input::Inject(InputEvent::Pointer(InputEvent::Type::PointerDown, {10, 10}));
  t.Step();
  Input::Inject(InputEvent::Pointer(InputEvent::Type::PointerMove, {30, 10}));
  t.Step();
  ASSERT_EQ(probe->frames.size(), 4u);
  EXPECT_EQ(probe->frames[0], "back ");
  EXPECT_EQ(probe->frames[1], "");
  EXPECT_EQ(probe->frames[2], "down held touch0@10 text:ab");
  EXPECT_EQ(probe->frames[3], "held touch1@30 ");  // Moved
  // The delta covers the move since the previous frame: 30 - 10 = 20.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 20);
}

TEST(InputTest, WheelLinesAddUpWithinTheirFrameAndAreGoneTheNext) {
  testing_support::TestEngine t;
  t.Step();
  Input::Inject(InputEvent::Scroll({0, 1}));
  Input::Inject(InputEvent::Scroll({0.5f, 2}));
  t.Step();
  // Both axes are summed over the events of the frame: x is 0 + 0.5 and y is 1 + 2. These values
  // are exact in binary, so plain equality works.
  EXPECT_EQ(Input::mouseScrollDelta(), engine::Vec2(0.5f, 3));
  t.Step();
  EXPECT_EQ(Input::mouseScrollDelta(), engine::Vec2(0));
}

}  // namespace

namespace {

TEST(InputTest, WithMultiTouchOffASecondFingerIsNotSeenUntilTheFirstLifts) {
  testing_support::TestEngine t;
  using Type = InputEvent::Type;
  Input::SetMultiTouchEnabled(false);
  // The last argument is the finger id, which is what tells the two pointers apart.
  Input::Inject(InputEvent::Pointer(Type::PointerDown, {10, 10}, 0));
  t.Step();
  Input::Inject(InputEvent::Pointer(Type::PointerDown, {50, 10}, 1));
  t.Step();
  EXPECT_EQ(Input::touchCount(), 1) << "the second finger's press is dropped";
  // The release of a finger whose press was dropped must not create a touch of its own.
  Input::Inject(InputEvent::Pointer(Type::PointerUp, {50, 10}, 1));
  Input::Inject(InputEvent::Pointer(Type::PointerUp, {10, 10}, 0));
  t.Step();
  // A lifted touch is still reported for one frame in its Ended phase, so the count reaches zero
  // only on the second step.
  t.Step();
  EXPECT_EQ(Input::touchCount(), 0) << "the dropped finger leaves nothing behind";
  Input::Inject(InputEvent::Pointer(Type::PointerDown, {50, 10}, 1));
  t.Step();
  ASSERT_EQ(Input::touchCount(), 1) << "alone, any finger counts";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  Input::SetMultiTouchEnabled(true);
  // Finger 1 is still down from the step before, so with multi-touch back on this press makes two
  // touches.
  Input::Inject(InputEvent::Pointer(Type::PointerDown, {10, 10}, 0));
  t.Step();
  EXPECT_EQ(Input::touchCount(), 2);
}

}  // namespace
