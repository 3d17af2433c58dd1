/*
 * Puts related component types on one object and checks which of them each typed lookup finds, on
 * the object, in its children and in its parents. The types differ in whether they declare their
 * own class link or inherit one, so a lookup must give the right answer even where two types share
 * a link.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "support/test_engine.h"

using engine::GameObject;
using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

// A small family of components: some declare their class link, some
// inherit the link of a base, one adds an interface.
struct Part : engine::Component {
  // `Part` derives from `Component` directly, so a lookup for `Behaviour` must leave it out.
  std::string id;
};
struct Tool : engine::Behaviour {
  using ComponentClassOwner = Tool;
  // The link points to that of the base, which forms the chain up to `Behaviour`. The alias above
  // names the declaring type; in `Hammer` and `Saw` it is still `Tool`, which shows that their
  // link is inherited.
  static constexpr engine::ComponentClass kComponentClass{&engine::Behaviour::kComponentClass};
  std::string id;
};
struct Hammer : Tool {};  // shares Tool's link
struct Saw : Tool {};     // shares it too: a Saw is no Hammer
struct Drill : Tool {
  using ComponentClassOwner = Drill;
  static constexpr engine::ComponentClass kComponentClass{&Tool::kComponentClass};
};
struct PowerDrill : Drill {};
// Not a component and without a link. Its virtual destructor makes it polymorphic, so a dynamic
// cast can reach it from a component.
struct Charging {
  virtual ~Charging() = default;
};
struct Charger : engine::Behaviour, Charging {
  std::string id;
};

template <class T>
std::vector<std::string> Ids(const std::vector<T*>& found) {
  std::vector<std::string> ids;
  for (T* t : found) ids.push_back(t->id);
  return ids;
}

TEST(ComponentLookupTest, LookupsByTypeFollowTheClassLinksAndCrossCastTheRest) {
  TestEngine t;
  GameObject* box = GameObject::Create("box");
  box->AddComponent<Part>()->id = "part";
  box->AddComponent<Saw>()->id = "saw";
  box->AddComponent<Hammer>()->id = "hammer";
  box->AddComponent<PowerDrill>()->id = "power drill";
  box->AddComponent<Drill>()->id = "drill";
  box->AddComponent<Charger>()->id = "charger";

  // Results come in the order of adding, with derived types included.
  EXPECT_THAT(Ids(box->GetComponents<Tool>()), ElementsAre("saw", "hammer", "power drill", "drill"));
  EXPECT_THAT(Ids(box->GetComponents<Drill>()), ElementsAre("power drill", "drill"));
  EXPECT_THAT(Ids(box->GetComponents<Hammer>()), ElementsAre("hammer"));
  EXPECT_THAT(Ids(box->GetComponents<Saw>()), ElementsAre("saw"));
  EXPECT_THAT(Ids(box->GetComponents<PowerDrill>()), ElementsAre("power drill"));
  EXPECT_THAT(Ids(box->GetComponents<Charger>()), ElementsAre("charger"));
  // The cast yields the address of the `Charging` part inside the charger, and the lookup must
  // return that same address.
  EXPECT_EQ(box->GetComponent<Charging>(), static_cast<Charging*>(box->GetComponent<Charger>()));
  // Everything but `Part` is a `Behaviour`: five of six.
  EXPECT_EQ(box->GetComponents<engine::Behaviour>().size(), 5u);
  EXPECT_EQ(box->GetComponents<engine::Component>().size(), 6u);
  EXPECT_EQ(box->GetComponent<Part>()->id, "part");

  GameObject* child = GameObject::Create("child", &box->transform());
  child->AddComponent<Hammer>()->id = "small hammer";
  EXPECT_THAT(Ids(box->GetComponentsInChildren<Hammer>()), ElementsAre("hammer", "small hammer"));
  // The child has no drill, so the search goes up to the box, where the power drill was added
  // before the plain one.
  EXPECT_EQ(child->GetComponentInParent<Drill>()->id, "power drill");
  EXPECT_EQ(child->GetComponent<Saw>(), nullptr);
}

}  // namespace
