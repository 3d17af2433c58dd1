#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

/// The bits of the per-frame phases.
inline constexpr std::uint8_t kFixedUpdatePhase = 1;
inline constexpr std::uint8_t kUpdatePhase = 2;
inline constexpr std::uint8_t kLateUpdatePhase = 4;

/// The behaviours that take part in one per-frame phase (FixedUpdate, Update
/// or LateUpdate), in creation order, so that a frame walks only those with
/// something to do instead of every behaviour in the scene. A behaviour is
/// listed while its OnEnable stands, it is not asleep and it has not shown
/// that it lacks the phase (its empty default ran once); it leaves lazily,
/// at the next walk that meets it. Owned by the object registry.
class PhaseList {
 public:
  /// `phase` is one of Behaviour's phase bits.
  explicit PhaseList(std::uint8_t phase) : phase_(phase) {}

  /// Lists a behaviour that became enabled or woke up; nothing when it is
  /// listed already or cannot take part. During a walk, one that comes after
  /// the walk's position in creation order is still visited by this walk;
  /// one before it joins from the next walk, as it would have been passed.
  void Join(Behaviour& behaviour);
  /// Visits the listed behaviours in creation order; `visit` may enable,
  /// disable, wake, put to sleep, create and destroy behaviours freely.
  void Walk(void (*visit)(Behaviour&));
  /// Drops the behaviours that the current flush is freeing.
  void DropRetired();
  /// How many behaviours are listed (some may leave at the next walk).
  std::size_t size() const { return members_.size() + joining_.size() + late_.size(); }

 private:
  bool Stays(const Behaviour& behaviour) const;
  static bool Earlier(const Behaviour* a, const Behaviour* b);
  /// Merges `joiners` into the members, in creation order, and empties it.
  void MergeInto(std::vector<Behaviour*>& joiners);

  std::uint8_t phase_;
  bool walking_ = false;
  std::vector<Behaviour*> members_;  // by creation
  std::vector<Behaviour*> joining_;  // listed between walks
  std::vector<Behaviour*> late_;     // by creation; listed during the walk under way
  std::vector<Behaviour*> walked_;   // the members the walk under way goes through
};

}  // namespace engine
