#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/level/game_state_controller.h"
#include "game/level/item_catalogue.h"
#include "game/level/level_builder.h"
#include "game/level/level_file.h"
#include "game/level/qov_level_data.h"
#include "game/level/vrel_atlas.h"

namespace game {

/// Owns the level on screen in the scene "Game": its grid, its record, its
/// finish cell and markers. Loads level files (own and downloaded ones from
/// the data folder, built-in ones from "Levels/"), saves the level the
/// editor changes and changes the grid's size for the editor. Main thread.
/// The first to wake is the instance; a later one stays, unrecorded.
class LevelManager : public engine::SingletonBehaviour<LevelManager, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::Active}> {
 public:
  static constexpr float GRID_SIZE = 2.1f;
  static constexpr float GRID_HALF_SIZE = 1.05f;
  static constexpr int kNewWidth = 32;
  static constexpr int kNewHeight = 8;
  static constexpr int kNewFinalPointX = 22;
  static constexpr int kNewFinalPointY = 0;

  enum class SaveResult { Failed, Replaced, Created };

  /// The scene's manager: the first to wake, else the first active one found.
  static LevelManager* Instance() { return FindInstance(); }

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
  /// is logged and the nearest one taken), and shows the finish shadows that
  /// then stand on something.
  void SetFinalPoint(int y);
  /// Takes the item catalogue (scene content): the first template and the
  /// first limit of a type win.
  void RegisterCatalogue(std::vector<ElemGroup> groups);
  const std::vector<ElemGroup>& PanelGroups() const { return catalogue.PanelGroups(); }
  const ItemCatalogue& Catalogue() const { return catalogue; }
  /// Rebuilds the level's items from the grid, reusing the unchanged ones,
  /// leaving out the collectibles the player owns (in Play mode), recounting
  /// the limited types and the record's counters; tells the listening items,
  /// refits the frame and the finish shadows, marks the level changed and
  /// raises OnAtlasChanged. In the editor, with the mode and catalogue of the
  /// last build, only the columns around what changed since are rebuilt.
  void UpdateItemsFromAtlas();
  /// New items for `grid` under `parent` (none: the scene root), in build
  /// order: no reuse, no skips, no counting, no events.
  std::vector<LevelItem*> CreateItems(VrelAtlas& grid, engine::Transform* parent) const;

  /// The first item that covers the cell: a checkpoint by its visual area,
  /// another item by its cells, a child by its visual area only with
  /// includeChildren. Null for none.
  LevelItem* GetItem(int x, int y, bool includeChildren) const;
  /// Every item overlapping the rectangle, in scene order; a child's area
  /// that overlaps brings in its parent.
  std::vector<LevelItem*> GetItems(int x, int y, int w, int h) const;
  /// Of the items whose columns include x: the nearest whose lowest row is
  /// at or above y (Top) or at or below it (Bottom); null for other directions.
  LevelItem* GetNearestItem(int x, int y, Neighbor direction) const;
  /// Every active component of that kind among the level's objects.
  template <class T>
  std::vector<T*> GetItems() const {
    return gameObject().GetComponentsInChildren<T>();
  }
  /// The item built at that anchor cell in the last build, or null.
  LevelItem* BuiltItemAt(int x, int y) const { return builder.ItemAt(x, y); }

  bool IsExcludedType(ItemType type) const { return catalogue.IsExcludedType(type); }
  bool TryToGetLimitedItemCount(ItemType type, std::uint32_t& count, std::uint32_t& limit) const {
    return catalogue.TryToGetLimitedItemCount(type, count, limit);
  }
  bool GetCategoryAndIndex(ItemType type, int& category, int& index) const {
    return catalogue.GetCategoryAndIndex(type, category, index);
  }

  /// Resets every item for a new try (see LevelItem::RestartLevelItem), then
  /// sets the in-level tutorial up again.
  void RestartLevel(bool onlyPlatforms);
  /// Outside the tutorial's end: a fresh "TutorialControllerTap" for level 1
  /// and "TutorialControllerHold" for level 3, none for other levels.
  void InitTutorialController();
  /// On the first world's levels 6, 9, 15 and 19: a copy of the hint
  /// template with its text over each item it explains; on its other levels
  /// the scene's hint is switched off. The scene's start does this once the
  /// level is built.
  void PlaceHints();
  /// Own level files in the data folder (downloaded ones and autosaves left out).
  static int CountOwnLevelFiles();

  /// Refits the floor, its top strip and the right wall to the level's size.
  void UpdateFixGround();
  /// Shows the finish shadows that stand on something.
  void UpdateFinalPoint();

  /// Raised at once at the end of every build of the items, in the phase of
  /// the call that built them.
  engine::Sink<> OnAtlasChanged() { return engine::Sink(onAtlasChanged_); }
  /// Raised at once at the end of every LoadLevel, in its caller's phase.
  engine::Sink<> OnLevelLoaded() { return engine::Sink(onLevelLoaded_); }
  /// Raised at once by SaveLevel, with the level's name, after a changed
  /// level was written: its stars and validation no longer hold.
  engine::Sink<const std::string&> OnChangedLevelSaved() { return engine::Sink(onChangedLevelSaved_); }

  /// Scene content: the finish, spawn and record markers.
  engine::Handle<engine::GameObject> finalPoint;
  engine::Handle<engine::GameObject> spawnPoint;
  engine::Handle<engine::GameObject> recordPoint;
  /// Scene content: the hint text of the first world (switched off on its
  /// levels without hints), and the template its copies are made from.
  engine::Handle<engine::GameObject> hint;
  static constexpr const char* kHintTemplate = "LevelHint";
  /// Scene content: the frame of the level (floor, its top strip, the right
  /// wall) and the shadow decorations under the finish.
  engine::Handle<engine::GameObject> ground;
  engine::Handle<engine::GameObject> groundTop;
  engine::Handle<engine::GameObject> groundRight;
  std::vector<engine::Handle<engine::GameObject>> fpShadow;

 protected:
  /// Sets the record marker's text in the current language.
  void OnAwake() override;
  /// Reads the waiting "Level" messages into the record (and the scene mode),
  /// loads the level it names (an own level when it has no number), takes
  /// its colour from the configured world and hides the record marker of a
  /// level with stars.
  void Start() override;

 private:
  void ReadLevelMessages();
  void MoveFinalPoint();
  /// Whether a run of the level on screen is left out: the DNA or the
  /// blueprint the player already has, in Play mode.
  bool IsOwnedCollectible(const CreationData& run) const;
  /// The active items among the level's objects, less those being destroyed.
  std::vector<LevelItem*> LiveItems() const;
  /// A new grid object for the level (a load, a cleared canvas).
  void ReplaceAtlas(std::shared_ptr<VrelAtlas> grid);

  std::int16_t maxWidth = 1000;
  std::int16_t maxHeight = 150;
  int width = kNewWidth;
  int height = kNewHeight;
  int finalPointX = kNewFinalPointX;
  int finalPointY = kNewFinalPointY;
  bool changedSinceLastBackup = false;
  engine::Handle<engine::GameObject> tutorialController;
  QOVLevelData actualLevelData;
  ItemCatalogue catalogue;
  LevelBuilder builder;
  // The mode of the last build, and whether the catalogue changed since.
  std::optional<SceneMode> builtMode_;
  bool catalogueChanged_ = false;
  std::shared_ptr<VrelAtlas> vrelAtlas = std::make_shared<VrelAtlas>(kNewWidth, kNewHeight);
  std::shared_ptr<VrelAtlas> retiredAtlas_;
  engine::Event<> onAtlasChanged_;
  engine::Event<> onLevelLoaded_;
  engine::Event<const std::string&> onChangedLevelSaved_;
};

}  // namespace game
