#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class LevelButton;

/// A star gate of the level map: it comes before ten levels and holds their
/// buttons. It opens when the shown world's stars reach its target, when it
/// was bought for that world, or under the developer switch. Once the gate
/// before it is open, a closed gate shows the button to the shop's gate page.
/// Its target goes into the configuration's gate star table.
class LockGate : public engine::Behaviour {
 public:
  static constexpr const char* gateIsLocked = "gateIsLocked";
  static constexpr const char* unlock = "unlock";
  static constexpr const char* locked = "locked";

  /// The gate numbered `number` under the map's content; `targetStars` open it.
  static LockGate* Build(engine::ui::RectTransform& parent, int number, int targetStars);

  /// The stored keys of one world's gate.
  static std::string BoughtKey(int world, int gate);
  static std::string RewardKey(int world, int gate);
  static std::string OpenStateKey(int gate);
  /// Gates whose purchase also grants a recipe, by number.
  static bool IsRewardGate(int gate) { return gate == 3 || gate == 5 || gate == 9; }
  /// Buys gate `gate` of `world` in the stored state, whether or not a map
  /// shows it, and grants its recipe when it is a reward gate; refreshes
  /// the map's gates when a level selector is up.
  static void BuyGate(int world, int gate, std::mt19937& random);
  /// The recipe of a reward gate, once per world and gate: a recipe the
  /// player does not own, every one of them as likely; shown in "Reward
  /// Popup". False when it was granted before or every recipe is owned.
  static bool GrantGateReward(int world, int gate, std::mt19937& random);

  /// The gate's number on the map; -1 while it is hidden.
  int index = -1;
  std::vector<engine::Handle<LevelButton>> levelButtons;
  int targetStarts = 0;
  int actualStars = 0;
  engine::Handle<engine::ui::Text> targetStartsText;
  bool unlockBought = false;
  bool finalLocked = true;
  engine::Handle<engine::GameObject> UnlockButton;
  engine::Handle<engine::ui::RectTransform> GateObjectTransform;
  engine::Handle<engine::ui::RectTransform> rootTransform;
  engine::Handle<engine::Animator> animator;

  bool Unlocked() const;
  int Index() const { return index; }
  int TargetStarts() const { return targetStarts; }
  void SetTargetStarts(int stars);
  /// Re-evaluates the gate and its buttons.
  void CheckUnlock();
  /// Opens the gate for good in the shown world.
  void BuyUnlock();
  void SetTrigger(bool isLocked);
  /// Collects the shown level buttons under the gate and refreshes them.
  void SetLevelButtons();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int number_ = 0;
};

}  // namespace game
