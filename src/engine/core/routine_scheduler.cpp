/*
 * Drives coroutine routines for behaviours. Each Task holds a stack of coroutine frames, and Step
 * resumes the last one until it waits or the stack is empty. Start runs a new routine up to its
 * first wait; after that the Resume functions hand ResumeWhere a test that says which waits are
 * due. Stopping only marks a task: Sweep frees marked tasks once depth_ is back at zero, so a
 * routine may stop itself or start others while it runs.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

struct RoutineScheduler::Task {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;  // stopped before its owner is freed
  std::vector<Routine::Handle> stack;  // root first; the last one is waiting
  bool stopped = false;
  bool running = false;

  // Frees the deepest frame first, so an awaited routine goes before the one awaiting it. Step
  // empties promise.child when it pushes the child, so no frame is destroyed twice.
  ~Task() {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (auto child = it->promise().child) child.destroy();  // awaited, never scheduled
      it->destroy();
    }
  }
};

namespace detail {

// Stamps the wait with the frame and phase it began in. ResumeFrame compares the frame,
// ResumeFixed and ResumeEndOfFrame the serial, to leave a fresh wait alone.
void BeginWait(Routine::promise_type& promise, Routine::Wait::Kind kind, double until,
               std::function<bool()> predicate) {
  promise.wait.kind = kind;
  promise.wait.until = until;
  promise.wait.predicate = std::move(predicate);
  promise.wait.frame = static_cast<std::uint64_t>(Time::frameCount());
  promise.wait.serial = Engine::Instance().routines().serial();
}

double GameTimeNow() { return Time::timeAsDouble(); }
double RealTimeNow() { return Time::realtimeSinceStartup(); }

}  // namespace detail

RoutineScheduler::RoutineScheduler() = default;
// Defined here because destroying tasks_ needs the complete Task.
RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto task = std::make_unique<Task>();
  task->id = nextId_++;
  task->owner = &owner;
  task->stack.push_back(h);
  // The Task lives on the heap, so this reference stays valid when the routine starts others and
  // tasks_ reallocates.
  Task& ref = *task;
  tasks_.push_back(std::move(task));
  ++owner.routineCount_;
  ++depth_;
  Step(ref);
  --depth_;
  // Taken before Sweep, which frees the task if the routine has already finished.
  RoutineHandle handle{ref.id};
  Sweep();
  return handle;
}

void RoutineScheduler::Step(Task& task) {
  task.running = true;
  while (!task.stopped && !task.stack.empty()) {
    Routine::Handle leaf = task.stack.back();
    // Clears the wait that has just ended, so that it cannot be taken for a new one.
    leaf.promise().wait = {};
    leaf.resume();
    auto& promise = leaf.promise();
    if (promise.exception) {
      try {
        std::rethrow_exception(promise.exception);
      } catch (const std::exception& e) {
        Log::Error("A routine of '", task.owner->gameObject().name(), "' threw: ", e.what());
      } catch (...) {
        Log::Error("A routine of '", task.owner->gameObject().name(), "' threw an unknown exception");
      }
      // An exception ends the whole task: it is not passed on to the awaiting parents, whose
      // frames are freed by Sweep.
      task.stopped = true;
      break;
    }
    if (leaf.done()) {
      leaf.destroy();
      task.stack.pop_back();
      continue;  // the parent goes on at once
    }
    if (promise.child) {
      task.stack.push_back(std::exchange(promise.child, {}));
      continue;  // an awaited routine starts at once
    }
    break;  // waiting
  }
  task.running = false;
  if (task.stack.empty()) task.stopped = true;
}

// Ids count up from 1 and are not reused, so the handle of a finished routine matches nothing.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& task : tasks_) {
    if (task->id == handle.id) task->stopped = true;
  }
  Sweep();
}

void RoutineScheduler::StopAll(Behaviour& owner) {
  for (auto& task : tasks_) {
    if (task->owner == &owner) task->stopped = true;
  }
  Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(tasks_.begin(), tasks_.end(),
                     [&](const auto& task) { return task->id == handle.id && !task->stopped; });
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) { return !task->stopped; }));
}

void RoutineScheduler::Sweep() {
  // A stopped routine's frame may be the one running right now: free frames
  // only once no routine is between resume and suspend.
  if (depth_ > 0) return;
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& task) {
    if (!task->stopped || task->running) return false;
    // Balances the increment in Start; this is the one place where a task leaves the owner's
    // count.
    --task->owner->routineCount_;
    return true;
  });
}

template <class Due>
void RoutineScheduler::ResumeWhere(Due due) {
  ++serial_;
  // While depth_ is raised nothing is erased from tasks_, so the indices below stay valid even if
  // routines stop one another.
  ++depth_;
  std::size_t count = tasks_.size();  // routines started now wait for the next phase
  for (std::size_t i = 0; i < count; ++i) {
    Task& task = *tasks_[i];
    if (task.stopped || task.running || task.stack.empty()) continue;
    if (due(task.stack.back().promise().wait)) Step(task);
  }
  --depth_;
  Sweep();
}

void RoutineScheduler::ResumeFrame(std::uint64_t frame, double gameTime, double realTime) {
  using Kind = Routine::Wait::Kind;
  ResumeWhere([&](Routine::Wait& wait) {
    // A wait begun in frame 10 is not due in ResumeFrame(10), even with a zero duration or a
    // predicate that already holds.
    if (wait.frame >= frame) return false;
    switch (wait.kind) {
      case Kind::NextFrame: return true;
      case Kind::GameTime: return gameTime >= wait.until;
      case Kind::RealTime: return realTime >= wait.until;
      case Kind::Until: {
        try {
          return wait.predicate();
        } catch (const std::exception& e) {
          Log::Error("A routine's Until predicate threw: ", e.what());
          // Counts as due, so the routine goes on instead of logging the same error every frame.
          return true;
        }
      }
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeFixed() {
  // The serial that ResumeWhere is about to set. With serial_ at 7 the phase is 8: a wait stamped
  // 7 is due, one begun during this phase is stamped 8 and stays.
  std::uint64_t phase = serial_ + 1;
  ResumeWhere([phase](Routine::Wait& wait) { return wait.kind == Routine::Wait::Kind::FixedStep && wait.serial < phase; });
}

void RoutineScheduler::ResumeEndOfFrame() {
  std::uint64_t phase = serial_ + 1;
  ResumeWhere([phase](Routine::Wait& wait) { return wait.kind == Routine::Wait::Kind::EndOfFrame && wait.serial < phase; });
}

}  // namespace engine
