#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/lab/liquid_stock.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class BlobHolder;

/// The glass container's feeder: a hungry blob wants one liquid, and feeding
/// spends one unit of it per missing energy point and fills the blob at once.
/// It also shows the liquid stocks and sells their capacity upgrade, and it
/// opens the container's tutorial steps. One per container screen.
class FeederMachine : public engine::SingletonBehaviour<FeederMachine, engine::SingletonRules{
                          .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::Active}> {
 public:
  static FeederMachine* Instance() { return FindInstance(); }

  /// The feed button: feeds the blob of the current carousel's selected glass.
  void InstantFeed();
  void UpgradeLiquid();
  void UpdateResources();

  /// The glass fed last.
  engine::Handle<BlobHolder> bh;
  engine::Handle<engine::GameObject> FeedButton, header;
  LiquidStock stock;
  /// On the feed button: the wanted liquid and how many units feeding costs.
  engine::Handle<engine::GameObject> wantedVials[5];
  engine::Handle<engine::ui::Text> feedCost;

 protected:
  void OnAwake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::ScopedConnection liquidChange_;
};

}  // namespace game
