/*
 * Turns the argument list into run options or a reason to stop. One pass goes left to right and
 * fills a local CommandLine; the first bad argument, or a help request, returns at once with no
 * options, so later arguments are not looked at. The number helpers answer nullopt for bad text
 * and leave the wording of the message to the option's branch. Rules that tie two options together
 * wait until the pass is over, so options may come in any order; a repeated option keeps its last
 * value.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace app {
namespace {

constexpr int kUsageError = 2;

// Takes digits only: a sign, a space or empty text gives nullopt, while leading zeros pass. `max`
// must be at least 9, or max - digit could wrap.
std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t max) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so value can neither pass max nor wrap. With max 999999999 and
    // value 99999999, a 9 passes, as (999999999 - 9) / 10 is 99999999; one more digit is then
    // refused.
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The nine-digit cap keeps the cast within a 32-bit int.
std::optional<int> ParseCount(std::string_view text) {
  auto value = ParseNumber(text, 999'999'999);
  return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

std::string SceneList(std::span<const std::string_view> sceneNames) {
  std::string list;
  for (std::string_view name : sceneNames) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

// Leaves `options` empty, which is how main knows not to start the engine.
ParsedCommandLine Stop(std::string error) {
  ParsedCommandLine result;
  result.exitCode = kUsageError;
  result.error = "vrel: " + std::move(error) + "\n";
  return result;
}

}  // namespace

// The default scene is plain text here and also the initial value of CommandLine::scene; change
// both together.
std::string Usage(std::span<const std::string_view> sceneNames) {
  return "usage: vrel [options]\n"
         "  --headless        run without a window (offscreen drawing, no sound device); every frame\n"
         "                    is 1/60 s of the game (one frame at the target rate) and frames run at once\n"
         "  --realtime        with --headless: follow the wall clock instead\n"
         "  --seed N          seed of the game's random numbers (default: from the clock)\n"
         "  --window WxH      window size in pixels (default 1280x720)\n"
         "  --data-dir DIR    the player's data folder\n"
         "  --frames N        stop after N frames and exit 0\n"
         "  --scene NAME      start in that scene (default splash): " +
         SceneList(sceneNames) +
         "\n"
         "  --screenshot FILE write the last frame (the one after --frames N) to FILE as PNG\n"
         "  --help            this text\n";
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args,
                                   std::span<const std::string_view> sceneNames) {
  CommandLine options;
  options.config.video = engine::EngineConfig::Video::Window;
  bool realtime = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool hasValue = i + 1 < args.size();
    const std::string_view value = hasValue ? args[i + 1] : std::string_view();
    const bool takesValue = arg == "--window" || arg == "--data-dir" || arg == "--frames" || arg == "--seed" ||
                            arg == "--screenshot" || arg == "--scene";
    // Only a missing value stops here; an empty one goes on to its option's branch. The next
    // argument counts as the value even if it starts with dashes.
    if (takesValue && !hasValue) return Stop(std::string(arg) + " needs a value");
    if (takesValue) ++i;

    if (arg == "--help" || arg == "-h") {
      ParsedCommandLine help;
      help.output = Usage(sceneNames);
      return help;
    } else if (arg == "--headless") {
      options.config.video = engine::EngineConfig::Video::Offscreen;
    } else if (arg == "--realtime") {
      realtime = true;
    } else if (arg == "--window") {
      // 800x600 splits at the first x into 800 and 600. The npos tests matter: npos + 1 is 0, so a
      // plain 800 would otherwise be read as both width and height.
      const auto x = value.find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : ParseCount(value.substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : ParseCount(value.substr(x + 1));
      if (!w || !h || *w < 64 || *h < 64) {
        return Stop("--window wants WIDTHxHEIGHT, at least 64x64, not '" + std::string(value) + "'");
      }
      options.config.width = *w;
      options.config.height = *h;
    } else if (arg == "--data-dir") {
      if (value.empty()) return Stop("--data-dir needs a folder name");
      options.config.dataDir = std::string(value);
    } else if (arg == "--frames") {
      const auto n = ParseCount(value);
      if (!n) return Stop("--frames wants a whole number, not '" + std::string(value) + "'");
      options.frames = *n;
    } else if (arg == "--seed") {
      const auto seed = ParseNumber(value, std::numeric_limits<std::uint64_t>::max());
      if (!seed) return Stop("--seed wants a whole number from 0 to 18446744073709551615, not '" +
                             std::string(value) + "'");
      options.config.seed = *seed;
    } else if (arg == "--screenshot") {
      if (value.empty()) return Stop("--screenshot needs a file name");
      options.screenshot = std::string(value);
    } else if (arg == "--scene") {
      if (std::find(sceneNames.begin(), sceneNames.end(), value) == sceneNames.end()) {
        return Stop((value.empty() ? std::string("--scene needs a scene name")
                                   : "there is no scene '" + std::string(value) + "'") +
                    "; the scenes are: " + SceneList(sceneNames));
      }
      options.scene = std::string(value);
    } else {
      // The usage text joins `error`, so it goes to stderr with exit code 2, while --help sends it
      // to stdout with 0.
      ParsedCommandLine unknown = Stop("unknown option '" + std::string(arg) + "'");
      unknown.error += Usage(sceneNames);
      return unknown;
    }
  }
  // `frames` starts at -1, so this catches a missing --frames as well as --frames 0.
  if (!options.screenshot.empty() && options.frames <= 0) return Stop("--screenshot needs --frames N (at least 1)");
  // With a window, --realtime changes nothing.
  if (options.config.video == engine::EngineConfig::Video::Offscreen && !realtime) {
    options.config.timing = engine::EngineConfig::Timing::FrameStep;
  }
  ParsedCommandLine run;
  run.options = std::move(options);
  return run;
}

}  // namespace app
