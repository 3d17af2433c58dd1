#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/level/level_file.h"
#include "game/level/qov_level_data.h"
#include "game/level/vrel_atlas.h"

namespace game {

/// Owns the level on screen in the scene "Game": its grid, its record, its
/// finish cell and markers. Loads level files (own and downloaded ones from
/// the data folder, built-in ones from "Levels/"), saves the level the
/// editor changes and changes the grid's size for the editor. Main thread.
class LevelManager : public engine::Behaviour {
 public:
  static constexpr float GRID_SIZE = 2.1f;
  static constexpr float GRID_HALF_SIZE = 1.05f;
  static constexpr int kNewWidth = 32;
  static constexpr int kNewHeight = 8;
  static constexpr int kNewFinalPointX = 22;
  static constexpr int kNewFinalPointY = 0;

  enum class SaveResult { Failed, Replaced, Created };

  /// The scene's manager: the one created last, else the first found.
  static LevelManager* Instance();

  /// The data folder followed by "/".
  static std::string LevelPath();
  /// Whether a level name can name a file: not empty, no path separators or
  /// control characters, not hidden (leading "."), at most 200 bytes.
  static bool IsValidLevelName(std::string_view levelName);
  /// LevelPath + name + ".bytes"; nothing (with a log line) for a name that
  /// IsValidLevelName refuses, so outside names never leave the data folder.
  static std::optional<std::filesystem::path> LevelFilePath(std::string_view levelName);

  const std::shared_ptr<VrelAtlas>& Atlas() const { return vrelAtlas; }
  /// Shares `grid`'s cells and links from now on; the finish column becomes
  /// width - 10 and the finish row at most height - 2; the items are rebuilt.
  /// A grid below 32 by 8 is first grown to it (keeping its cells); one
  /// beyond the maxima is refused with a log line, the level unchanged.
  void SetAtlas(VrelAtlas& grid);
  int Width() const { return width; }
  int Height() const { return height; }
  /// Set the size through GetValidWidth / GetValidHeight, keeping the cells
  /// that fit; the items are always rebuilt.
  void SetWidth(int value);
  void SetHeight(int value);
  /// Growing clamps to 32..maxWidth; shrinking stops at 32 and never cuts an
  /// occupied column. Likewise for rows with 8..maxHeight.
  int GetValidWidth(int size) const;
  int GetValidHeight(int size) const;
  /// Keeps the maxima within 32..32767 and 8..32767, and never below the
  /// level's size, so whatever is on screen saves to a file that reads back.
  void SetMaxSize(int maxWidth, int maxHeight);
  LevelLimits Limits() const { return {maxWidth, maxHeight}; }

  /// clear, or no grid yet: a new empty grid of width by height; otherwise
  /// the grid is resized keeping its cells, and links that end up with their
  /// anchor or child outside it are dropped.
  void CreateCanvasMap(bool clear);

  QOVLevelData& ActualLevel() { return actualLevelData; }
  bool ChangedSinceLastBackup() const { return changedSinceLastBackup; }
  int FinalPointX() const { return finalPointX; }
  int FinalPointY() const { return finalPointY; }
  engine::GameObject* FinalPoint() const { return finalPoint.Get(); }
  engine::GameObject* SpawnPoint() const { return spawnPoint.Get(); }
  engine::GameObject* RecordPoint() const { return recordPoint.Get(); }

  /// Reads the level into a new grid: an own or downloaded level
  /// (customlevel) from its file, else the asset "Levels/" + name. A missing,
  /// unnamable or damaged level (logged) becomes a new empty 32 by 8 level
  /// with the finish at (22, 0). Then the items are rebuilt, OnLevelLoaded is
  /// raised and the level counts as unchanged. True when a file was read.
  bool LoadLevel(std::string_view levelName, bool customlevel);
  /// Writes the level as a VER_4 file in the data folder, atomically; links
  /// outside the grid are dropped first (logged), so the file reads back as
  /// the level on screen. Once
  /// it is on disk and the level had changed, its stored "_stars" become 0
  /// and "_Validated" false, the profile is saved and OnChangedLevelSaved is
  /// raised.
  /// Failed (logged) when the name cannot name a file or the write failed;
  /// the level then still counts as changed.
  SaveResult SaveLevel();
  /// Moves the finish to row y, kept within the grid's rows (a row outside
  /// is logged and the nearest one taken).
  void SetFinalPoint(int y);
  /// What every build of the items does to the level's data: marks the
  /// level changed and raises OnAtlasChanged.
  void UpdateItemsFromAtlas();

  /// Raised at once at the end of every build of the items.
  engine::Event<> OnAtlasChanged;
  /// Raised at once at the end of every LoadLevel.
  engine::Event<> OnLevelLoaded;
  /// Raised at once by SaveLevel, with the level's name, after a changed
  /// level was written: its stars and validation no longer hold.
  engine::Event<const std::string&> OnChangedLevelSaved;

  /// Scene content: the finish, spawn and record markers.
  engine::Handle<engine::GameObject> finalPoint;
  engine::Handle<engine::GameObject> spawnPoint;
  engine::Handle<engine::GameObject> recordPoint;

 protected:
  void Awake() override;
  /// Reads the waiting "Level" messages into the record (and the scene mode),
  /// loads the level it names (an own level when it has no number), takes
  /// its colour from the configured world and hides the record marker of a
  /// level with stars.
  void Start() override;
  void OnDestroy() override;

 private:
  void ReadLevelMessages();
  void MoveFinalPoint();

  static engine::Handle<LevelManager> instance;

  std::int16_t maxWidth = 1000;
  std::int16_t maxHeight = 150;
  int width = kNewWidth;
  int height = kNewHeight;
  int finalPointX = kNewFinalPointX;
  int finalPointY = kNewFinalPointY;
  bool changedSinceLastBackup = false;
  QOVLevelData actualLevelData;
  std::shared_ptr<VrelAtlas> vrelAtlas = std::make_shared<VrelAtlas>(kNewWidth, kNewHeight);
};

}  // namespace game
