#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/online/map_data_struct.h"
#include "game/online/online_screen_parts.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// One row of the level lists: a level's name, author, place or rank and
/// stars. A tap downloads an online level that is not on the device yet, and
/// opens the level's description once it is.
class LevelEditorItem : public engine::Behaviour {
 public:
  enum class Look { Wide, Daily };
  /// A row of the lists' look under `parent`, its tap bound to LoadLevel;
  /// its level is set before its first frame.
  static LevelEditorItem* Build(engine::ui::RectTransform& parent, Look look);
  /// A wide row of an own level file on this device, without a place number.
  static LevelEditorItem* BuildOwn(engine::ui::RectTransform& parent, const std::string& name, const std::string& by);

  /// The stored vertical place of the last row tapped, so a list opens near it.
  static constexpr const char* kContainerPositionKey = "CurrentContainerPosition";

  engine::Handle<engine::ui::Text> levelNameText;
  engine::Handle<engine::ui::Text> by;
  MapDataStruct level;
  int levelNumber = 0;
  bool localLevel = false;
  std::string fileName;
  OnlineScreenParts::StarToggles stars;
  engine::Handle<engine::ui::Image> rankImage;
  engine::Handle<engine::GameObject> number;
  engine::Handle<engine::ui::Text> numberText;
  engine::Handle<engine::GameObject> downloadedIcon, downloadingIcon, playIcon;
  /// Never set: a row's level travels under its own name and id.
  std::string levelID;

  void SetStars(int activatedStars);
  void Download(std::function<void(bool)> results);
  std::string GetFileName() const;
  /// The row's tap.
  void LoadLevel();
  /// The developer's upload of the row's own level.
  void UploadLevel();
  /// Whether the row's level is on the device.
  bool IsOnDevice() const;

 protected:
  void Start() override;

 private:
  void ShowIcons(bool downloading, bool downloaded, bool play);
};

}  // namespace game
