#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct EventSlotBase {
  std::uint64_t id = 0;
  bool connected = true;
  // Identity of a member-function handler, so that it can be removed by the
  // same (object, method) pair it was added with.
  const void* object = nullptr;
  unsigned char method[sizeof(void (EventSlotBase::*)())] = {};
  bool hasIdentity = false;
};

struct EventCore {
  std::uint64_t nextId = 1;
  virtual ~EventCore() = default;
  virtual void Disconnect(std::uint64_t id) = 0;
};

}  // namespace detail

/// A handle to one handler of an event. Copyable; disconnecting through any
/// copy removes the handler. Outlives the event safely.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}

  /// Removes the handler; does nothing when it is already gone.
  void Disconnect() {
    if (auto core = core_.lock()) core->Disconnect(id_);
    core_.reset();
  }
  bool IsConnected() const { return !core_.expired() && id_ != 0; }

 private:
  std::weak_ptr<detail::EventCore> core_;
  std::uint64_t id_ = 0;
};

/// A connection that removes its handler when it is destroyed: keep it as a
/// member of the object whose method handles the event, and the event never
/// calls into a destroyed object.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      connection_.Disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection_.Disconnect(); }

  void Disconnect() { connection_.Disconnect(); }

 private:
  Connection connection_;
};

/// Keeps a handler for as long as its event lives, on purpose. Only for a
/// handler that cannot reach anything dead: it captures nothing that can die
/// before the event, or only handles that it checks. Every other subscriber
/// keeps its connection in a `ScopedConnection` member.
inline void Forever(const Connection&) {}

/// A multicast callback. Handlers run at once, synchronously, in the order
/// they were added, when `Raise` is called. Raising iterates a snapshot of the
/// handlers: a handler may add or remove any handler (itself included) while
/// the event is being raised; a handler removed during a raise is not called
/// afterwards in that raise, and one added during it is first called by the
/// next raise.
///
/// Only its owner raises or clears it: the owner keeps the event private and
/// hands subscribers a `Sink`.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a handler; the returned connection removes it.
  [[nodiscard]] Connection Add(Handler handler) {
    // Made on the first handler: most events of a level's objects get none.
    if (!core_) core_ = std::make_shared<Core>();
    auto slot = std::make_shared<Slot>();
    slot->id = core_->nextId++;
    slot->handler = std::move(handler);
    core_->slots.push_back(slot);
    return Connection(core_, slot->id);
  }

  /// Adds a member function of `object`; `Remove(object, method)` removes it.
  template <class T, class M>
  [[nodiscard]] Connection Add(T* object, M method) {
    Connection c = Add([object, method](Args... args) { (object->*method)(args...); });
    Slot& slot = *core_->slots.back();
    slot.object = object;
    static_assert(sizeof(M) <= sizeof(slot.method), "member pointer too large");
    std::memcpy(slot.method, &method, sizeof(M));
    slot.hasIdentity = true;
    return c;
  }

  /// Removes the first handler added as (object, method); false if none.
  template <class T, class M>
  bool Remove(T* object, M method) {
    if (!core_) return false;
    for (auto& slot : core_->slots) {
      if (slot->hasIdentity && slot->object == object && std::memcmp(slot->method, &method, sizeof(M)) == 0) {
        core_->Disconnect(slot->id);
        return true;
      }
    }
    return false;
  }

  /// Calls every connected handler, at once, with the arguments.
  void Raise(Args... args) const {
    if (!core_ || core_->slots.empty()) return;
    auto snapshot = core_->slots;
    for (auto& slot : snapshot) {
      if (slot->connected) slot->handler(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  /// Removes every handler.
  void Clear() {
    if (!core_) return;
    for (auto& slot : core_->slots) slot->connected = false;
    core_->slots.clear();
  }
  std::size_t HandlerCount() const { return core_ ? core_->slots.size() : 0; }
  bool IsEmpty() const { return !core_ || core_->slots.empty(); }

 private:
  struct Slot : detail::EventSlotBase {
    Handler handler;
  };
  struct Core : detail::EventCore {
    std::vector<std::shared_ptr<Slot>> slots;
    void Disconnect(std::uint64_t id) override {
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        if ((*it)->id == id) {
          (*it)->connected = false;
          slots.erase(it);
          return;
        }
      }
    }
  };
  std::shared_ptr<Core> core_;
};

/// The subscribing side of an `Event`: adds and removes handlers, and can
/// neither raise nor clear. Owners hand one out by value from an accessor
/// named after the event; it stays valid while its event lives, so keep the
/// connection, not the sink.
template <class... Args>
class Sink {
 public:
  using Handler = typename Event<Args...>::Handler;

  explicit Sink(Event<Args...>& event) : event_(&event) {}

  /// See Event::Add.
  [[nodiscard]] Connection Add(Handler handler) const { return event_->Add(std::move(handler)); }
  template <class T, class M>
  [[nodiscard]] Connection Add(T* object, M method) const {
    return event_->Add(object, method);
  }
  /// See Event::Remove.
  template <class T, class M>
  bool Remove(T* object, M method) const {
    return event_->Remove(object, method);
  }

 private:
  Event<Args...>* event_;
};

template <class... Args>
Sink(Event<Args...>&) -> Sink<Args...>;

}  // namespace engine
