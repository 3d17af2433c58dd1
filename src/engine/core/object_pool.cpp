/*
 * Requests are rounded up to a multiple of 16 bytes and served from that size's free list, then
 * from the current block, then from a new one. Free and Delete push a slot back on the list its
 * byte count selects, so that count must equal the one allocated. Requests of 0 or more than
 * kLargest bytes bypass both the pool and its live count.
 */
#include "engine/core/object_pool.h"

#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"

// Freed slots are poisoned under AddressSanitizer, so that a use after free
// of a pooled object is still reported.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VREL_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VREL_POOL_ASAN 1
#endif
#ifdef VREL_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define VREL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VREL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VREL_POISON(p, n) ((void)(p), (void)(n))
#define VREL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

// Rounds up: 16 bytes give class 1, 17 give (17 + 15) / 16 = 2, and 1024 give 64, the last index
// of free_.
std::size_t ClassOf(std::size_t bytes) { return (bytes + ObjectPool::kStep - 1) / ObjectPool::kStep; }

}  // namespace

ObjectPool& ObjectPool::Current() { return Engine::Instance().objects().pool(); }

ObjectPool::~ObjectPool() {
  if (live_ != 0) Log::Error("ObjectPool: ", live_, " allocations outlived their registry");
  for (auto& block : blocks_) VREL_UNPOISON(block.get(), kBlockBytes);
}

void* ObjectPool::Allocate(std::size_t bytes) {
  if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
  ++live_;
  const std::size_t sizeClass = ClassOf(bytes);
  const std::size_t slot = sizeClass * kStep;
  if (void* head = free_[sizeClass]) {
    // A free slot's first bytes hold the link to the next one, so it is unpoisoned before the link
    // is read.
    VREL_UNPOISON(head, slot);
    free_[sizeClass] = *static_cast<void**>(head);
    return head;
  }
  if (static_cast<std::size_t>(end_ - next_) < slot) {
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes));
    next_ = blocks_.back().get();
    end_ = next_ + kBlockBytes;
  }
  void* memory = next_;
  next_ += slot;
  return memory;
}

void ObjectPool::Free(void* memory, std::size_t bytes) noexcept {
  if (!memory) return;
  if (bytes == 0 || bytes > kLargest) {
    ::operator delete(memory);
    return;
  }
  assert(live_ > 0 && "freed more than the pool handed out");
  --live_;
  const std::size_t sizeClass = ClassOf(bytes);
  *static_cast<void**>(memory) = free_[sizeClass];
  free_[sizeClass] = memory;
  VREL_POISON(memory, sizeClass * kStep);
}

void ObjectPool::Delete(Object* object) noexcept {
  if (!object) return;
  // Read before the destructor runs, since the size is stored in the object itself.
  const std::size_t bytes = object->allocatedBytes_;
  // The allocation starts at the most derived object, which need not be where
  // its Object part is.
  void* memory = dynamic_cast<void*>(object);
  object->~Object();
  Free(memory, bytes);
}

}  // namespace engine
