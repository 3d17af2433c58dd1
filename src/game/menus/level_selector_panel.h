#pragma once

#include <random>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

class LevelButton;
class LockGate;
class MovingBlob;
class ProgressBar;
class ScrollToCenter;

/// "LevelSelectorPanel", the level map of one world (the stored
/// "lastPlayedWorld"): the world's level buttons along a scrolling strip cut
/// into sections by star gates, the map's blob on the last played level, the
/// world's name and stars, the coins and the selected blob's energy with its
/// refill countdown.
class LevelSelectorPanel
    : public engine::SingletonBehaviour<LevelSelectorPanel,
                                        engine::SingletonRules{.duplicate = engine::SingletonDuplicate::Keep,
                                                               .search = engine::SingletonSearch::None},
                                        VrelGuiPanel> {
 public:
  static constexpr const char* kId = "LevelSelectorPanel";
  /// Seconds the energy bar takes to drain one point.
  static constexpr float kEnergyDrainSeconds = 1;

  static void RegisterTemplate();
  static LevelSelectorPanel* Instance() { return FindInstance(); }
  /// The gate purchase the shop reports: on the map when one is up, else
  /// straight into the stored state of the world stored last.
  static void UnlockOneGateFromShop(int index);

  engine::Handle<engine::ui::Text> coins, starts, worldname;
  engine::Handle<engine::ui::Text> energyText, energyTimer;
  engine::Handle<engine::GameObject> energyTimerObj;
  engine::Handle<engine::ui::ScrollRect> scroll;
  engine::Handle<engine::ui::RectTransform> scrollTransform;
  engine::Handle<engine::GameObject> particle1;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<MovingBlob> movingBlob;
  engine::Handle<ScrollToCenter> centerScroller;
  engine::Handle<engine::GameObject> tryRandomBlob;
  engine::Handle<engine::ui::RectTransform> blobPortrait;
  /// The map positions of the gates after the first.
  std::vector<float> gatePositions;
  bool levelStartedLoading = false;
  int selectedWorld = 0;
  /// The first empty glass found at the last opening; -1 when none.
  int firstEmpty = -1;

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;
  void StartOpenedAnimation() override;

  /// To the world selector, unless a level is starting.
  void BackButton();
  void SelectBlob();
  void OpenShopPopup(int type);
  void TryRandomBlob();
  void SetupEnergyIndicator();
  /// Drains one point off the energy bar over a second.
  void EnergyUseVisuals();
  void CheckForEmptyBlobHolder();

  /// The shop's gate page for gate `index` + 1.
  void UnlockGate(int index);
  /// Buys gate `index` + 1 of the shown world, lets gate `index` + 2 show
  /// its button, and grants the recipe of gates 3, 5 and 9.
  void UnlockOneGate(int index);
  void RefreshNextGate(int index);
  /// The horizontal map positions of the gates after the first, ascending.
  std::vector<float> GetGatePositions();
  /// The source of the gate rewards' draws (tests seed it).
  std::mt19937& random() { return random_; }

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine DrainEnergy();
  void RefreshCoins();
  void RefreshPortrait();

  engine::ScopedConnection coinChanged_, blobSelected_, energyLoaded_;
  // From the engine's seeded source, so that a run with the same seed
  // draws the same.
  std::mt19937 random_{engine::Random::Bits()};
};

}  // namespace game
