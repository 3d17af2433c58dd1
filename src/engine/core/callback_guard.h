#pragma once

#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

/// Runs behaviour callbacks for the engine's systems. Exceptions never cross
/// the frame loop: a throwing callback is logged with the callback's and the
/// object's name, and the frame goes on. While one runs, `IsDispatching`
/// answers true (a scene load asked for then waits for the end of a frame).
class CallbackGuard {
 public:
  template <class F>
  static void Run(const char* callback, Behaviour& behaviour, F&& f) {
    ++depth_;
    try {
      f();
    } catch (const std::exception& e) {
      Log::Error(callback, " of '", behaviour.gameObject().name(), "' threw: ", e.what());
    } catch (...) {
      Log::Error(callback, " of '", behaviour.gameObject().name(), "' threw an unknown exception");
    }
    --depth_;
  }
  static bool IsDispatching() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;  // main thread only
};

}  // namespace engine
