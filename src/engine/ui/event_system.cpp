/*
 * Turns touches, the wheel and the Return key into calls on the handlers of UI objects. Process
 * updates the selected object first, then takes each touch through ProcessPointer, which raycasts
 * and goes on to Press, Release or Drag, and ends with the wheel and Return. What a press found is
 * kept per finger in the pointer's event data until its release or Cancel. Handlers may destroy
 * objects, so targets are held in handles and often fetched again after a call.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

bool SameObject(const Handle<GameObject>& a, const GameObject* b) { return a.Get() == b; }

// The objects from `object` to the root.
std::vector<GameObject*> Chain(GameObject* object) {
  // Ordered from the object itself upwards, which EnterExit relies on; null gives an empty chain.
  std::vector<GameObject*> out;
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) out.push_back(&t->gameObject());
  return out;
}

}  // namespace

EventSystem* EventSystem::current() {
  UiSystem* ui = UiSystem::Find();
  return ui ? &ui->events() : nullptr;
}

// A negative id asks about all pointers. The answer comes from the raycast stored by the last
// Process, so a finger lifted in that pass still counts until the next one.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
  EventSystem* es = current();
  if (!es || !es->inputEnabled_) return false;
  for (auto& [id, p] : es->pointers_) {
    if (pointerId >= 0 && id != pointerId) continue;
    if (p.data.pointerCurrentRaycast.gameObject) return true;
  }
  return false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastResult> hits;
  for (GraphicRaycaster* r : ui_.raycasters()) r->Raycast(screenPoint, hits);
  // The draw order already ranks sorting order first, then hierarchy.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
    // The topmost hit comes first, which is why callers take only the front one.
    return a.depth > b.depth;
  });
  return hits;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (SameObject(selected_, object)) return;
  BaseEventData e;
  if (GameObject* old = selected_.Get()) {
    // Cleared before the handler runs, so that code called from OnDeselect finds nothing selected.
    // The new object is likewise stored before its OnSelect.
    selected_.Reset();
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
  }
  selected_ = object;
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(e); });
}

void EventSystem::SetInputEnabled(bool enabled) {
  if (inputEnabled_ == enabled) return;
  inputEnabled_ = enabled;
  if (!enabled) {
    // Ends open presses and drags, so no control is left waiting for a release. The selection
    // stays.
    for (auto& [id, p] : pointers_) Cancel(p.data);
    pointers_.clear();
  }
}

void EventSystem::Process() {
  // Taken even when input is off, so wheel movement from that time is dropped and not delivered
  // later.
  Vec2 scroll = pendingScroll_;
  pendingScroll_ = Vec2(0);
  if (!inputEnabled_) return;

  bool selectionUsed = false;
  if (GameObject* sel = selected_.Get()) {
    BaseEventData e;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
    // A selected object that uses this event also keeps Return from submitting in the same frame.
    selectionUsed = e.used;
  }

  // Pointers not marked active again by the touches below are removed after the loop.
  for (auto& [id, p] : pointers_) p.active = false;
  int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    Touch t = Input::GetTouch(i);
    // Creates the entry at a finger's first touch; later frames find the same one, with its press
    // and drag.
    Pointer& p = pointers_[t.fingerId];
    p.active = true;
    p.data.pointerId = t.fingerId;
    ProcessPointer(p, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended);
  }
  // A pointer that is gone (lifted last frame) is forgotten.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->second.active) {
      ++it;
    } else {
      // After a normal release there is no press or drag left to end. This matters for a touch
      // that vanished without an Ended phase.
      Cancel(it->second.data);
      it = pointers_.erase(it);
    }
  }

  if (scroll != Vec2(0)) {
    // The wheel needs no button held: it scrolls what lies under the mouse.
    PointerEventData e;
    e.position = Input::mousePosition();
    e.scrollDelta = scroll;
    std::vector<RaycastResult> hits = RaycastAll(e.position);
    if (!hits.empty()) e.pointerCurrentRaycast = hits.front();
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(e); });
  }

  if (!selectionUsed && Input::GetKeyDown(KeyCode::Return)) {
    // Fetched again, as the handlers called above may have changed or destroyed the selection.
    if (GameObject* sel = selected_.Get()) {
      BaseEventData e;
      ExecuteEvents::Execute<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(e); });
    }
  }
}

void EventSystem::ProcessPointer(Pointer& p, Vec2 position, bool pressed, bool released) {
  PointerEventData& e = p.data;
  e.delta = position - e.position;
  // A new pointer starts from position 0, so a first touch at (500, 300) would otherwise count as
  // a movement of that size.
  if (pressed) e.delta = Vec2(0);
  e.position = position;
  e.held = !released;
  std::vector<RaycastResult> hits = RaycastAll(position);
  e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* over = e.pointerCurrentRaycast.gameObject.Get();

  if (pressed) Press(e, over);
  if (released) {
    Release(e, over);
    // Like a finger, a lifted pointer leaves whatever it was over.
    EnterExit(e, nullptr);
    // Movement in the release frame gets no OnDrag; the end-drag handler sees it in the event's
    // delta.
    return;
  }
  EnterExit(e, over);
  Drag(e);
}

void EventSystem::Press(PointerEventData& e, GameObject* over) {
  e.eligibleForClick = true;
  e.dragging = false;
  e.used = false;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  // Pressing elsewhere drops the current selection.
  if (selected_ && ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get()) SetSelectedGameObject(nullptr);
  EnterExit(e, over);
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // Without a down handler the click handler's object takes the press, since Release needs it to
  // recognise the click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  e.pointerPress = pressed;
  e.rawPointerPress = over;
  e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  // Set again for each press, before the handler below gets its chance to clear it.
  e.useDragThreshold = true;
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      e.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Release(PointerEventData& e, GameObject* over) {
  GameObject* press = e.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // The release must lead to the object that took the press: pressing one button and letting go
  // over another sends the first an up event and no click.
  GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (press && press == clickTarget && e.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  } else if (e.pointerDrag && e.dragging) {
    // The drop comes before the end of the drag, while pointerDrag still tells the target what was
    // dragged.
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(e); });
  }
  e.eligibleForClick = false;
  e.pointerPress.Reset();
  e.rawPointerPress.Reset();
  if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  e.dragging = false;
  e.pointerDrag.Reset();
}

void EventSystem::Drag(PointerEventData& e) {
  GameObject* drag = e.pointerDrag.Get();
  // A pointer held still sends nothing, so OnDrag comes only in frames with movement.
  if (!drag || !e.held || e.delta == Vec2(0)) return;
  if (!e.dragging) {
    Vec2 moved = e.position - e.pressPosition;
    float threshold = e.useDragThreshold ? pixelDragThreshold : 0;
    // Squared lengths save a root. With a threshold of 10, a move of (6, 8) gives 100 against 100
    // and starts the drag; a threshold of 0 starts it at the first movement.
    if (moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    e.dragging = true;
    e.eligibleForClick = false;  // a drag is never also a tap
  }
  // A drag takes the press away from a button under it: no click.
  if (e.pointerPress && e.pointerPress != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    e.eligibleForClick = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
  }
  if (GameObject* target = e.pointerDrag.Get()) {
    ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

// Moving from a button's label to its icon exits the label and enters the icon; the button is in
// both chains and hears nothing. A null target exits the whole old chain.
void EventSystem::EnterExit(PointerEventData& e, GameObject* over) {
  GameObject* old = e.pointerEnter.Get();
  if (old == over) return;
  std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(over);
  auto inChain = [](const std::vector<GameObject*>& chain, GameObject* g) {
    return std::find(chain.begin(), chain.end(), g) != chain.end();
  };
  // Exit the objects left behind, from the old target up to the shared parent.
  for (GameObject* g : oldChain) {
    if (inChain(newChain, g)) break;
    ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  }
  // Changed between the two loops: exit handlers still see the old target, enter handlers the new
  // one.
  e.pointerEnter = over;
  for (GameObject* g : newChain) {
    if (inChain(oldChain, g)) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
  }
}

// Ends a pointer's press, drag and hover like Release, but without a click or a drop, as the user
// never completed the gesture.
void EventSystem::Cancel(PointerEventData& e) {
  GameObject* press = e.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
  e.pointerPress.Reset();
  e.pointerDrag.Reset();
  e.dragging = false;
  e.eligibleForClick = false;
  EnterExit(e, nullptr);
  e.pointerCurrentRaycast = RaycastResult{};
}

}  // namespace engine::ui
