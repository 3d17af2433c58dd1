/*
 * Stamps each answer with its frame and releases it once the frame count has moved on.
 */
#include "game/services/later_answers.h"

#include <utility>

#include "engine/core/time.h"

namespace game {

void LaterAnswers::Add(std::function<void()> answer) {
  pending_.push_back({engine::Time::frameCount(), std::move(answer)});
}

void LaterAnswers::Poll() {
  const int frame = engine::Time::frameCount();
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->frame < frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the walk, because an answer may call Add and reallocate pending_.
  for (auto& p : due) p.answer();
}

}  // namespace game
