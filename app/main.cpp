// vrel: parses the command line, starts the engine, registers the game's
// scenes and templates, and runs the loop.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "engine/app/engine_app.h"
#include "engine/core/scene_manager.h"
#include "engine/render/graphics.h"
#include "engine/storage/data_folder.h"
#include "game/game_content.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  app::ParsedCommandLine parsed = app::ParseCommandLine(args, game::SceneNames());
  std::fputs(parsed.output.c_str(), stdout);
  std::fputs(parsed.error.c_str(), stderr);
  if (!parsed.options) return parsed.exitCode;
  app::CommandLine& options = *parsed.options;

  // A folder the game cannot write would lose the player's progress at the
  // first save, so the run stops before it starts.
  auto& dataDir = options.config.dataDir;
  if (dataDir.empty()) dataDir = engine::DataFolder::Default();
  if (std::string why = engine::DataFolder::Prepare(dataDir); !why.empty()) {
    std::fprintf(stderr, "vrel: the data folder cannot be used: %s\n", why.c_str());
    return 1;
  }

  // SDL turns SIGINT and SIGTERM into a quit event, which ends the loop after
  // the frame under way and saves as a normal quit does.
  engine::EngineApp engine(options.config);
  if (options.config.video != engine::EngineConfig::Video::None && !engine.window()) return 1;
  game::ConnectNetwork();
  game::RegisterGameContent();
  engine::SceneManager::LoadScene(options.scene);
  if (!options.screenshot.empty()) engine::Graphics::RequestScreenshot(options.screenshot, options.frames);
  int status = engine.Run(options.frames);
  if (!options.screenshot.empty() && !engine::Graphics::screenshotWritten()) {
    std::fprintf(stderr, "vrel: the screenshot '%s' was not written\n", options.screenshot.c_str());
    return 1;
  }
  return status;
}
