#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// What both menu hubs share: the player state's first load, the opening
/// steps (owned blobs, tutorial energy, cloud reconcile, the cloud choice
/// poll), the online button, the counters and the button handlers.
class MenuHub : public VrelGuiPanel {
 public:
  /// Filled with the hub's grandparent object when empty at opening.
  engine::Handle<engine::GameObject> canvasObject;
  engine::Handle<engine::GameObject> onlineButton;
  engine::Handle<engine::GameObject> onlineDisable;
  engine::Handle<engine::ui::Text> coins;
  engine::Handle<engine::ui::Text> stars;
  /// Where the selected blob stands (none: no blob on this hub).
  engine::Handle<engine::ui::RectTransform> blobSpot;

  /// The online lists: whether either holds a level, and the request that
  /// fetches them. Unless set before the hub wakes, they read the game's
  /// online level client; without a client the online button shows its
  /// disabled look and nothing is fetched.
  std::function<bool()> onlineLevelsPresent;
  std::function<void()> getOnlineLevels;

  /// Shows the online button when a list holds a level, else its disabled look.
  void CheckForOnlineLevels();

  /// During the first five tutorial steps a tutorial level at once, without
  /// energy; afterwards the world selector.
  void Play();
  /// These three wait for the end of the tutorial.
  void OpenLab();
  void OpenOnline();
  void OpenOnlineAndMake();
  /// The own level list, or first the nickname popup.
  void OpenEditor();
  void OpenShopPopup(int type);
  void OpenOptions();
  /// A manual cloud sync: online, with a cloud store that supports saves.
  void CloudSave();
  void Quit();

 protected:
  /// The player state is loaded on the first hub creation of the app's run.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  /// The shared opening: framework opening, the poll, the online button and
  /// lists, the owned blobs, the tutorial energy; in the last tutorial state
  /// the cloud reconcile. Returns the tutorial state.
  int OpenHub(const GuiMessages& messages);
  void RefreshCounters();
  /// Puts the selected glass's blob on `blobSpot`, happy to see the player.
  void ShowBlob();
  /// The tutorial blob shows its energy minus the tutorial levels entered.
  static void SetTutorialEnergy(int tutorialState);

 private:
  engine::Routine CloudChoicePoll();
  engine::Routine RefetchAfterResume();
  void FetchWhenMissing();

  engine::RoutineHandle poll_;
  engine::ScopedConnection coinChanged_;
};

}  // namespace game
