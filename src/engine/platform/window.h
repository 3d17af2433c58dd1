#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

/// The SDL window with its OpenGL ES 3.0 context (8 stencil bits). With
/// SDL's offscreen driver the same code runs headless through EGL and Mesa.
class Window {
 public:
  /// Null, with a log line, when SDL or GL cannot start.
  static std::unique_ptr<Window> Create(const std::string& title, int width, int height, bool offscreen);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Window* handle() const { return window_; }
  bool offscreen() const { return offscreen_; }
  /// Turns vertical sync on or off.
  void SetVSync(bool on);
  /// Clears to the background colour (used until something draws).
  void Clear();
  /// Shows the frame; offscreen, flushes the GL queue first.
  void Present();
  /// Re-reads the drawable size after a resize event.
  void RefreshSize();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool offscreen_ = false;
};

}  // namespace engine
