/*
 * Tests the two ways Messenger carries value tables between scenes, and how a ValueTable turns its
 * values into text. Default messages wait under a key until someone receives them, however many
 * scenes load in between. Messages to the next scene can be taken only in the scene that follows
 * and are dropped after it. The fixture loads empty scenes, so a load does nothing but move the
 * messages on.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "game/foundation/messenger.h"
#include "support/test_engine.h"

using game::Messenger;
using game::ValueTable;
using testing_support::TestEngine;

namespace {

struct MessengerTest : testing::Test {
  TestEngine t;
  void SetUp() override {
    Messenger::RegisterTemplate();
    for (const char* name : {"A", "B", "C"}) t.RegisterScene(name, [] {});
    // A scene is loaded first so that messages have a scene they were sent from.
    t.LoadScene("A");
  }
};

TEST_F(MessengerTest, DefaultMessagesWaitAcrossLoadsUntilReceivedOnceInOrder) {
  Messenger::Instance()->SendDefaultMessage("Level", {{"ActualLevel", std::string("1-1")}});
  // The same key again adds a second message and does not replace the first.
  Messenger::Instance()->SendDefaultMessage("Level", {{"ActualLevel", std::string("1-2")}});
  Messenger::Instance()->SendDefaultMessage(7, {{"n", 7}});
  t.LoadScene("B");
  t.LoadScene("C");
  auto levels = Messenger::Instance()->ReceiveMessage("Level");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].GetString("ActualLevel"), "1-1");
  EXPECT_EQ(levels[1].GetString("ActualLevel"), "1-2");
  EXPECT_TRUE(Messenger::Instance()->ReceiveMessage("Level").empty());
  // The number 7 used for sending and the text "7" name the same key.
  auto seven = Messenger::Instance()->ReceiveMessage("7");
  ASSERT_EQ(seven.size(), 1u);
  EXPECT_EQ(seven[0].Get<int>("n"), 7);
}

TEST_F(MessengerTest, NextSceneMessageLivesExactlyIntoTheFollowingScene) {
  Messenger* m = Messenger::Instance();
  m->SendMessageToNextScene({{"LevelToLoad", std::string("Game")}});
  EXPECT_TRUE(m->ReceiveMessageFromPreviousScene().empty());  // still in the scene it was sent in
  t.LoadScene("B");
  ASSERT_EQ(Messenger::Instance(), m);  // it survived the load
  // Sent while the message from A is waiting, this one must not show up in the list taken in B: it
  // is due in C.
  m->SendMessageToNextScene({{"posted in B", true}});
  auto taken = m->ReceiveMessageFromPreviousScene();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].GetString("LevelToLoad"), "Game");

  // Not taken in the scene after its own: dropped when the next one loads.
  t.LoadScene("C");
  t.LoadScene("A");
  EXPECT_TRUE(m->ReceiveMessageFromPreviousScene().empty());
  // The expired message is gone from the messenger's storage, not merely hidden from the receiver.
  EXPECT_TRUE(m->messages().empty());
}

TEST_F(MessengerTest, MessageReposedByTheLoadingSceneReachesTheSceneAfterIt) {
  Messenger::Instance()->SendMessageToNextScene({{"LevelToLoad", std::string("C")}, {"extra", 1}});
  t.LoadScene("B");  // the loading scene
  for (auto& table : Messenger::Instance()->ReceiveMessageFromPreviousScene()) {
    table.Remove("LevelToLoad");
    // The repost counts as sent from B and so reaches C. The original would have ended with B.
    Messenger::Instance()->SendMessageToNextScene(std::move(table));
  }
  t.LoadScene("C");
  auto taken = Messenger::Instance()->ReceiveMessageFromPreviousScene();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].Get<int>("extra"), 1);
}

TEST(ValueTableTest, TextFormOfEveryKind) {
  ValueTable t{{"s", std::string("x")}, {"i", 12}, {"b", true}, {"f", 1.5f}, {"c", "lit"}, {"t", ValueTable{}}};
  EXPECT_EQ(t.GetText("s"), "x");
  EXPECT_EQ(t.GetText("i"), "12");
  EXPECT_EQ(t.GetText("b"), "True");
  EXPECT_EQ(t.GetText("f"), "1.5");
  EXPECT_EQ(t.GetText("c"), "lit");
  // A nested table has no text form and gives the same empty result as a missing key. Get does not
  // convert either: asking for the string "s" as an int gives nothing.
  EXPECT_FALSE(t.GetText("t"));
  EXPECT_FALSE(t.GetText("missing"));
  EXPECT_FALSE(t.Get<int>("s"));
  EXPECT_TRUE(t.Get<ValueTable>("t"));
}

}  // namespace
