#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/event.h"

using testing::ElementsAre;

namespace {

struct Listener {
  std::vector<std::string>* out;
  void OnValue(int v) { out->push_back("member " + std::to_string(v)); }
};

TEST(EventTest, HandlersRunInOrderAndCanBeRemovedByHandleOrIdentity) {
  engine::Event<int> event;
  std::vector<std::string> out;
  Listener listener{&out};
  auto c = event.Add([&](int v) { out.push_back("lambda " + std::to_string(v)); });
  event.Add(&listener, &Listener::OnValue);
  event.Raise(1);
  EXPECT_TRUE(event.Remove(&listener, &Listener::OnValue));
  EXPECT_FALSE(event.Remove(&listener, &Listener::OnValue));
  event.Raise(2);
  c.Disconnect();
  event.Raise(3);
  EXPECT_THAT(out, ElementsAre("lambda 1", "member 1", "lambda 2"));
}

TEST(EventTest, RemovingAndAddingDuringRaiseIsSafe) {
  engine::Event<> event;
  std::vector<std::string> out;
  engine::Connection second;
  engine::Connection self;
  self = event.Add([&] {
    out.push_back("first");
    self.Disconnect();    // itself
    second.Disconnect();  // one not yet called in this raise
    event.Add([&] { out.push_back("added"); });
  });
  second = event.Add([&] { out.push_back("second"); });
  event.Raise();
  event.Raise();
  EXPECT_THAT(out, ElementsAre("first", "added"));
}

TEST(EventTest, ScopedConnectionRemovesItsHandlerAndOutlivesTheEvent) {
  std::vector<std::string> out;
  engine::ScopedConnection outlives;
  {
    engine::Event<> event;
    {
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
