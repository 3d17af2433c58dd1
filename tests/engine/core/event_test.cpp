/*
 * Exercises the engine's event type: handlers are added by the event or by a sink of it, run by
 * `Raise`, and removed by connection, by object and method, by `Clear` or by the end of a scope.
 * Handlers write to a list of strings, so one comparison shows both which ran and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/event.h"

using testing::ElementsAre;

namespace {

// These concepts ask only whether the call compiles, so the rule that a sink can neither raise nor
// clear is checked at build time.
template <class S>
concept Raisable = requires(S& s) { s.Raise(); };
template <class S>
concept Clearable = requires(S& s) { s.Clear(); };
static_assert(Raisable<engine::Event<>> && Clearable<engine::Event<>>);
static_assert(!Raisable<engine::Sink<>> && !Clearable<engine::Sink<>>, "only the owner raises or clears");

struct Listener {
  std::vector<std::string>* out;
  void OnValue(int v) { out->push_back("member " + std::to_string(v)); }
};

// Adds a lambda and a member function through `adder` (the event itself or
// a sink of it) and removes them, the member by identity, the lambda by its
// connection; the owner raises in between.
template <class Adder>
std::vector<std::string> AddRaiseAndRemove(engine::Event<int>& event, Adder&& adder) {
  std::vector<std::string> out;
  Listener listener{&out};
  engine::Connection lambda = adder.Add([&](int v) { out.push_back("lambda " + std::to_string(v)); });
  engine::Connection member = adder.Add(&listener, &Listener::OnValue);
  event.Raise(1);
  EXPECT_TRUE(adder.Remove(&listener, &Listener::OnValue));
  // The first removal took the handler out, so the same request now finds nothing and says so.
  EXPECT_FALSE(adder.Remove(&listener, &Listener::OnValue));
  // Raise 1 reaches both handlers, 2 only the lambda, and 3 none.
  event.Raise(2);
  lambda.Disconnect();
  event.Raise(3);
  return out;
}

TEST(EventTest, HandlersRunInOrderAndCanBeRemovedByHandleOrIdentity) {
  engine::Event<int> event;
  EXPECT_THAT(AddRaiseAndRemove(event, event), ElementsAre("lambda 1", "member 1", "lambda 2"));
}

TEST(EventTest, ASinkAddsAndRemovesTheHandlersOfItsEvent) {
  engine::Event<int> event;
  EXPECT_THAT(AddRaiseAndRemove(event, engine::Sink(event)), ElementsAre("lambda 1", "member 1", "lambda 2"));
}

TEST(EventTest, RemovingAndAddingDuringRaiseIsSafe) {
  engine::Event<> event;
  std::vector<std::string> out;
  // Both connections are declared ahead of the handlers because the first handler captures them by
  // reference and uses them while the event is raised.
  engine::Connection second;
  engine::Connection self;
  self = event.Add([&] {
    out.push_back("first");
    self.Disconnect();    // itself
    second.Disconnect();  // one not yet called in this raise
    engine::Forever(event.Add([&] { out.push_back("added"); }));
  });
  second = event.Add([&] { out.push_back("second"); });
  // The first raise runs only "first": the second handler is already disconnected, and the one
  // added meanwhile waits for the next raise.
  event.Raise();
  event.Raise();
  EXPECT_THAT(out, ElementsAre("first", "added"));
}

TEST(EventTest, AnEventThatNeverHadAHandlerAnswersEveryCall) {
  engine::Event<int> event;
  std::vector<std::string> out;
  Listener listener{&out};
  event.Raise(1);
  // Raising, clearing and removing on an unused event must leave it fit for use; the handler added
  // below still works.
  event.Clear();
  EXPECT_FALSE(event.Remove(&listener, &Listener::OnValue));
  EXPECT_TRUE(event.IsEmpty());
  EXPECT_EQ(event.HandlerCount(), 0u);
  engine::Connection member = event.Add(&listener, &Listener::OnValue);
  EXPECT_TRUE(member.IsConnected());
  EXPECT_EQ(event.HandlerCount(), 1u);
  event.Raise(2);
  event.Clear();
  event.Raise(3);
  EXPECT_THAT(out, ElementsAre("member 2"));
}

TEST(EventTest, ScopedConnectionRemovesItsHandlerAndOutlivesTheEvent) {
  std::vector<std::string> out;
  // Declared outside the event's scope so that it still exists when the event is gone.
  engine::ScopedConnection outlives;
  {
    engine::Event<> event;
    {
      // The handler goes with this scope, so the raise after it adds no second "scoped".
      engine::ScopedConnection scoped = event.Add([&] { out.push_back("scoped"); });
      event.Raise();
    }
    event.Raise();
    outlives = event.Add([] {});
  }
  outlives.Disconnect();  // the event is gone: nothing happens
  EXPECT_THAT(out, ElementsAre("scoped"));
}

}  // namespace
