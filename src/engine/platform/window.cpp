/*
 * Starts SDL video, opens a window with an OpenGL ES context and makes that context current on the
 * calling thread, which the GL calls here rely on. A frame goes from Clear through the drawing to
 * Present. RefreshSize keeps the size that Clear uses for the viewport.
 */
#include "engine/platform/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height, bool offscreen) {
  // SDL picks its video driver during initialisation, so the hint has to come first.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Window: SDL video did not start: ", SDL_GetError());
    return nullptr;
  }
  // These apply to windows and contexts created afterwards, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | (offscreen ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // From here on the destructor cleans up for the early returns: it releases what exists and
  // balances the SDL start above.
  auto window = std::unique_ptr<Window>(new Window());
  window->offscreen_ = offscreen;
  window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window->window_) {
    Log::Error("Window: no window: ", SDL_GetError());
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    Log::Error("Window: no OpenGL ES 3 context: ", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  window->RefreshSize();
  Log::Info("Window ", window->width_, "x", window->height_, ", ",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return window;
}

// In reverse order of creation: the context needs its window, and both need SDL video.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SetVSync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void Window::Clear() {
  // Drawing into render textures may leave another viewport set.
  glViewport(0, 0, width_, height_);
  glClearColor(0.16f, 0.18f, 0.26f, 1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::Present() {
  // The offscreen driver's swap does not drain Mesa's queue: without a flush
  // every frame's work stays queued, and memory grows frame after frame.
  if (offscreen_) glFlush();
  SDL_GL_SwapWindow(window_);
}

void Window::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // Falls back to the window's size when no drawable size is reported.
  if (width_ <= 0 || height_ <= 0) SDL_GetWindowSize(window_, &width_, &height_);
}

}  // namespace engine
