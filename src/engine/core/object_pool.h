#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

/// The memory of one registry's objects: size classes of 16 bytes up to
/// 1 KiB, carved from 64 KiB blocks and kept on free lists. A level build
/// makes and frees tens of thousands of objects at once, and the general
/// allocator's slow path cost more than setting them up. Bigger objects go
/// to operator new. The blocks go with the pool, which outlives every object
/// it holds (the registry frees its objects first).
class ObjectPool {
 public:
  ObjectPool() = default;
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// Constructs a T in the pool; it is freed through `Delete`.
  template <class T, class... Args>
  T* Make(Args&&... args) {
    static_assert(std::is_base_of_v<Object, T>);
    static_assert(alignof(T) <= kStep, "pooled objects are aligned to 16 bytes");
    void* memory = Allocate(sizeof(T));
    T* object = nullptr;
    try {
      object = ::new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
      Free(memory, sizeof(T));
      throw;
    }
    static_cast<Object*>(object)->allocatedBytes_ = static_cast<std::uint32_t>(sizeof(T));
    return object;
  }

  /// Destroys and frees an object made by `Make`.
  void Delete(Object* object) noexcept;

  void* Allocate(std::size_t bytes);
  void Free(void* memory, std::size_t bytes) noexcept;
  /// Allocations not yet freed.
  std::size_t liveCount() const { return live_; }
  /// The running engine's pool.
  static ObjectPool& Current();

  static constexpr std::size_t kStep = 16;
  static constexpr std::size_t kLargest = 1024;

 private:
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  std::array<void*, kLargest / kStep + 1> free_{};
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::size_t live_ = 0;
};

/// Owns a pooled object, as unique_ptr's deleter.
struct PoolDelete {
  ObjectPool* pool = nullptr;
  void operator()(Object* object) const noexcept { pool->Delete(object); }
};

template <class T>
using PoolPtr = std::unique_ptr<T, PoolDelete>;

/// Puts a container's storage in a pool: the small lists every object and
/// collider keeps (components, observers, shapes) would each cost an
/// allocation of their own.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  explicit PoolAllocator(ObjectPool& pool) : pool_(&pool) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool_) {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t n) { return static_cast<T*>(pool_->Allocate(n * sizeof(T))); }
  void deallocate(T* memory, std::size_t n) noexcept { pool_->Free(memory, n * sizeof(T)); }
  friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) { return a.pool_ == b.pool_; }

 private:
  template <class U>
  friend class PoolAllocator;
  ObjectPool* pool_;
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine
