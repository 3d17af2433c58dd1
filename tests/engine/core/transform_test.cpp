/*
 * Builds small object hierarchies inside a test engine and compares what their transforms report
 * with values worked out by hand. The tests go from composing local values under a parent, through
 * reparenting, to change observers and the order of children. A TestEngine comes first in each
 * test, before GameObject::Create is called. World values are read back after parent and child
 * edits alike, so a stale cached value would show up here.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/game_object.h"
#include "support/test_engine.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Compares component by component with a tolerance of 1e-4, since rotations leave rounding errors
// that exact equality would reject. On failure only the actual value, a, is printed, so pass the
// measured vector first.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z;
}

TEST(TransformTest, WorldValuesFollowTheParents) {
  testing_support::TestEngine t;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", &parent->transform());
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: local (1,0,0) doubles to (2,0,0), turns
  // 90 degrees to (0,2,0), and shifts by 10 to (10,2,0).
  ExpectNear(child->transform().position(), {10, 2, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);

  // A world position has to be converted into the parent's space before it is stored: world
  // (0,0,0) becomes local (0,5,0) under this parent.
  child->transform().SetPosition({0, 0, 0});
  ExpectNear(child->transform().position(), {0, 0, 0});
  ExpectNear(child->transform().InverseTransformPoint({0, 0, 0}), {0, 0, 0});
  // Moving the parent moves the child in the world.
  parent->transform().Translate({1, 0, 0});
  // The parent is turned 90 degrees, so a move along its own x axis would have given (0,1,0). The
  // expected (1,0,0) pins Translate to unrotated axes.
  ExpectNear(child->transform().position(), {1, 0, 0});
}

TEST(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  testing_support::TestEngine t;
  GameObject* a = GameObject::Create("a");
  a->transform().SetPosition({5, 5, 0});
  GameObject* b = GameObject::Create("b");
  b->transform().SetPosition({6, 5, 0});
  // By default the world pose is kept and the local one recomputed: (6,5,0) minus the parent's
  // (5,5,0) leaves (1,0,0).
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().localPosition(), {1, 0, 0});
  ExpectNear(b->transform().position(), {6, 5, 0});
  GameObject* c = GameObject::Create("c");
  c->transform().SetLocalPosition({1, 1, 0});
  // With false the local pose is kept instead, so the object jumps in the world to (5,5,0) +
  // (1,1,0) = (6,6,0).
  c->transform().SetParent(&a->transform(), false);
  ExpectNear(c->transform().position(), {6, 6, 0});
  // A loop is refused.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

// Writes its name for every change it hears of.
class NamedObserver final : public engine::TransformObserver {
 public:
  NamedObserver(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}
  void OnTransformChanged() override { heard_.push_back(name_); }

 private:
  std::string name_;
  // Held by reference so that several observers write into one list, which shows their relative
  // order. The list must outlive them.
  std::vector<std::string>& heard_;
};

TEST(TransformTest, ObserversHearEveryChangeOfTheWorldMatrixUntilRemoved) {
  testing_support::TestEngine t;
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", &p->transform());
  GameObject* other = GameObject::Create("other");
  std::vector<std::string> heard;
  NamedObserver parent("p", heard), child("c", heard);
  p->transform().AddObserver(parent);
  c->transform().AddObserver(child);

  // A parent's change is also heard by the child's observer, after the parent's own: this call
  // adds "p", then "c".
  p->transform().SetPosition({1, 0, 0});
  c->transform().SetLocalScale({2, 2, 1});
  // The notice comes even though SetParent keeps the world pose. From here on c follows other, so
  // the later change to p adds only "p".
  c->transform().SetParent(&other->transform());
  other->transform().SetEulerAngles({0, 0, 90});
  c->transform().SetAsFirstSibling();  // the world matrix stays
  c->transform().RemoveObserver(child);
  other->transform().Translate({1, 0, 0});
  p->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  EXPECT_EQ(heard, (std::vector<std::string>{"p", "c", "c", "c", "c", "p"}));
}

TEST(TransformTest, SiblingOrder) {
  testing_support::TestEngine t;
  GameObject* p = GameObject::Create("p");
  GameObject* x = GameObject::Create("x", &p->transform());
  GameObject* y = GameObject::Create("y", &p->transform());
  GameObject* z = GameObject::Create("z", &p->transform());
  // The children start as x, y, z in creation order. Moving z to the front gives z, x, y, which
  // puts x at index 1.
  z->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &z->transform());
  EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place, giving z, y, x.
  x->transform().SetSiblingIndex(99);
  EXPECT_EQ(p->transform().GetChild(2), &x->transform());
  EXPECT_EQ(y->transform().GetSiblingIndex(), 1);
}

}  // namespace
