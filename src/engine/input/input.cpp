/*
 * Collects SDL and injected events in a queue and turns them into the state that game code reads
 * during a frame. OnSdlEvent and Inject only add to the queue; nothing a reader sees changes until
 * BeginFrame clears the one-frame flags and passes the queued events to Apply in order. Apply
 * updates the pointer table and the key lists, which the static accessors then read. A release
 * that arrives in the frame of its press is carried over to the next BeginFrame.
 */
#include "engine/input/input.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/engine.h"

namespace engine {
namespace {

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

Input& Input::Current() { return Engine::Instance().input(); }

// A pointer released this frame still counts, so that its Ended phase can be read before it
// disappears.
int Input::touchCount() {
  int count = 0;
  for (const Pointer& p : Current().pointers_) count += (p.held || p.up) ? 1 : 0;
  return count;
}

// `index` counts the live pointers in table order, while fingerId is the table slot. With slots 1
// and 4 live, index 1 gives the touch whose fingerId is 4. An index past the last live pointer
// gives a default Touch.
Touch Input::GetTouch(int index) {
  int seen = 0;
  const auto& pointers = Current().pointers_;
  for (int i = 0; i < kPointers; ++i) {
    const Pointer& p = pointers[static_cast<std::size_t>(i)];
    if (!(p.held || p.up)) continue;
    if (seen++ != index) continue;
    Touch t;
    t.fingerId = i;
    t.position = p.position;
    t.deltaPosition = p.delta;
    // Began comes first, so a finger that lands and moves in one frame is still reported as Began.
    t.phase = p.down ? TouchPhase::Began : p.up ? TouchPhase::Ended : p.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
  }
  return Touch{};
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && Current().pointers_[0].down; }
bool Input::GetMouseButton(int button) { return button == 0 && Current().pointers_[0].held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Current().pointers_[0].up; }
Vec2 Input::mousePosition() { return Current().mouse_; }
bool Input::GetKeyDown(KeyCode key) { return Contains(Current().down_, key); }
bool Input::GetKey(KeyCode key) { return Contains(Current().held_, key); }
bool Input::GetKeyUp(KeyCode key) { return Contains(Current().up_, key); }
// A press of the primary pointer counts as a key here.
bool Input::anyKeyDown() { return !Current().down_.empty() || Current().pointers_[0].down; }
const std::string& Input::inputString() { return Current().text_; }
Vec2 Input::mouseScrollDelta() { return Current().scroll_; }
void Input::Inject(InputEvent event) { Current().Queue(std::move(event)); }

void Input::SetMultiTouchEnabled(bool enabled) { Current().multiTouch_ = enabled; }

bool Input::multiTouchEnabled() { return Current().multiTouch_; }

// Must run once per frame before game code reads input: the down, up and moved flags, the text and
// the scroll last from one call to the next. `held` and the positions carry over.
void Input::BeginFrame() {
  for (Pointer& p : pointers_) {
    p.down = p.up = p.moved = false;
    p.delta = Vec2(0);
  }
  down_.clear();
  up_.clear();
  text_.clear();
  scroll_ = Vec2(0);
  // Deferred events gather in a separate queue; put back into queue_ they would be applied again
  // by this same loop.
  std::deque<InputEvent> later;
  while (!queue_.empty()) {
    InputEvent e = std::move(queue_.front());
    queue_.pop_front();
    Apply(e, later);
  }
  queue_ = std::move(later);
}

void Input::Apply(const InputEvent& e, std::deque<InputEvent>& later) {
  using Type = InputEvent::Type;
  auto isPointer = [](const InputEvent& event) {
    return event.type == Type::PointerDown || event.type == Type::PointerMove || event.type == Type::PointerUp;
  };
  if (isPointer(e)) {
    if (e.pointer < 0 || e.pointer >= kPointers) return;
    Pointer& p = pointers_[static_cast<std::size_t>(e.pointer)];
    // With multi-touch off, a second finger's press is dropped here. Its later moves and release
    // find `held` false, so they never show as a touch.
    if (!multiTouch_ && !p.held && e.type == Type::PointerDown &&
        std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& other) { return other.held; })) {
      return;
    }
    // A release in the frame of its press waits for the next frame, so
    // that every press is seen held at least once.
    if (e.type == Type::PointerUp && p.down) {
      later.push_back(e);
      return;
    }
    // For down, up, down in one frame the first up is deferred, so the second down must wait
    // behind it; applied now, it would be ignored because the pointer is still held.
    bool pointerDeferred = std::any_of(later.begin(), later.end(), [&](const InputEvent& l) {
      return isPointer(l) && l.pointer == e.pointer;
    });
    if (pointerDeferred) {
      later.push_back(e);  // keep this pointer's events in order
      return;
    }
    // Moves within a frame add up: from x = 10 to 13 and then 15 gives a delta of 5.
    p.delta += e.position - p.position;
    p.position = e.position;
    if (e.pointer == 0) mouse_ = e.position;
    if (e.type == Type::PointerDown && !p.held) {
      p.held = true;
      p.down = true;
      // The jump from where this pointer was last seen to the new press is not a drag.
      p.delta = Vec2(0);
    } else if (e.type == Type::PointerUp && p.held) {
      p.held = false;
      p.up = true;
    } else if (e.type == Type::PointerMove) {
      p.moved = p.held;
    }
    return;
  }
  switch (e.type) {
    case Type::KeyDown:
      if (!Contains(held_, e.key)) {
        held_.push_back(e.key);
        down_.push_back(e.key);
      }
      break;
    case Type::KeyUp:
      // Same rule as for pointers: a key tapped within one frame is held for that frame and goes
      // up in the next.
      if (Contains(down_, e.key)) {
        later.push_back(e);
        break;
      }
      std::erase(held_, e.key);
      up_.push_back(e.key);
      break;
    case Type::Text: text_ += e.text; break;
    case Type::Scroll: scroll_ += e.scroll; break;
    default: break;
  }
}

void Input::OnSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
  // SDL counts y downwards from the top; in a window 720 high, y = 20 becomes 700.
  auto flip = [&](float x, float y) { return Vec2(x, static_cast<float>(windowHeight) - y); };
  InputEvent e;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events under this id. The finger events below already
      // cover them, so taking both would count each touch twice.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return;
      e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
      e.position = flip(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      e.type = InputEvent::Type::PointerMove;
      e.position = flip(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      e.type = event.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
               : event.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                            : InputEvent::Type::PointerMove;
      // The remainder keeps the index inside the pointer table: finger id 13 goes to slot 3.
      e.pointer = static_cast<int>(event.tfinger.fingerId % kPointers);
      // SDL gives finger positions as fractions of the window, so they are scaled to pixels before
      // the flip.
      e.position = flip(event.tfinger.x * static_cast<float>(windowWidth), event.tfinger.y * static_cast<float>(windowHeight));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) return;
      e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      e.key = static_cast<KeyCode>(event.key.keysym.sym);
      // The phone's back key is the Escape key of the game.
      if (e.key == KeyCode::AcBack) e.key = KeyCode::Escape;
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      e = InputEvent::Scroll(Vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)));
      // A flipped wheel reports reversed values; negating them keeps y > 0 as turned away from the
      // player.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.scroll = -e.scroll;
      break;
    case SDL_TEXTINPUT:
      e.type = InputEvent::Type::Text;
      e.text = event.text.text;
      break;
    default: return;
  }
  Queue(std::move(e));
}

}  // namespace engine
