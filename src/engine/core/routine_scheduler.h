#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Behaviour;

/// Runs the routines of every behaviour. Owned by the engine; behaviours
/// reach it through StartRoutine / StopRoutine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Behaviour& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;

  /// After Update: resumes NextFrame, Seconds, RealSeconds and Until waits
  /// that began in an earlier frame and are due.
  void ResumeFrame(std::uint64_t frame, double gameTime, double realTime);
  /// After a physics step and its contact callbacks.
  void ResumeFixed();
  /// After drawing.
  void ResumeEndOfFrame();

  /// The serial of the phase now running; waits remember it.
  std::uint64_t serial() const { return serial_; }

 private:
  struct Task;
  void Step(Task& task);
  void Sweep();
  template <class Due>
  void ResumeWhere(Due due);

  std::vector<std::unique_ptr<Task>> tasks_;
  std::uint64_t nextId_ = 1;
  std::uint64_t serial_ = 1;
  int depth_ = 0;  // phases or steps under way; sweeping waits until none
};

}  // namespace engine
