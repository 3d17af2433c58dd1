#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// Shows the Chinese logo under simplified Chinese and the English one for
/// every other language (traditional Chinese included), each time it is
/// enabled.
class SwitchLogo : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> logoCHS;
  engine::Handle<engine::GameObject> logoEN;

 protected:
  void OnEnable() override;
};

}  // namespace game
