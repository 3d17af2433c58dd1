/*
 * Exercises app::ParseCommandLine against a fixed list of scenes. A parse ends in one of two ways,
 * and the tests are split along that line: it either yields options to run with, or yields none
 * and gives an exit code with a text to print. Two tables drive the stopping arguments and the
 * choice of clock, while two plain tests cover the defaults and a command line that sets many
 * values at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

using engine::EngineConfig;

namespace {

// The order shows in the expected texts, which list the scenes as "splash, mainMenu, Game";
// reordering or adding one here breaks those cases.
constexpr std::string_view kScenes[] = {"splash", "mainMenu", "Game"};

// The vector dies when this returns, but its views point at string literals, so argument text the
// result may still refer to stays valid.
app::ParsedCommandLine Parse(std::vector<std::string_view> args) { return app::ParseCommandLine(args, kScenes); }

// Arguments that stop the program before it starts, with what it says.
struct StopCase {
  const char* name;
  // Given without the program name: an empty list is a run with no arguments.
  std::vector<std::string_view> args;
  int exitCode;
  const char* says;  // in the error text (or, exiting 0, in the output)
};

class CommandLineStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(CommandLineStopTest, StopsWithItsExitCodeAndSaysWhy) {
  const StopCase& c = GetParam();
  const app::ParsedCommandLine parsed = Parse(c.args);
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_EQ(parsed.exitCode, c.exitCode);
  // Exit code 0 means the text was asked for and belongs in `output`; other codes put it in
  // `error`. The last check holds the two apart: `error` is empty exactly when the exit code is 0.
  const std::string& text = c.exitCode == 0 ? parsed.output : parsed.error;
  EXPECT_NE(text.find(c.says), std::string::npos) << text;
  EXPECT_EQ(c.exitCode == 0, parsed.error.empty()) << parsed.error;
}

// Some cases sit right at a limit. The refused seed is 2^64, one more than an unsigned 64-bit
// integer holds, and "1234567890" is refused for --frames although it would fit a 32-bit int.
// EmptyScreenshot passes --frames so that the empty name is the one thing left to complain about.
// Case names become part of the test names, so they have to be made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineStopTest,
    testing::Values(
        StopCase{"HelpListsTheScenes", {"--help"}, 0, "(default splash): splash, mainMenu, Game"},
        StopCase{"HelpNamesTheClockOptions", {"-h"}, 0, "--realtime"},
        StopCase{"UnknownSceneListsTheScenes", {"--scene", "nope"}, 2,
                 "there is no scene 'nope'; the scenes are: splash, mainMenu, Game"},
        StopCase{"EmptySceneListsTheScenes", {"--scene", ""}, 2, "--scene needs a scene name; the scenes are: splash"},
        StopCase{"SceneNamesAreExact", {"--scene", "mainmenu"}, 2, "there is no scene 'mainmenu'"},
        StopCase{"EmptyScreenshot", {"--frames", "5", "--screenshot", ""}, 2, "--screenshot needs a file name"},
        StopCase{"ScreenshotWithoutFrames", {"--screenshot", "a.png"}, 2, "--screenshot needs --frames N"},
        StopCase{"EmptyDataDir", {"--data-dir", ""}, 2, "--data-dir needs a folder name"},
        StopCase{"MissingValue", {"--headless", "--frames"}, 2, "--frames needs a value"},
        StopCase{"FramesNotANumber", {"--frames", "12a"}, 2, "--frames wants a whole number"},
        StopCase{"FramesTooLarge", {"--frames", "1234567890"}, 2, "--frames wants a whole number"},
        StopCase{"SeedNotANumber", {"--seed", "-1"}, 2, "--seed wants a whole number"},
        StopCase{"SeedTooLarge", {"--seed", "18446744073709551616"}, 2, "--seed wants a whole number"},
        StopCase{"WindowTooSmall", {"--window", "32x600"}, 2, "at least 64x64"},
        StopCase{"UnknownOption", {"--fast"}, 2, "unknown option '--fast'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTest, AWindowedRunFollowsTheWallClockFromTheSplash) {
  const app::ParsedCommandLine parsed = Parse({});
  ASSERT_TRUE(parsed.options.has_value());
  const app::CommandLine& options = *parsed.options;
  EXPECT_EQ(options.config.video, EngineConfig::Video::Window);
  EXPECT_EQ(options.config.timing, EngineConfig::Timing::Clock);
  EXPECT_FALSE(options.config.seed.has_value());
  EXPECT_EQ(options.scene, "splash");
  // -1 stands for no --frames argument.
  EXPECT_EQ(options.frames, -1);
  EXPECT_TRUE(parsed.output.empty() && parsed.error.empty());
}

// Headless runs step the clock by frames unless told to keep the wall clock.
struct ClockCase {
  const char* name;
  std::vector<std::string_view> args;
  EngineConfig::Video video;
  EngineConfig::Timing timing;
};

class CommandLineClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(CommandLineClockTest, PicksTheVideoAndTheClock) {
  const app::ParsedCommandLine parsed = Parse(GetParam().args);
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_EQ(parsed.options->config.video, GetParam().video);
  EXPECT_EQ(parsed.options->config.timing, GetParam().timing);
}

// Both orders of --headless and --realtime must give the wall clock, so the parser cannot let a
// later --headless undo an earlier --realtime.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineClockTest,
    testing::Values(
        ClockCase{"Headless", {"--headless"}, EngineConfig::Video::Offscreen, EngineConfig::Timing::FrameStep},
        ClockCase{"HeadlessRealtime", {"--headless", "--realtime"}, EngineConfig::Video::Offscreen,
                  EngineConfig::Timing::Clock},
        ClockCase{"RealtimeFirst", {"--realtime", "--headless"}, EngineConfig::Video::Offscreen,
                  EngineConfig::Timing::Clock},
        ClockCase{"WindowRealtime", {"--realtime"}, EngineConfig::Video::Window, EngineConfig::Timing::Clock}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTest, EveryValueReachesItsSetting) {
  // The seed is the largest unsigned 64-bit value, one below the refused SeedTooLarge case.
  // --frames has to be there because --screenshot is refused without it.
  const app::ParsedCommandLine parsed =
      Parse({"--headless", "--window", "640x360", "--data-dir", "/tmp/d", "--frames", "120", "--seed",
             "18446744073709551615", "--scene", "Game", "--screenshot", "out.png"});
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  const app::CommandLine& options = *parsed.options;
  EXPECT_EQ(options.config.width, 640);
  EXPECT_EQ(options.config.height, 360);
  EXPECT_EQ(options.config.dataDir, "/tmp/d");
  EXPECT_EQ(options.frames, 120);
  EXPECT_EQ(options.config.seed, 18446744073709551615ull);
  EXPECT_EQ(options.scene, "Game");
  EXPECT_EQ(options.screenshot, "out.png");
}

}  // namespace
