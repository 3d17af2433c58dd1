#pragma once

namespace game {

/// The running blob's templates: the blob itself ("Character", what the
/// character handler spawns), its death splash and the particles of the
/// finish tube.
///
/// The blob is tuned against the grid's 2.1-unit cells: a tap clears one
/// cell of height and not two, a hold clears two, and a tap carries it about
/// three cells forward. The jump table test holds it to that.
class BlobTemplate {
 public:
  static constexpr const char* kSplash = "BlobSplash";
  static constexpr const char* kSuckParticle = "SuckParticle";

  // The tuning of the blob template.
  /// Radius of the body's collider; two fit in a cell's height with room.
  static constexpr float kColliderRadius = 0.8f;
  static constexpr float kGravityScale = 3;
  static constexpr float kRunSpeed = 7;
  static constexpr float kJumpSpeed = 13.4f;
  static constexpr float kJumpHoldAcceleration = 21;
  static constexpr float kJumpHoldSeconds = 0.3f;

  /// Registers the templates (once per engine; later calls replace them).
  static void Register();
};

}  // namespace game
