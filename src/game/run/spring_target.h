#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// A spring that throws the blob to its target. The blob hands itself over
/// on the fixed step after the spring's trigger recorded it (see
/// CharacterHandler::springPoint); from then on the spring carries it.
class ISpringTarget {
 public:
  virtual ~ISpringTarget() = default;
  /// Starts the throw of `blob`, lasting `springTime` seconds.
  virtual void SpringCharToTarget(float springTime, engine::GameObject& blob) = 0;
};

}  // namespace game
