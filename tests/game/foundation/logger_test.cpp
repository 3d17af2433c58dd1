#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/foundation/logger.h"
#include "support/test_engine.h"

using game::Logger;
using testing::ElementsAreArray;

namespace {

// Each switch keeps its own level out of the engine's log and nothing else;
// EnableLog lets all three through again.
TEST(LoggerTest, EachSwitchHoldsBackItsLevelUntilEnableLog) {
  struct Case {
    bool* off;
    std::vector<std::string> expected;
  } cases[] = {
      {&Logger::enabledLog, {"warning 1", "error 1"}},
      {&Logger::enabledWarning, {"info 2", "error 2"}},
      {&Logger::enabledError, {"info 3", "warning 3"}},
      {nullptr, {"info 4", "warning 4", "error 4"}},
  };
  int round = 0;
  for (const Case& c : cases) {
    testing_support::TestEngine t;
    ++round;
    if (c.off) *c.off = false;
    else Logger::EnableLog();
    Logger::Log("info ", round);
    Logger::LogWarning("warning ", round);
    Logger::LogError("error ", round);
    EXPECT_THAT(t.logLines(), ElementsAreArray(c.expected)) << round;
    Logger::EnableLog();
  }
}

}  // namespace
