#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

/// The base of everything that lives in a scene (game objects and their
/// components). An object is owned by the engine; everyone else refers to it
/// through a `Handle`, which reads as none once the object has been freed.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  /// True from the call to `Destroy` until the object is freed at the end of
  /// the frame. A handle still reads the object during that time.
  bool IsDestroying() const { return destroying_; }

 protected:
  Object() = default;

 private:
  template <class T>
  friend class Handle;
  friend class GameObject;
  friend class Component;
  friend class ObjectRegistry;
  friend class ObjectPool;
  friend class PhaseList;

  // Made when the first handle is taken: most components of a level never
  // get one, and a build makes tens of thousands of them.
  const std::shared_ptr<const char>& Life() const {
    if (!life_) life_ = std::make_shared<const char>(0);
    return life_;
  }

  mutable std::shared_ptr<const char> life_;
  bool destroying_ = false;
  bool retired_ = false;  // being freed by the current flush
  std::uint32_t allocatedBytes_ = 0;  // its size in the pool that made it
};

/// A non-owning reference to an object that knows when it is gone: it reads
/// as none (`!handle`, `handle == nullptr`, `Get()` is null) once the object
/// has been freed. Keep handles, never raw pointers, across frames.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: implicit by design
  Handle(T* object) : object_(object) {  // NOLINT: implicit by design
    if (object) life_ = static_cast<const Object*>(object)->Life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}  // NOLINT

  /// The object, or null once it has been freed.
  T* Get() const { return life_.expired() ? nullptr : object_; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* object = Get();
    assert(object && "dereferenced a handle to a freed object");
    return object;
  }
  T& operator*() const { return *operator->(); }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<const char> life_;
};

}  // namespace engine
