/*
 * Creates panels and popups on demand and drives them from open request to closed screen. A
 * request loads the screen through Load, then a routine activates it, waits one frame and calls
 * OnOpened; the screen's onOpened and onWillClosed events come back to the handlers that Load
 * connected. Panels replace one another through currentPanel_, panelHistory_ and a single parked
 * request. Popups stack in openedPopups_ by layer, and blocked ones wait in requestToOpenPopups_
 * until a close triggers a retry.
 */
#include "game/foundation/gui_panel_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/asset_utility.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/gui_utility.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/logger.h"
#include "game/foundation/message_popup_controller.h"

namespace game {
namespace {

constexpr const char* kSharePanel = ScreenIds::kSharePanel;
constexpr const char* kLevelDescriptionPanel = ScreenIds::kLevelDescriptionPanel;

}  // namespace

void GuiPanelManager::OnAwake() { requestToOpenPanel_ = {}; }

void GuiPanelManager::Start() {
  SetupInputModules();
  LoadPreloadedScreens();
  OpenPanel(initiallyOpen.id);
}

void GuiPanelManager::Update() { CheckAndroidBackInput(); }

void GuiPanelManager::LoadPreloadedScreens() {
  for (const GuiPanelID& panel : preLoadedPanels) GetLoadedPanelWithId(panel.id);
  for (const GuiPopupID& popup : preLoadedPopups) GetLoadedPopupWithId(popup.id);
}

template <class Container>
Container* GuiPanelManager::Load(const std::string& id,
                                 std::map<std::string, engine::Handle<Container>, std::less<>>& loaded,
                                 engine::ui::RectTransform* root, const char* notAScreen, bool popup) {
  if (id.empty()) return nullptr;
  // An entry whose handle has become empty falls through, and the screen is created again under
  // the same id.
  if (auto it = loaded.find(id); it != loaded.end() && it->second) return it->second.Get();
  Container* container = AssetUtility::CreateInstance<Container>(id, engine::Vec3(0), transform().rotation());
  if (!container || !container->panel) {
    // An instance with the container but no panel is of no use, so it is destroyed instead of
    // being left in the scene.
    if (container) engine::Destroy(&container->gameObject());
    Logger::LogError(notAScreen, id);
    return nullptr;
  }
  // Recorded before Init, so a lookup of the same id from inside Init finds this instance instead
  // of creating a second one.
  loaded[id] = container;
  if (root) container->transform().SetParent(&root->transform(), false);
  GuiPanel& screen = *container->panel;
  // Init must precede DeactiveButtons, which walks the button list that Init fills. It also
  // connects the screen's own close handler ahead of the manager's.
  screen.Init();
  screenConnections_.push_back(screen.onClickedButton().Add([self = engine::Handle<GuiPanelManager>(this)] {
    if (self) self->OnClickedButton();
  }));
  screen.DeactiveButtons();
  screen.id = id;
  screenConnections_.push_back(
      screen.onOpened().Add([self = engine::Handle<GuiPanelManager>(this), popup](const std::string& screenId) {
        if (!self) return;
        popup ? self->OnOpenedPopup(screenId) : self->OnOpenedPanel(screenId);
      }));
  screenConnections_.push_back(
      screen.onWillClosed().Add([self = engine::Handle<GuiPanelManager>(this), popup](const std::string& screenId) {
        if (!self) return;
        popup ? self->OnClosedPopup(screenId) : self->OnClosedPanel(screenId);
      }));
  container->gameObject().SetActive(false);
  return container;
}

// ---- Panels ----

std::string GuiPanelManager::GetPreviousPanelID() const {
  return panelHistory_.empty() ? std::string() : panelHistory_.back();
}

// The map's std::less<> lets find take a string_view without building a string.
bool GuiPanelManager::IsLoadedPanel(std::string_view id) const {
  auto it = loadedPanels_.find(id);
  return it != loadedPanels_.end() && it->second;
}

GuiPanelData* GuiPanelManager::GetLoadedPanelWithId(const std::string& id) {
  return Load<GuiPanelData>(id, loadedPanels_, panelRoot.Get(), "Ez nem panel: ", false);
}

// Never loads anything: the IsLoadedPanel test comes first, so an unknown id gives null instead of
// creating a panel.
GuiPanel* GuiPanelManager::PanelOf(const std::string& id) {
  if (id.empty() || !IsLoadedPanel(id)) return nullptr;
  GuiPanelData* data = GetLoadedPanelWithId(id);
  return data ? data->panel.Get() : nullptr;
}

void GuiPanelManager::OpenPanel(const std::string& id, ValueTable messages) {
  OpenPanel(id, std::make_shared<const ValueTable>(std::move(messages)));
}

void GuiPanelManager::OpenPanel(const std::string& id, GuiMessages messages) {
  if (id.empty() || id == currentPanel_) return;
  // A panel that cannot be shown must not take the current one down with it.
  if (!GetLoadedPanelWithId(id)) return;
  if (GuiPanel* current = PanelOf(currentPanel_)) {
    if (current->waitingForClosedAnimation) {
      // The first parked request wins. With A closing for B, a call for C is dropped and B still
      // opens.
      if (!requestToOpenPanel_.id.empty()) return;
      // Parked before Close, because a close animation that ends as it starts reaches
      // OnClosedPanel inside that call, and the request must be there by then.
      requestToOpenPanel_ = {id, std::move(messages)};
      current->Close();
      return;
    }
    // Without waiting, the old panel's close animation overlaps the opening of the new one.
    current->Close();
  }
  StartRoutine(OpenPanelSequence(id, std::move(messages)));
}

// Takes its arguments by value: the routine lives on across the frame wait, when the caller's
// string may be gone.
engine::Routine GuiPanelManager::OpenPanelSequence(std::string id, GuiMessages messages) {
  if (id.empty()) co_return;
  // Going to a panel already in the history cuts the history from that entry on, so it holds no
  // duplicates. With history A, B and current C, opening B leaves A; opening D gives A, B, C.
  auto at = std::find(panelHistory_.begin(), panelHistory_.end(), id);
  if (at != panelHistory_.end() || currentPanel_.empty()) {
    panelHistory_.erase(at, panelHistory_.end());
  } else {
    panelHistory_.push_back(currentPanel_);
  }
  // Set before the frame wait, so a repeated OpenPanel for this id returns early instead of
  // starting a second sequence.
  currentPanel_ = id;
  currentMessages_ = messages;
  // A handle, not a raw pointer, since the panel may be destroyed during the wait; it is tested
  // again afterwards.
  engine::Handle<GuiPanelData> data = GetLoadedPanelWithId(id);
  if (!data) co_return;
  data->gameObject().SetActive(true);
  co_await engine::NextFrame{};
  if (!data || !data->panel) co_return;
  // Asked away before it began to open: its close is already under way.
  if (!requestToOpenPanel_.id.empty()) co_return;
  data->panel->OnOpened(messages);
  if (panelRoot) GuiUtility::SortDirectChildren(panelRoot->transform());
}

void GuiPanelManager::OnOpenedPanel(const std::string&) { requestToOpenPanel_ = {}; }

// While a request is parked, currentPanel_ still names the closing panel; it changes when the new
// sequence starts. That sequence runs on the manager because the closing panel is deactivated
// right after this event.
void GuiPanelManager::OnClosedPanel(const std::string&) {
  GuiPanel* current = PanelOf(currentPanel_);
  if (current && current->waitingForClosedAnimation && !requestToOpenPanel_.id.empty()) {
    // Served now: a request left standing would swallow the next one, made
    // while the new panel is still opening.
    RequestToOpenPanel request = std::exchange(requestToOpenPanel_, {});
    StartRoutine(OpenPanelSequence(request.id, request.messages));
  }
}

bool GuiPanelManager::BackToPreviousPanel() {
  if (currentPanel_ == kMainMenuPanel) {
    std::string question = "ID_EXIT_GAME";
    if (auto* localization = LocalizationManager::Instance()) question = localization->GetString("ID_EXIT_GAME");
    OpenMessagePopup(question, true, {MessageButtonType::QuitYes, MessageButtonType::QuitNo});
    return true;
  }
  GuiPanel* current = PanelOf(currentPanel_);
  // Refused while the current panel is still opening or closing.
  if (panelHistory_.empty() || (current && current->runningAnimation)) return false;
  // The entry is not popped here; OpenPanelSequence finds it in the history and cuts it off.
  std::string target = panelHistory_.back();
  GuiMessages messages;
  if (currentPanel_ == kSharePanel && target == kLevelDescriptionPanel) {
    // The share panel shows the level it was opened for.
    ValueTable back;
    if (currentMessages_) {
      if (auto name = currentMessages_->GetString("levelName")) back.Set("levelName", *name);
      if (auto author = currentMessages_->GetString("Author")) back.Set("Author", *author);
    }
    messages = std::make_shared<const ValueTable>(std::move(back));
  }
  OpenPanel(target, std::move(messages));
  return true;
}

void GuiPanelManager::CheckAndroidBackInput() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) && !engine::Input::GetKeyDown(engine::KeyCode::AcBack)) {
    return;
  }
  // While a popup is recorded as open, the key never reaches the panel, even if the popup handles
  // it itself. Popups opened with the tutorial entry are not recorded and so do not intercept it.
  if (!openedPopups_.empty()) {
    GuiPopupData* top = GetLoadedPopupWithId(GetTopPopup());
    if (top && top->panel && !top->panel->OnBackButtonPressed()) CloseTopPopup();
    return;
  }
  if (GuiPanel* current = PanelOf(currentPanel_)) {
    if (!current->OnBackButtonPressed()) BackToPreviousPanel();
  }
}

// ---- Popups ----

bool GuiPanelManager::IsLoadedPopup(std::string_view id) const {
  auto it = loadedPopups_.find(id);
  return it != loadedPopups_.end() && it->second;
}

GuiPopupData* GuiPanelManager::GetLoadedPopupWithId(const std::string& id) {
  return Load<GuiPopupData>(id, loadedPopups_, popupRoot.Get(), "Ez nem popup: ", true);
}

// Reads the layer without loading; an id that is not loaded ranks as notValidLayer.
int GuiPanelManager::LayerOf(const std::string& popupId) {
  auto it = loadedPopups_.find(popupId);
  return it != loadedPopups_.end() && it->second ? it->second->layer : notValidLayer;
}

// An equal layer blocks too: an open popup on layer 2 holds back layers 1 and 2 but lets 3
// through. A recorded popup therefore also blocks its own reopening.
bool GuiPanelManager::IsBlockedByOpenPopup(int layer) {
  return std::any_of(openedPopups_.begin(), openedPopups_.end(),
                     [&](const std::string& open) { return LayerOf(open) >= layer; });
}

void GuiPanelManager::OpenPopup(const std::string& id, ValueTable messages) {
  OpenPopup(id, std::make_shared<const ValueTable>(std::move(messages)));
}

void GuiPanelManager::OpenPopup(const std::string& id, GuiMessages messages) {
  GuiPopupData* popup = GetLoadedPopupWithId(id);
  if (!popup) return;
  // Catches a popup that is no longer recorded but still closing, as after CloseAllPopup, which
  // empties the list before the animations end.
  bool animating = popup->panel && popup->panel->runningAnimation;
  if ((!IsBlockedByOpenPopup(popup->layer) && !animating) || id == MessagePopupController::kId) {
    StartRoutine(OpenPopupSequence(id, std::move(messages)));
  } else {
    requestToOpenPopups_.push_back({id, std::move(messages)});
  }
}

engine::Routine GuiPanelManager::OpenPopupSequence(std::string id, GuiMessages messages) {
  if (id.empty()) co_return;
  // Recorded before the frame wait, so another request in the same frame already sees this layer
  // as taken. The search keeps the message popup, which skips the blocking test, from being listed
  // twice.
  if (!(messages && messages->Has(kTutorialEntry)) && std::find(openedPopups_.begin(), openedPopups_.end(), id) == openedPopups_.end()) {
    openedPopups_.push_back(id);
  }
  engine::Handle<GuiPopupData> popup = GetLoadedPopupWithId(id);
  if (!popup) co_return;
  engine::Vec3 position = popup->transform().localPosition();
  popup->gameObject().SetActive(true);
  co_await engine::NextFrame{};
  if (!popup || !popup->panel) co_return;
  popup->panel->OnOpened(messages);
  // Restores the x and y read before activation and derives z from the layer: layer 3 gives
  // -0.003. This must precede the sort, which orders by z.
  popup->transform().SetLocalPosition(engine::Vec3(position.x, position.y, static_cast<float>(popup->layer) * zOrder));
  if (popupRoot) GuiUtility::SortDirectChildren(popupRoot->transform());
}

void GuiPanelManager::OpenMessagePopup(const std::string& msg, bool negativePopup,
                                       std::vector<MessageButtonType> activeButtonTypes) {
  using Popup = MessagePopupController;
  OpenPopup(Popup::kId, ValueTable{{Popup::MessageKeyEntry, msg},
                                   {Popup::MessageTypeEntry, negativePopup},
                                   {Popup::ActiveButtonTypesEntry, std::move(activeButtonTypes)}});
}

void GuiPanelManager::OpenMessagePopup(const std::string& msg, bool negativePoup) {
  OpenMessagePopup(msg, negativePoup, {MessageButtonType::Yes});
}

void GuiPanelManager::ClosePopup(const std::string& id) {
  // Keeps a close from loading a template. It also stops the empty id that CloseTopPopup passes
  // when nothing is open, since Load never records one.
  if (!IsLoadedPopup(id)) return;
  GuiPopupData* popup = GetLoadedPopupWithId(id);
  if (popup->panel) popup->panel->Close();
}

void GuiPanelManager::CloseTopPopup() { ClosePopup(GetTopPopup()); }

void GuiPanelManager::CloseAllPopup(bool removeAllRequestToOpenPopups) {
  if (removeAllRequestToOpenPopups) requestToOpenPopups_.clear();
  // Iterates over a copy, because a close that finishes at once erases its id from openedPopups_
  // during the loop.
  std::vector<std::string> closing = openedPopups_;
  for (const std::string& id : closing) ClosePopup(id);
  openedPopups_.clear();
}

std::string GuiPanelManager::GetTopPopup() const {
  std::string top;
  int topLayer = notValidLayer;
  for (const std::string& id : openedPopups_) {
    auto it = loadedPopups_.find(id);
    int layer = it != loadedPopups_.end() && it->second ? it->second->layer : notValidLayer;
    // The empty test accepts the first id whatever its layer; the strict comparison then keeps the
    // earlier one on a tie.
    if (top.empty() || layer > topLayer) {
      top = id;
      topLayer = layer;
    }
  }
  return top;
}

// Turns off what lies beneath the new popup: the panel and popups of lower layers. The new popup's
// own buttons come on after this event. If nothing is recorded, as with a lone tutorial popup, the
// panel keeps its buttons.
void GuiPanelManager::OnOpenedPopup(const std::string& id) {
  if (!openedPopups_.empty()) {
    if (GuiPanel* current = PanelOf(currentPanel_)) current->DeactiveButtons();
  }
  int layer = LayerOf(id);
  for (const std::string& open : openedPopups_) {
    if (LayerOf(open) < layer) {
      if (GuiPopupData* popup = GetLoadedPopupWithId(open); popup && popup->panel) popup->panel->DeactiveButtons();
    }
  }
}

void GuiPanelManager::OnClosedPopup(const std::string& id) {
  // Erased first, so that GetTopPopup below yields the popup that is now uppermost and gets its
  // buttons back.
  std::erase(openedPopups_, id);
  if (openedPopups_.empty()) {
    if (GuiPanel* current = PanelOf(currentPanel_)) current->ActiveButtons();
  }
  std::string top = GetTopPopup();
  if (!top.empty()) {
    if (GuiPopupData* popup = GetLoadedPopupWithId(top); popup && popup->panel) popup->panel->ActiveButtons();
  }
  StartRoutine(RetryQueuedPopups());
}

// Waits a frame because the closing popup is still active while its event runs, then opens at most
// one queued request.
engine::Routine GuiPanelManager::RetryQueuedPopups() {
  co_await engine::NextFrame{};
  auto best = requestToOpenPopups_.end();
  int bestLayer = notValidLayer;
  for (auto it = requestToOpenPopups_.begin(); it != requestToOpenPopups_.end(); ++it) {
    int layer = LayerOf(it->id);
    // Strictly greater, so the oldest request wins within a layer: queued layers 1, 3, 3 pick the
    // first 3.
    if (layer > bestLayer) {
      best = it;
      bestLayer = layer;
    }
  }
  // Trying the highest layer is enough: whatever blocks it blocks the lower ones as well.
  if (best == requestToOpenPopups_.end() || IsBlockedByOpenPopup(bestLayer)) co_return;
  // Copied out because the erase below destroys the list node.
  RequestToOpenPopup request = *best;
  requestToOpenPopups_.erase(std::find(requestToOpenPopups_.begin(), requestToOpenPopups_.end(), request));
  co_await OpenPopupSequence(request.id, request.messages);
}

}  // namespace game
