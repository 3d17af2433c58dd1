#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace game {

/// The answers of a local stand-in, given on a later frame as a phone's
/// service gives them. Main thread.
class LaterAnswers {
 public:
  /// Keeps `answer` for a frame after this one.
  void Add(std::function<void()> answer);
  /// Once per frame: gives the answers kept in earlier frames, in order.
  /// What they ask for in turn waits for the next frame.
  void Poll();
  std::size_t size() const { return pending_.size(); }

 private:
  struct Pending {
    int frame;
    std::function<void()> answer;
  };
  std::vector<Pending> pending_;
};

}  // namespace game
