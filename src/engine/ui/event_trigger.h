#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

/// Passes the UI events of its object to callbacks, for objects that listen
/// without being a handler class themselves (a screen binding "drag began"
/// of a list to one of its own methods). Callbacks run at once, in the event
/// system's pass, in the order added.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
 public:
  enum class Type { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Drop, Scroll };

  /// The callbacks of one kind of UI event; raised at once when the event
  /// system sends that event to the object.
  Sink<PointerEventData&> On(Type type) { return Sink(Of(type)); }

  void OnPointerEnter(PointerEventData& e) override { Of(Type::PointerEnter).Raise(e); }
  void OnPointerExit(PointerEventData& e) override { Of(Type::PointerExit).Raise(e); }
  void OnPointerDown(PointerEventData& e) override { Of(Type::PointerDown).Raise(e); }
  void OnPointerUp(PointerEventData& e) override { Of(Type::PointerUp).Raise(e); }
  void OnPointerClick(PointerEventData& e) override { Of(Type::PointerClick).Raise(e); }
  void OnBeginDrag(PointerEventData& e) override { Of(Type::BeginDrag).Raise(e); }
  void OnDrag(PointerEventData& e) override { Of(Type::Drag).Raise(e); }
  void OnEndDrag(PointerEventData& e) override { Of(Type::EndDrag).Raise(e); }
  void OnDrop(PointerEventData& e) override { Of(Type::Drop).Raise(e); }
  void OnScroll(PointerEventData& e) override { Of(Type::Scroll).Raise(e); }

 private:
  Event<PointerEventData&>& Of(Type type) { return events_[static_cast<std::size_t>(type)]; }

  std::array<Event<PointerEventData&>, 10> events_;
};

}  // namespace engine::ui
