#pragma once

#include <filesystem>

namespace engine {

/// The app as the platform sees it. Static accessors act on the running engine.
class Application {
 public:
  /// The player's data folder (created at start-up).
  static const std::filesystem::path& persistentDataPath();
  /// Asks the loop to stop after the current frame.
  static void Quit();
  /// Frames per second the loop paces to on the system clock, and the length
  /// of a frame on the frame-step clock; -1: Engine::kDefaultFrameRate.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// 1: wait for vertical sync; 0: do not.
  static void SetVSyncCount(int count);
  static bool isFocused();
  /// True without a desktop window (offscreen or no video).
  static bool isHeadless();
};

/// The size of the drawing surface in pixels.
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
