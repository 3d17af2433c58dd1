#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace app {

/// What a run was asked for on the command line.
struct CommandLine {
  engine::EngineConfig config;
  /// Frames to run before exiting 0; negative: until quit.
  int frames = -1;
  std::string scene = "splash";
  /// Where the last frame goes as PNG; empty: nowhere.
  std::string screenshot;
};

/// The outcome of reading the arguments: run with `options`, or stop at once
/// with `exitCode` after printing `output` (to stdout) and `error` (to stderr).
struct ParsedCommandLine {
  std::optional<CommandLine> options;
  int exitCode = 0;
  std::string output;
  std::string error;
};

/// Reads the arguments after the program name. Pure: prints nothing, touches
/// no file. `sceneNames` are the scenes `--scene` may name, in the order the
/// help lists them. A mistake in the arguments stops with exit code 2.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args,
                                   std::span<const std::string_view> sceneNames);

/// The text of `--help`.
std::string Usage(std::span<const std::string_view> sceneNames);

}  // namespace app
