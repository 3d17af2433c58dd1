// vrel: parses the command line, starts the engine, registers the game's
// scenes and templates, and runs the loop.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/graphics.h"
#include "game/game_content.h"

namespace {

struct Options {
  engine::EngineConfig config;
  int frames = -1;
  std::string scene = "splash";
  std::string screenshot;
};

void PrintUsage() {
  std::puts(
      "usage: vrel [options]\n"
      "  --headless        run without a window (offscreen drawing, no sound device)\n"
      "  --window WxH      window size in pixels (default 1280x720)\n"
      "  --data-dir DIR    the player's data folder\n"
      "  --frames N        stop after N frames and exit 0\n"
      "  --scene NAME      start in that scene (default splash)\n"
      "  --screenshot FILE write the last frame (the one after --frames N) to FILE as PNG\n"
      "  --help            this text");
}

std::optional<int> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  options.config.video = engine::EngineConfig::Video::Window;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vrel: %s needs a value\n", argv[i]);
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      std::exit(0);
    } else if (arg == "--headless") {
      options.config.video = engine::EngineConfig::Video::Offscreen;
      options.config.timing = engine::EngineConfig::Timing::FrameStep;
    } else if (arg == "--window") {
      auto v = value();
      if (!v) return std::nullopt;
      auto x = v->find('x');
      auto w = x == std::string_view::npos ? std::nullopt : ParseCount(v->substr(0, x));
      auto h = x == std::string_view::npos ? std::nullopt : ParseCount(v->substr(x + 1));
      if (!w || !h || *w < 64 || *h < 64) {
        std::fprintf(stderr, "vrel: --window wants WIDTHxHEIGHT, at least 64x64, not '%.*s'\n",
                     static_cast<int>(v->size()), v->data());
        return std::nullopt;
      }
      options.config.width = *w;
      options.config.height = *h;
    } else if (arg == "--data-dir") {
      auto v = value();
      if (!v) return std::nullopt;
      options.config.dataDir = std::string(*v);
    } else if (arg == "--frames") {
      auto v = value();
      auto n = v ? ParseCount(*v) : std::nullopt;
      if (!n) {
        std::fprintf(stderr, "vrel: --frames wants a whole number\n");
        return std::nullopt;
      }
      options.frames = *n;
    } else if (arg == "--screenshot") {
      auto v = value();
      if (!v || v->empty()) return std::nullopt;
      options.screenshot = std::string(*v);
    } else if (arg == "--scene") {
      auto v = value();
      if (!v) return std::nullopt;
      options.scene = std::string(*v);
    } else {
      std::fprintf(stderr, "vrel: unknown option '%s'\n", argv[i]);
      PrintUsage();
      return std::nullopt;
    }
  }
  if (!options.screenshot.empty() && options.frames <= 0) {
    std::fprintf(stderr, "vrel: --screenshot needs --frames N (at least 1)\n");
    return std::nullopt;
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = Parse(argc, argv);
  if (!options) return 2;
  engine::Engine engine(options->config);
  if (options->config.video != engine::EngineConfig::Video::None && !engine.window()) return 1;
  game::ConnectNetwork();
  game::RegisterGameContent();
  engine::SceneManager::LoadScene(options->scene);
  if (!options->screenshot.empty()) engine::Graphics::RequestScreenshot(options->screenshot, options->frames);
  int status = engine.Run(options->frames);
  if (!options->screenshot.empty() && !engine::Graphics::screenshotWritten()) {
    std::fprintf(stderr, "vrel: the screenshot '%s' was not written\n", options->screenshot.c_str());
    return 1;
  }
  return status;
}
