#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/services/more_games_settings.h"

namespace engine {
class Camera;
class GameObject;
class Texture;
}  // namespace engine

namespace engine::ui {
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

class GameBox;
class InternetChecker;
class MoreGamesDataDownloader;

/// The maker's cross-promotion panel: a header, a list of the maker's other
/// games (one tile each, with store and trailer buttons), a spinner while
/// the list loads and a line when it cannot. It lives for the whole app on
/// its own canvas above every screen; `Instance` builds it on first use.
/// A failed, unreadable or headless list shows its line and lets the player
/// close the panel at once, so the panel never waits for ever. Main thread.
class MoreGamesPanelController : public engine::SingletonBehaviour<MoreGamesPanelController, engine::SingletonRules{
    .persistent = true}> {
 public:
  static constexpr const char* kResource = "More Games Panel";
  static constexpr int kSortingOrder = 400;
  static constexpr float kDragThreshold = 20;
  /// The close action unlocks this long after the tiles begin to come in.
  static constexpr double kCloseDelay = 2;
  static constexpr double kFirstEntranceDelay = 0.65;
  /// The maker's web site (`OpenUrl` 1).
  static constexpr const char* kWebSite = "https://www.kelvaron.com/";

  /// Registers the "More Games Panel" template.
  static void RegisterTemplate();
  /// The panel; built from its template when there is none (null without
  /// the template).
  static MoreGamesPanelController* Instance();

  void Show();
  /// Closes the panel once the close action is unlocked; nothing before.
  void Hide();
  bool IsShowPanel() const;
  bool isSuccessDataDownloaded() const { return jsonReadSuccess; }
  void OpenUrl(int id);
  void StartDataDownload();

  /// Raised at once when the panel shows, hides, and when a list is read.
  engine::Sink<> showPanelEvent() { return engine::Sink(showPanelEvent_); }
  engine::Sink<> hidePanelEvent() { return engine::Sink(hidePanelEvent_); }
  engine::Sink<> dataDownloadSuccessEvent() { return engine::Sink(dataDownloadSuccessEvent_); }

  engine::Handle<engine::GameObject> rootPanel;
  engine::Handle<engine::ui::RawImage> headerImage;
  engine::Handle<engine::ui::Text> headerText;
  engine::Handle<engine::GameObject> loadingAnimation;
  engine::Handle<engine::ui::Text> noInternetConnection;
  engine::Handle<engine::ui::ScrollRect> scrollRect;
  engine::Handle<GameBox> sampleGameBox;
  engine::Handle<MoreGamesDataDownloader> dataDownloader;
  engine::Handle<InternetChecker> internetChecker;
  std::vector<engine::Handle<GameBox>> gameBoxList;
  bool jsonReadSuccess = false;
  bool activeQuitButton = false;

 protected:
  void OnAwake() override;
  void Start() override;
  void Update() override;

 private:
  struct CameraConfig {
    engine::Handle<engine::Camera> camera;
    engine::Rect rect;
  };

  void OnListReady();
  void OnListFailed(bool retrying);
  void ShowHeaderPicture(const std::shared_ptr<engine::Texture>& texture);
  void ShowTilePicture(const std::shared_ptr<engine::Texture>& texture, int id);
  void ShowLine(const char* key);
  void CreateGameBoxes();
  engine::Routine EntranceAnimations(double delay);
  engine::Routine DebugLoop();

  engine::Event<> showPanelEvent_, hidePanelEvent_, dataDownloadSuccessEvent_;
  engine::ScopedConnection listReady_, listFailed_, tilePicture_;
  std::vector<CameraConfig> cameraList_;
  MoreGamesSettings settings_;
  float oldPixelDragThreshold_ = 10;
  bool tilesBuilt_ = false;
};

}  // namespace game
