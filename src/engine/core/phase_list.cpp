/*
 * Keeps one phase's behaviours sorted by sequence_ while letting them come and go during a walk.
 * Join puts newcomers in joining_ between walks and in late_ during one. Walk takes the earlier of
 * walked_ and late_ each turn and rebuilds members_ from those that still qualify. The phase bit
 * in listed_ keeps a behaviour from being listed twice.
 */
#include "engine/core/phase_list.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine {

bool PhaseList::Earlier(const Behaviour* a, const Behaviour* b) { return a->sequence_ < b->sequence_; }

bool PhaseList::Stays(const Behaviour& b) const {
  return b.enableCalled_ && !b.sleeping_ && !(b.lacks_ & phase_) && !b.retired_ && !b.gameObject().retired_;
}

void PhaseList::Join(Behaviour& b) {
  if ((b.listed_ & phase_) || b.sequence_ == 0 || !Stays(b)) return;
  b.listed_ |= phase_;
  if (walking_) {
    late_.insert(std::upper_bound(late_.begin(), late_.end(), &b, Earlier), &b);
  } else {
    // Mostly in creation order already: a level that builds appends.
    joining_.push_back(&b);
  }
}

void PhaseList::MergeInto(std::vector<Behaviour*>& joiners) {
  if (joiners.empty()) return;
  if (!std::is_sorted(joiners.begin(), joiners.end(), Earlier)) std::sort(joiners.begin(), joiners.end(), Earlier);
  // An index, because the insert may move the storage. Members 1, 4, 6 and joiners 2, 5 become 1,
  // 4, 6, 2, 5 and merge into 1, 2, 4, 5, 6.
  const auto middle = static_cast<std::ptrdiff_t>(members_.size());
  members_.insert(members_.end(), joiners.begin(), joiners.end());
  std::inplace_merge(members_.begin(), members_.begin() + middle, members_.end(), Earlier);
  joiners.clear();
}

void PhaseList::Walk(void (*visit)(Behaviour&)) {
  MergeInto(joining_);
  walked_.swap(members_);
  members_.clear();
  walking_ = true;
  std::uint64_t last = 0;
  std::size_t next = 0;
  for (;;) {
    // One that joined during the walk, ahead of its position, is visited in its turn.
    auto late = late_.empty() ? late_.end()
                              : std::upper_bound(late_.begin(), late_.end(), last,
                                                 [](std::uint64_t at, const Behaviour* b) { return at < b->sequence_; });
    Behaviour* b = nullptr;
    if (late != late_.end() && (next == walked_.size() || Earlier(*late, walked_[next]))) {
      b = *late;
      late_.erase(late);
    } else if (next < walked_.size()) {
      b = walked_[next++];
    } else {
      break;
    }
    // With this at 5, a late 8 is still visited, while a late 3 waits for the next walk.
    last = b->sequence_;
    if (Stays(*b)) visit(*b);
    // Asked again because the visit may have disabled it. One disabled and enabled again kept its
    // bit, so Join ignored it and it is stored here once.
    if (Stays(*b)) {
      members_.push_back(b);
    } else {
      b->listed_ &= static_cast<std::uint8_t>(~phase_);
    }
  }
  walking_ = false;
  walked_.clear();
  // Joined behind the walk's position: they take part from the next walk.
  MergeInto(late_);
}

void PhaseList::DropRetired() {
  auto retired = [](const Behaviour* b) { return b->retired_ || b->gameObject().retired_; };
  std::erase_if(members_, retired);
  std::erase_if(joining_, retired);
  std::erase_if(late_, retired);
}

}  // namespace engine
