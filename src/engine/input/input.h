#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math_types.h"

union SDL_Event;

namespace engine {

/// Key codes; the values are SDL's key codes, so any SDL key converts.
enum class KeyCode : std::int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // the back key
  Space = 32,
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Right = (1 << 30) | 79,
  Left = (1 << 30) | 80,
  Down = (1 << 30) | 81,
  Up = (1 << 30) | 82,
  AcBack = (1 << 30) | 270,  // a phone's back key
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  /// Pixels from the window's lower-left corner.
  Vec2 position{0};
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

/// One input event, from SDL or injected by a test or a tool.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Scroll };
  Type type = Type::PointerDown;
  int pointer = 0;      // 0 is the mouse or the first finger
  Vec2 position{0};     // pixels from the lower-left corner
  KeyCode key = KeyCode::None;
  std::string text;     // Type::Text: UTF-8
  Vec2 scroll{0};       // Type::Scroll: wheel lines, y > 0 turned away from the player

  static InputEvent Pointer(Type type, Vec2 position, int pointer = 0) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.pointer = pointer;
    return e;
  }
  static InputEvent Key(Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
  }
  static InputEvent Scroll(Vec2 lines) {
    InputEvent e;
    e.type = Type::Scroll;
    e.scroll = lines;
    return e;
  }
};

/// Touches, the mouse as touch 0, and keys, as they stand this frame. Events
/// are applied at the start of each frame, so a press and a release in the
/// same frame are seen in two frames. Static accessors act on the running
/// engine's input.
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  /// Button 0 is the primary pointer (the mouse, or touch 0).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKeyDown();
  /// Text typed this frame (UTF-8).
  static const std::string& inputString();
  /// The mouse wheel's movement this frame, in lines (y > 0: turned away
  /// from the player); zero on a device without a wheel.
  static Vec2 mouseScrollDelta();
  /// Queues an event for the start of the next frame: the entry point of
  /// tests, tools and the level-playing bot.
  static void Inject(InputEvent event);
  /// Off: while one pointer is held, the presses of the others are dropped,
  /// so only one touch at a time is seen. On by default; any phase.
  static void SetMultiTouchEnabled(bool enabled);
  static bool multiTouchEnabled();

  /// Engine side: applies the queued events at the start of a frame.
  void BeginFrame();
  /// Engine side: turns an SDL event into queued events; `height` flips y.
  void OnSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight);
  void Queue(InputEvent event) { queue_.push_back(std::move(event)); }

 private:
  static Input& Current();
  struct Pointer {
    bool held = false;
    bool down = false;  // this frame
    bool up = false;    // this frame
    bool moved = false;
    Vec2 position{0};
    Vec2 delta{0};
  };
  static constexpr int kPointers = 10;
  void Apply(const InputEvent& e, std::deque<InputEvent>& later);

  std::deque<InputEvent> queue_;
  std::array<Pointer, kPointers> pointers_{};
  std::vector<KeyCode> held_, down_, up_;
  std::string text_;
  Vec2 mouse_{0};
  Vec2 scroll_{0};
  bool multiTouch_ = true;
};

}  // namespace engine
