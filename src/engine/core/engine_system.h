#pragma once

union SDL_Event;

namespace engine {

/// A part of the engine that the loop drives (drawing, physics, audio, the
/// network). Systems run in the order they were added; every hook runs on the
/// main thread. The frame:
///   input and SDL events (OnEvent) -> OnFrameStart -> Start of new behaviours
///   -> fixed steps: FixedUpdate, OnFixedStep, contact callbacks, FixedStep
///   routines -> OnPreUpdate -> Update -> routines -> LateUpdate -> OnRender
///   -> EndOfFrame routines -> destruction -> scene switch -> OnFrameEnd.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  /// Every SDL event, after the input system has read it.
  virtual void OnEvent(const SDL_Event& event) {}
  /// After input, before any behaviour runs: drain queues, poll sockets.
  virtual void OnFrameStart() {}
  /// Once per fixed step, after the behaviours' FixedUpdate.
  virtual void OnFixedStep() {}
  /// Before the behaviours' Update (the UI event system).
  virtual void OnPreUpdate() {}
  /// Draws the frame. The engine presents it afterwards.
  virtual void OnRender() {}
  /// After destruction and any scene switch.
  virtual void OnFrameEnd() {}
  /// On request to drop cached assets that nothing uses.
  virtual void OnUnloadUnusedAssets() {}
  /// Before the engine closes, while every object still exists.
  virtual void OnShutdown() {}
};

}  // namespace engine
