#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// The how-to-play cards of the first levels: on its first frame, in world 0
/// while the tutorial is not over, it shows the card of the level (tap on
/// level 1, hold on 3, jetpack on 9, jumper on 15, antigravity on 19) and
/// freezes the run behind it until the card's confirm button closes it.
class TutorialAnim : public engine::Behaviour {
 public:
  /// The card a level shows in world 0 during the tutorial; null for none.
  engine::GameObject* CardFor(int levelNumber) const;
  /// Sends the confirm's tutorial action, hides every card and lets time run.
  void Close();
  /// The card on screen, or null.
  engine::GameObject* ShownCard() const;

  engine::Handle<engine::GameObject> tapTutorial;
  engine::Handle<engine::GameObject> holdTutorial;
  engine::Handle<engine::GameObject> jetpackTutorial;
  engine::Handle<engine::GameObject> jumperTutorial;
  engine::Handle<engine::GameObject> antygravityTutorial;

 protected:
  void Update() override;

 private:
  bool decided_ = false;
};

}  // namespace game
