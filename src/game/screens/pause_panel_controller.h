#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/value_table.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class ToggleButton;
class UICharacterController;

/// The level scene's pause: it holds the game clock, shows the level's title,
/// the selected blob asleep and the music and sound switches, and leads back
/// into the run, to a fresh start (to the editor after a test run) or to the
/// map. A run that ends while it is shown goes on to its end when the player
/// resumes.
class PausePanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kPausePanel;

  static void RegisterTemplate();

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;
  void OnWillClosed(const std::string& screenId) override;

  void ResumeButton();
  void RestartButton();
  void MapButton();
  void OnMusicToggle(std::int32_t state);
  void OnSoundToggle(std::int32_t state);

  float prevTimeScale() const { return prevTimeScale_; }
  const std::optional<ValueTable>& resumeMessage() const { return resumeMessage_; }

  engine::Handle<engine::ui::Image> restartButton;
  std::shared_ptr<engine::Sprite> restart;
  std::shared_ptr<engine::Sprite> paint;
  engine::Handle<engine::ui::RectTransform> blobHolder;
  engine::Handle<UICharacterController> selectedBlobController;
  engine::Handle<ToggleButton> musicToggle;
  engine::Handle<ToggleButton> soundToggle;
  engine::Handle<engine::ui::Text> levelText;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameEnding(bool win);
  void SendQuitAnalytics() const;

  float prevTimeScale_ = 1;
  std::optional<ValueTable> resumeMessage_;
  engine::ScopedConnection ending_;
};

}  // namespace game
