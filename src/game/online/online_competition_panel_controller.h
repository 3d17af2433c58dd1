#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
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

class ProgressBar;
class RewardContainer;

/// One stage of the online competition: its bar, the purple stars it needs
/// and its crate.
struct LootSection {
  engine::Handle<ProgressBar> progressbar;
  int starCount = 5;
  engine::Handle<RewardContainer> rContainer;
};

/// "OnlineLevels Panel": the downloaded levels, the daily best and, on
/// request, the top list; the twelve-hour competition with its purple-star
/// bars and crates; the QR scanner. While a crate is open the back control,
/// the list rebuilds and the scan do nothing.
class OnlineCompetitionPanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kOnlineLevelsPanel;
  static constexpr const char* kFirstQrReadKey = "FirstQRRead";
  static constexpr std::int64_t kCompetitionTicks = 432'000'000'000;

  static OnlineCompetitionPanelController* Instance();
  /// Registers the "OnlineLevels Panel" template.
  static void RegisterTemplate();

  engine::Handle<engine::ui::Text> timer;
  std::vector<LootSection> lootSections;
  engine::Handle<engine::ui::RectTransform> container;
  engine::Handle<engine::ui::RectTransform> dailyContainer;
  engine::Handle<engine::ui::Text> purpleStarsText;
  /// Shown while the day has no best levels yet.
  engine::Handle<engine::GameObject> dailyEmpty;
  /// The rank pictures' colours of the daily rows, best first.
  std::vector<engine::Color> sprites;
  bool shareButtonPressed = false;
  engine::Handle<RewardContainer> openedContainer;
  /// The platform's camera permission. A desktop has no permission dialog:
  /// granted unless a test says otherwise.
  bool cameraPermission = true;
  std::string levelName;
  std::string levelID;

  bool rewardOpened() const { return static_cast<bool>(openedContainer); }

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;
  void OnBackButton();
  void InitMyLevels();
  void InitDailyBestButtons();
  void InitTopLevelButtons();
  void InitProgressbars();
  void TimerUpdate();
  void ReadLevelQr();
  void CheckForAndroid();
  void SelectLevel(const std::string& name);
  void SetLevelName(const std::string& name) { levelName = name; }

 protected:
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace game
