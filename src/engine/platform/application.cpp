/*
 * Forwards static calls to the running Engine and keeps no state of its own.
 */
#include "engine/platform/application.h"

#include "engine/core/engine.h"
#include "engine/platform/window.h"

namespace engine {

const std::filesystem::path& Application::persistentDataPath() { return Engine::Instance().config().dataDir; }
void Application::Quit() { Engine::Instance().RequestQuit(); }
int Application::targetFrameRate() { return Engine::Instance().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Instance().SetTargetFrameRate(fps); }
void Application::SetVSyncCount(int count) {
  // Without a window the request is dropped, not remembered. Counts above 1 act like 1.
  if (Window* w = Engine::Instance().window()) w->SetVSync(count > 0);
}
bool Application::isFocused() { return Engine::Instance().isFocused(); }
// Decided by the configured video mode, not by whether a window exists at the moment.
bool Application::isHeadless() { return Engine::Instance().config().video != EngineConfig::Video::Window; }

int Screen::width() {
  Engine& e = Engine::Instance();
  // Without a window, the configured size stands in.
  return e.window() ? e.window()->width() : e.config().width;
}
int Screen::height() {
  Engine& e = Engine::Instance();
  return e.window() ? e.window()->height() : e.config().height;
}

}  // namespace engine
