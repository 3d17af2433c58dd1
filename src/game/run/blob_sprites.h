#pragma once

namespace game {

/// The running blob's pictures, drawn from shapes the first time they are
/// asked for in an engine: a glossy jelly drop (round below, a soft point on
/// top) in light greys that the recipe's colour tints, its highlight, eyes
/// and pupils that stay untinted, and its jetpack. Every edge is
/// anti-aliased from a signed distance.
class BlobSprites {
 public:
  static constexpr const char* kBody = "blob/body";
  static constexpr const char* kGloss = "blob/gloss";
  static constexpr const char* kEye = "blob/eye";
  static constexpr const char* kPupil = "blob/pupil";
  static constexpr const char* kJetPack = "blob/jetpack";
  /// World units of the body picture's square (the drop fills most of it).
  static constexpr float kBodyPictureSize = 2.2f;
  /// The drop's radius in world units, measured on its round lower part.
  static constexpr float kBodyRadius = 0.9f;

  /// Makes the pictures unless they exist.
  static void Register();
};

}  // namespace game
