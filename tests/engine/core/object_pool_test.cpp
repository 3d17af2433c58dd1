/*
 * Checks that the pool reuses slots by size class, leaves big blocks to the general allocator and
 * gets back what components took, whatever their layout. The first tests use a bare pool; the last
 * goes through a running engine and compares live counts.
 */
#include "engine/core/object_pool.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "support/test_engine.h"

namespace {

using engine::ObjectPool;

TEST(ObjectPoolTest, AFreedSlotIsReusedBySizeClass) {
  ObjectPool pool;
  void* a = pool.Allocate(100);
  void* b = pool.Allocate(100);
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.liveCount(), 2u);
  pool.Free(a, 100);
  // 97 and 100 both round up to 112, so the freed slot fits. For the same reason it may be freed
  // below with 97.
  EXPECT_EQ(pool.Allocate(97), a);  // same 16-byte class
  void* other = pool.Allocate(200);
  EXPECT_NE(other, a);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(other) % ObjectPool::kStep, 0u);
  pool.Free(a, 97);
  pool.Free(b, 100);
  pool.Free(other, 200);
  EXPECT_EQ(pool.liveCount(), 0u);
}

TEST(ObjectPoolTest, BigAllocationsGoToTheGeneralAllocator) {
  ObjectPool pool;
  void* big = pool.Allocate(ObjectPool::kLargest + 1);
  EXPECT_EQ(pool.liveCount(), 0u);
  pool.Free(big, ObjectPool::kLargest + 1);  // the sanitizers check it went back where it came from
}

// Its Object part does not start the allocation.
struct Extra {
  virtual ~Extra() = default;
  double data[3] = {1, 2, 3};
};
class SecondBase : public Extra, public engine::Behaviour {};

class Throwing : public engine::Behaviour {
 public:
  Throwing() { throw std::runtime_error("no"); }
};

TEST(ObjectPoolTest, ComponentsOfEveryShapeGoBackWhenFreed) {
  testing_support::TestEngine t;
  ObjectPool& pool = t.engine().objects().pool();
  // The engine may hold slots already, so later counts are compared with this one, not with zero.
  const std::size_t before = pool.liveCount();
  engine::GameObject* object = engine::GameObject::Create("pooled");
  object->AddComponent<SecondBase>();
  // The slot is taken before the constructor runs, so a throw must hand it back or the final count
  // stays too high.
  EXPECT_THROW(object->AddComponent<Throwing>(), std::runtime_error);
  EXPECT_GT(pool.liveCount(), before);  // the object, its component and their lists
  engine::Destroy(object);
  t.Step();
  EXPECT_EQ(pool.liveCount(), before);
}

}  // namespace
