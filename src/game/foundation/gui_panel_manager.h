#pragma once

#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/gui_panel.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/message_button_type.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class GuiPanelData;
class GuiPopupData;
class GuiPanelDataContainer;

/// The scene's screen manager: creates screens from their templates on first
/// use (the id is the template's asset path), opens and closes them through
/// their animated sequences, keeps a back history of panels, stacks popups by
/// layer with a queue for those that must wait, and polls the back key once
/// per frame. Exactly one panel is current. Screens are never destroyed here;
/// they die with the scene. Main thread; the open sequences run on the
/// manager, so it must stay active. The first to wake is the instance; a
/// later one stays, unrecorded.
class GuiPanelManager : public engine::SingletonBehaviour<GuiPanelManager, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep}> {
 public:
  static constexpr int notValidLayer = -1000;
  static constexpr float zOrder = -0.001f;
  static constexpr const char* kMainMenuPanel = ScreenIds::kMainMenuPanel;
  /// A popup opened with this entry in its messages (a tutorial step) is
  /// not recorded as open.
  static constexpr const char* kTutorialEntry = "tutorial";

  struct RequestToOpenPanel {
    std::string id;  // empty: no request parked
    GuiMessages messages;
  };
  struct RequestToOpenPopup {
    std::string id;
    GuiMessages messages;
    /// Same id and the very same table.
    friend bool operator==(const RequestToOpenPopup&, const RequestToOpenPopup&) = default;
  };

  // Set up by the scene.
  GuiPanelID initiallyOpen;
  engine::Handle<engine::ui::RectTransform> panelRoot;
  engine::Handle<engine::ui::RectTransform> popupRoot;
  std::vector<GuiPanelID> preLoadedPanels;
  std::vector<GuiPopupID> preLoadedPopups;

  /// The scene's manager: the recorded one, else the first in the scene.
  static GuiPanelManager* Instance() { return FindInstance(); }

  /// Empty before the first panel opens.
  const std::string& CurrentPanel() const { return currentPanel_; }
  const std::string& GetCurrentlyOpenPanelID() const { return currentPanel_; }
  /// The last entry of the history, or "".
  std::string GetPreviousPanelID() const;
  const std::list<std::string>& panelHistory() const { return panelHistory_; }
  const RequestToOpenPanel& requestToOpenPanel() const { return requestToOpenPanel_; }

  /// Opens a panel: nothing when it is current; otherwise closes the current
  /// one and opens this one (after the close when the current panel waits
  /// for its close animation). Its OnOpened runs one frame after activation.
  /// A panel whose template cannot be loaded leaves everything as it is.
  void OpenPanel(const std::string& id, GuiMessages messages = nullptr);
  void OpenPanel(const std::string& id, ValueTable messages);
  /// Told by a button, at once, just before it opens a panel: where a scene
  /// logs which of its panels the player goes to.
  virtual void OnButtonOpensPanel(const std::string& id) {}
  /// Goes back one panel; false when nothing was done. On "Main Menu panel"
  /// it asks the exit question instead.
  bool BackToPreviousPanel();
  bool IsLoadedPanel(std::string_view id) const;
  /// Null for ""; loads the panel first when needed.
  GuiPanelData* GetLoadedPanelWithId(const std::string& id);

  /// Opens the popup one frame from now when nothing of its layer or higher
  /// is open and it is not animating ("Message Popup" always), else queues
  /// the request until a close lets it through.
  void OpenPopup(const std::string& id, GuiMessages messages = nullptr);
  void OpenPopup(const std::string& id, ValueTable messages);
  /// "Message Popup" with a localized text, its look and its buttons
  /// to show; without buttons one Yes.
  void OpenMessagePopup(const std::string& msg, bool negativePopup, std::vector<MessageButtonType> activeButtonTypes);
  void OpenMessagePopup(const std::string& msg, bool negativePoup);
  /// Closes the loaded popup, whether or not it is recorded as open.
  void ClosePopup(const std::string& id);
  void CloseTopPopup();
  void CloseAllPopup(bool removeAllRequestToOpenPopups);
  /// The recorded popup of the highest layer (the first met on a tie); "".
  std::string GetTopPopup() const;
  bool IsLoadedPopup(std::string_view id) const;
  GuiPopupData* GetLoadedPopupWithId(const std::string& id);
  const std::vector<std::string>& openedPopups() const { return openedPopups_; }
  const std::list<RequestToOpenPopup>& requestToOpenPopups() const { return requestToOpenPopups_; }

 protected:
  void OnAwake() override;
  void Start() override;
  void Update() override;

  virtual void SetupInputModules() {}
  /// Once per frame: the back key goes to the top popup, else to the panel.
  virtual void CheckAndroidBackInput();
  virtual void OnOpenedPanel(const std::string& id);
  virtual void OnClosedPanel(const std::string& id);
  virtual void OnOpenedPopup(const std::string& id);
  virtual void OnClosedPopup(const std::string& id);
  virtual void OnClickedButton() {}

  /// Loads every preloaded panel and popup (they stay inactive).
  void LoadPreloadedScreens();

 private:
  template <class Container>
  Container* Load(const std::string& id, std::map<std::string, engine::Handle<Container>, std::less<>>& loaded,
                  engine::ui::RectTransform* root, const char* notAScreen, bool popup);
  engine::Routine OpenPanelSequence(std::string id, GuiMessages messages);
  engine::Routine OpenPopupSequence(std::string id, GuiMessages messages);
  engine::Routine RetryQueuedPopups();
  GuiPanel* PanelOf(const std::string& id);
  int LayerOf(const std::string& popupId);
  bool IsBlockedByOpenPopup(int layer);

  std::string currentPanel_;
  GuiMessages currentMessages_;
  RequestToOpenPanel requestToOpenPanel_;
  std::list<std::string> panelHistory_;
  std::map<std::string, engine::Handle<GuiPanelData>, std::less<>> loadedPanels_;
  std::vector<std::string> openedPopups_;  // in the order recorded
  std::list<RequestToOpenPopup> requestToOpenPopups_;
  std::map<std::string, engine::Handle<GuiPopupData>, std::less<>> loadedPopups_;
  // What the manager hears from the screens it loaded.
  std::vector<engine::ScopedConnection> screenConnections_;
};

}  // namespace game
