/*
 * Starts the menu scene and looks after its canvas while the cross-promotion panel is up. At
 * start, waiting messages can replace the default first panel and supply its values; the panel
 * opens before the transition effect is hidden. The canvas switches to overlay mode on request and
 * returns to camera mode when the other panel reports that it has closed.
 */
#include "game/screens/vrel_panel_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "game/foundation/messenger.h"
#include "game/foundation/scene_messages.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/services/analytics_manager.h"
#include "game/services/more_games_panel_controller.h"

namespace game {

void VrelPanelManager::Start() {
  SetupInputModules();
  LoadPreloadedScreens();
  if (effectRoot) effectRoot->SetActive(true);
  std::string id = initiallyOpen.id;
  std::shared_ptr<ValueTable> values;
  if (Messenger* messenger = Messenger::Instance()) {
    for (const ValueTable& message : messenger->ReceiveMessage(GuiMessage::kId)) {
      // With several messages waiting, the last one that names a panel wins, while their values
      // are merged into one table.
      if (auto panel = message.GetString(GuiMessage::kOpenPanel)) id = *panel;
      if (auto table = message.Get<ValueTable>(GuiMessage::kOpenPanelMessage)) {
        // Created on first need, so the panel receives a null pointer when no message carries
        // values.
        if (!values) values = std::make_shared<ValueTable>();
        for (const auto& [key, value] : table->values()) values->Set(key, value);
      }
    }
  }
  OpenPanel(id, std::move(values));
  if (TransitionEffectHandler* ink = TransitionEffectHandler::Instance()) ink->Hide();
  // Clears any pause or slowdown still in force from the previous scene.
  engine::Time::SetTimeScale(1);
}

void VrelPanelManager::OnButtonOpensPanel(const std::string& id) {
  if (id == ScreenIds::kOnlineLevelsPanel) AnalyticsManager::LogEvent("openOnlinePanel");
  if (id == ScreenIds::kOwnLevelsPanel) AnalyticsManager::LogEvent("openOwnLevelPanel");
}

void VrelPanelManager::OpenMoreGames(engine::GameObject& canvasToKill) {
  canvas = canvasToKill.GetComponent<engine::ui::Canvas>();
  if (canvas) canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceOverlay;
  if (MoreGamesPanelController* moreGames = MoreGamesPanelController::Instance()) {
    // Dropping the earlier subscription keeps repeated openings down to one reset per close.
    moreGamesHidden_.Disconnect();
    moreGamesHidden_ = moreGames->hidePanelEvent().Add([self = engine::Handle<VrelPanelManager>(this)] {
      if (self) self->ResetCanvas();
    });
  }
}

void VrelPanelManager::ResetCanvas() {
  moreGamesHidden_.Disconnect();
  if (canvas) canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceCamera;
}

}  // namespace game
