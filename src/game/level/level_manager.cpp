/*
 * Runs one level in its scene: takes the posted messages, reads the level or begins a blank one,
 * has the builder turn the grid into objects, answers lookups by cell, and resizes and saves the
 * level. The grid is what gets edited and saved, and the objects follow it only when
 * UpdateItemsFromAtlas runs, so a change to the grid has to be followed by that call. The size and
 * the finish cell are kept beside the grid and must change together with it. In Start the messages
 * come first, because the name and number in them decide what is loaded.
 */
#include "game/level/level_manager.h"

#include <algorithm>
#include <utility>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/storage/atomic_file.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/screen_ids.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"
#include "game/level/level_message.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

// Counted in bytes, not characters: a name of three-byte UTF-8 characters ends at 66 of them.
constexpr std::size_t kMaxLevelNameBytes = 200;
// The finish column follows the right edge: a level 80 cells wide has it at column 70.
constexpr int kFinishFromRight = 10;
constexpr int kFinishBelowTop = 2;

// What the built items of a type add to the level's record; glass
// platforms, springs and the liquid without a bank (vial 2) count nothing.
void CountItems(QOVLevelData& data, ItemType type, std::int32_t count) {
  switch (type) {
    case ItemType::Platform:
    case ItemType::PlatformMoveUp:
    case ItemType::PlatformMoveUpInverse:
    case ItemType::PlatformInverse:
    case ItemType::FloatingPlatform:
    case ItemType::FloatingPlatformInverse: data.numberOfPlatfroms += count; break;
    case ItemType::PickupCoin: data.numberOfCoins += count; break;
    case ItemType::PickupVial0: data.numberOfGreenVials += count; break;
    case ItemType::PickupVial1: data.numberOfBlueVials += count; break;
    case ItemType::PickupVial3: data.numberOfRedVials += count; break;
    case ItemType::PickupVial4: data.numberOfPinkVials += count; break;
    case ItemType::RecipeSnippet: data.numberOfRecipeSnippets += count; break;
    case ItemType::Blueprint: data.numberOfBlueprint += count; break;
    default: break;
  }
}

void SizeSprite(engine::GameObject* object, engine::Vec2 size) {
  if (auto* sprite = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr) sprite->SetSize(size);
}

void SizeCollider(engine::GameObject* object, engine::Vec2 size) {
  if (auto* box = object ? object->GetComponent<engine::BoxCollider2D>() : nullptr) {
    box->SetSize(size);
    // Half the size as offset puts the box's lower-left corner on the object's origin: 40 by 30
    // gets the offset (20, 15).
    box->SetOffset(size / 2.0f);
  }
}

}  // namespace

void LevelManager::OnAwake() {
  if (engine::GameObject* record = recordPoint.Get()) {
    const LocalizationManager* localization = LocalizationManager::Instance();
    // Simplified Chinese has its own text; any other language, or none set, shows "Record".
    const bool chinese = localization && localization->CurrentLanguage() &&
                         localization->CurrentLanguage()->Id() == SystemLanguage::ChineseSimplified;
    if (auto* text = record->GetComponentInChildren<engine::TextRenderer>(true)) text->SetText(chinese ? "新记录" : "Record");
  }
}

void LevelManager::Start() {
  ReadLevelMessages();
  InitTutorialController();
  // A negative number marks an own level, read from the player's files; otherwise the level is a
  // built-in asset.
  LoadLevel(actualLevelData.levelName, actualLevelData.levelNumber < 0);
  if (actualLevelData.worldIndex >= 0) {
    std::string name;
    int unlockStar = 0;
    int gateIndex = 0;
    const ConfigDatabase* config = ConfigDatabase::Instance();
    if (!config || !config->GetLevelData(actualLevelData.levelNumber + 1, actualLevelData.worldIndex, name, unlockStar,
                                         gateIndex)) {
      // A failed lookup counts as gate 0, whatever it may have written to gateIndex.
      gateIndex = 0;
    }
    // Done after LoadLevel, so for a level that belongs to a world the gate's colour replaces the
    // one read from the file.
    actualLevelData.SetColor(gateIndex);
  }
  // The record marker stays only while no stars are stored under the level's name. SaveLevel sets
  // them back to 0 when it saves a changed level.
  if (ProtectedPlayerPrefs::GetInt(actualLevelData.levelName + "_stars", 0) > 0 && recordPoint) {
    recordPoint->SetActive(false);
  }
  // Needs the built items, whose positions the hints are placed over, so it comes after LoadLevel.
  PlaceHints();
}

void LevelManager::ReadLevelMessages() {
  Messenger* messenger = Messenger::Instance();
  GameStateController* controller = GameStateController::Instance();
  std::vector<ValueTable> messages = messenger ? messenger->ReceiveMessage(LevelMessage::kId) : std::vector<ValueTable>{};
  // A scene opened without any level message becomes the editor.
  if (messages.empty() && controller) controller->SetSceneMode(SceneMode::Edit);
  // Later messages overwrite what earlier ones set. The messenger is used unchecked inside the
  // loop because without one the list is empty.
  for (ValueTable& message : messages) {
    actualLevelData.backPanel = message.GetText(LevelMessage::kFromPanel).value_or(ScreenIds::kLevelSelectorPanel);
    if (!message.Has(LevelMessage::kActualLevel) && !message.Has(LevelMessage::kEditorMode)) {
      // Not for this scene: it goes on to the next one instead of being lost.
      messenger->SendMessageToNextScene(std::move(message));
      continue;
    }
    if (auto name = message.GetText(LevelMessage::kActualLevel)) actualLevelData.levelName = *name;
    auto number = message.Get<int>(LevelMessage::kLevelNumber);
    // The -1 is what Start takes as the sign of an own level.
    actualLevelData.levelNumber = number.value_or(-1);
    // Level 50 still gives 5 fails before the skip, level 51 gives 10. A message without a number
    // leaves the controller's value alone.
    if (number && controller) controller->failsLeftUntilSkip = *number <= 50 ? 5 : 10;
    actualLevelData.worldIndex = message.Get<int>(LevelMessage::kWorldIndex).value_or(-1);
    if (auto author = message.GetText(LevelMessage::kAuthor)) actualLevelData.author = *author;
    if (auto editor = message.Get<bool>(LevelMessage::kEditorMode); editor && controller) {
      controller->SetSceneMode(*editor ? SceneMode::Edit : SceneMode::Play);
    }
  }
}

std::string LevelManager::LevelPath() { return engine::Application::persistentDataPath().string() + "/"; }

// The name becomes part of a path, so separators and a leading dot are refused: neither "a/b" nor
// ".." passes. LoadLevel applies the same test to built-in names before it forms the asset path.
bool LevelManager::IsValidLevelName(std::string_view levelName) {
  if (levelName.empty() || levelName.size() > kMaxLevelNameBytes || levelName.front() == '.') return false;
  return std::none_of(levelName.begin(), levelName.end(), [](char c) {
    // Where char is signed, the bytes of a non-ASCII UTF-8 name are negative and would count as
    // control characters without this cast.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || c == '/' || c == '\\';
  });
}

std::optional<std::filesystem::path> LevelManager::LevelFilePath(std::string_view levelName) {
  if (!IsValidLevelName(levelName)) {
    engine::Log::Error("Level name '", levelName, "' cannot name a level file");
    return std::nullopt;
  }
  // The name "abc" gives "abc.bytes" directly in the persistent data folder.
  return std::filesystem::path(LevelPath() + std::string(levelName) + ".bytes");
}

// 32767 is the largest value of the 16-bit fields, so the casts cannot wrap: a request for 40000
// gives 32767. The lower bound keeps each maximum at or above the least level size, which the
// clamps in GetValidWidth and GetValidHeight rely on.
void LevelManager::SetMaxSize(int newMaxWidth, int newMaxHeight) {
  // Never below the level on screen: its next save must read back.
  maxWidth = static_cast<std::int16_t>(std::clamp(std::max(newMaxWidth, width), LevelLimits::kMinWidth, 32767));
  maxHeight = static_cast<std::int16_t>(std::clamp(std::max(newMaxHeight, height), LevelLimits::kMinHeight, 32767));
}

// Reads width and height, so callers set them first. With `clear`, or without a grid, a new one
// replaces the old; otherwise the same grid object is resized and the pointers that items hold to
// it stay valid.
void LevelManager::CreateCanvasMap(bool clear) {
  if (!vrelAtlas || clear) {
    ReplaceAtlas(std::make_shared<VrelAtlas>(width, height));
  } else {
    vrelAtlas->Resize(width, height, true);
    // A link anchored on an empty cell of a cut column has no item left;
    // the file could not keep it.
    vrelAtlas->DropLinksOutside();
  }
}

void LevelManager::MoveFinalPoint() {
  if (finalPoint) finalPoint->transform().SetPosition({finalPointX * GRID_SIZE, finalPointY * GRID_SIZE, 0});
}

void LevelManager::SetFinalPoint(int y) {
  const int row = std::clamp(y, 0, height - 1);
  if (row != y) {
    engine::Log::Warning("Finish row ", y, " lies outside the ", height, " rows of the level; row ", row, " used");
  }
  // The row is stored before the move, which reads it, and the shadows are refreshed last because
  // they depend on the new row.
  finalPointY = row;
  MoveFinalPoint();
  UpdateFinalPoint();
}

void LevelManager::ReplaceAtlas(std::shared_ptr<VrelAtlas> grid) {
  // The items of the last build still point at the old grid until the next
  // build re-initialises them, and those it drops until they are freed at the
  // end of the frame: it stays alive until the grid is replaced again.
  retiredAtlas_ = std::exchange(vrelAtlas, std::move(grid));
}

void LevelManager::RegisterCatalogue(std::vector<ElemGroup> groups) {
  catalogue.Register(std::move(groups));
  // The next build must remake everything, since items in place may come from templates that have
  // been replaced. Nothing is built here.
  catalogueChanged_ = true;
}

// Tells the builder which runs to leave out. In the editor the answer is false for every run, so a
// collectible the player already owns can still be seen and edited there.
bool LevelManager::IsOwnedCollectible(const CreationData& run) const {
  // Asked for every run of a build: the cheap test first.
  if (run.type != ItemType::RecipeSnippet && run.type != ItemType::Blueprint) return false;
  const GameStateController* state = GameStateController::Instance();
  if (!state || state->sceneMode() != SceneMode::Play) return false;
  if (run.type == ItemType::RecipeSnippet) {
    // Stored per level name, so collecting the snippet in one level does not hide it in another.
    return ProtectedPlayerPrefs::GetBool(actualLevelData.levelName + "_DNA_Collected", false);
  }
  if (run.type == ItemType::Blueprint) {
    const ConfigDatabase* config = ConfigDatabase::Instance();
    // Without the configuration the blueprint's type is unknown, and the run is built.
    if (!config) return false;
    const int world = actualLevelData.worldIndex;
    const int level = actualLevelData.levelNumber;
    const UnlockableItems blueprint = config->GetBlueprintTypeByLevelNumber(world, level);
    const int owned = ProtectedPlayerPrefs::GetInt("Blueprint_" + std::to_string(static_cast<int>(blueprint)), 0);
    // Left out for either of two reasons: the player already owns this type of blueprint, or the
    // configuration does not want one in this level.
    return owned > 0 || !config->NeedSetBlueprint(world, level);
  }
  return false;
}

// Brings the objects, the counts and the finish in line with the grid. The counts are cleared
// first and filled from the builder's result, and listeners are told only after that, so they see
// the figures of the new build.
void LevelManager::UpdateItemsFromAtlas() {
  if (!vrelAtlas) return;
  // CountItems only adds, so without this reset each build would add its items to those of the
  // last.
  actualLevelData.ResetData();
  catalogue.ResetLimitedItems();
  UpdateFixGround();
  // Owned collectibles are left out and items set themselves up by the
  // mode: only the editor's builds in an unchanged mode may leave alone
  // what they do not reach.
  const GameStateController* state = GameStateController::Instance();
  const std::optional<SceneMode> mode = state ? std::optional<SceneMode>(state->sceneMode()) : std::nullopt;
  // A build in play mode always covers everything, as does the first one after a switch from play
  // to edit or after new templates. A second build in the editor covers only the changes. With no
  // controller both modes are empty and compare equal.
  const bool sameSetUp = !catalogueChanged_ && mode == builtMode_ && (!mode || *mode == SceneMode::Edit);
  builder.Rebuild(
      *vrelAtlas, gameObject().transform(), catalogue,
      [this](const CreationData& run) { return IsOwnedCollectible(run); },
      sameSetUp ? LevelBuilder::Scope::Changes : LevelBuilder::Scope::Everything);
  builtMode_ = mode;
  catalogueChanged_ = false;
  // An int counter is needed to get past 0xFF: a single byte would wrap to 0 and never end the
  // loop. Codes with nothing built give a count of 0 and are skipped.
  for (int code = 0; code <= 0xFF; ++code) {
    const auto type = static_cast<ItemType>(code);
    if (const std::size_t count = builder.CountOf(type)) {
      catalogue.IncrementLimitedType(type, static_cast<std::uint32_t>(count));
      CountItems(actualLevelData, type, static_cast<std::int32_t>(count));
    }
  }
  onAtlasChanged_.Raise();
  UpdateFinalPoint();
  // Set by every build, even one that changed nothing; LoadLevel clears it again after its own
  // build.
  changedSinceLastBackup = true;
}

// Builds from the caller's grid under the caller's parent and leaves this level's counts and grid
// alone. That grid must outlive the items, which keep a pointer to it.
std::vector<LevelItem*> LevelManager::CreateItems(VrelAtlas& grid, engine::Transform* parent) const {
  return LevelBuilder::CreateItems(grid, parent, catalogue);
}

std::vector<LevelItem*> LevelManager::LiveItems() const {
  std::vector<LevelItem*> items = GetItems<LevelItem>();
  // Objects dropped by a build exist until the end of the frame; without this filter a lookup
  // right after an edit could return one of them.
  std::erase_if(items, [](LevelItem* item) { return item->gameObject().IsDestroying(); });
  return items;
}

// The first match in list order wins. An item with a pick area is tested by that area alone, not
// by its cells, and a child is returned as itself, whereas GetItems gives its parent instead.
LevelItem* LevelManager::GetItem(int x, int y, bool includeChildren) const {
  for (LevelItem* item : LiveItems()) {
    const ItemType type = item->Type();
    if (type == ItemType::ChildItem) {
      if (includeChildren && AreaHoldsCellCentre(*item->VisualArea(), x, y)) return item;
    } else if (auto area = item->VisualArea()) {
      if (AreaHoldsCellCentre(*area, x, y)) return item;
    } else if (item->IsOverLap(x, y)) {
      return item;
    }
  }
  return nullptr;
}

std::vector<LevelItem*> LevelManager::GetItems(int x, int y, int w, int h) const {
  std::vector<LevelItem*> found;
  for (LevelItem* item : LiveItems()) {
    if (item->Type() == ItemType::ChildItem) {
      // The cast relies on ItemType::ChildItem being reported only by LevelItemChild and classes
      // derived from it.
      auto* child = static_cast<LevelItemChild*>(item);
      LevelItem* parent = child->Parent();
      // A child stands for its parent here. A parent that already overlaps by its own cells is
      // skipped, because its own turn in the loop adds it and it would otherwise be listed twice.
      if (parent && !parent->IsOverLap(x, y, w, h) && child->IsVisualOverlap(x, y, w, h)) found.push_back(parent);
    } else if (auto area = item->VisualArea()) {
      if (AreaOverlapsCells(*area, x, y, w, h)) found.push_back(item);
    } else if (item->IsOverLap(x, y, w, h)) {
      found.push_back(item);
    }
  }
  return found;
}

// Distances run between y and an item's lowest row, and an item on row y itself counts with
// distance 0. From y = 5 upwards, items at rows 4, 7 and 9 give -1, 2 and 4: the first is passed
// over and the one at row 7 is returned. On a tie the item found first stays.
LevelItem* LevelManager::GetNearestItem(int x, int y, Neighbor direction) const {
  if (direction != Neighbor::Top && direction != Neighbor::Bottom) return nullptr;
  LevelItem* nearest = nullptr;
  int best = 0;
  for (LevelItem* item : LiveItems()) {
    if (item->Type() == ItemType::ChildItem) continue;
    // Only items whose columns include x count: one at column 3 with width 2 covers 3 and 4.
    if (x < item->PosX() || x >= item->PosX() + item->Width()) continue;
    const int distance = direction == Neighbor::Top ? item->PosY() - y : y - item->PosY();
    if (distance < 0) continue;
    if (!nearest || distance < best) {
      nearest = item;
      best = distance;
    }
  }
  return nearest;
}

// Only the first world has hints, each tied to one level number. Every item of a listed type gets
// its own copy of the template, raised by `above` world units, so level 6 shows one 10 units over
// each spike.
void LevelManager::PlaceHints() {
  if (actualLevelData.worldIndex != 0) return;
  struct Hint {
    int level;
    const char* key;
    float above;
    std::vector<ItemType> over;
  };
  static const std::vector<Hint> kHints = {
      {6, "ID_SPIKES_HINT", 10, {ItemType::Spike, ItemType::SpikeInverse}},
      {9, "ID_JETPACK", 5, {ItemType::PickupAntiGravity, ItemType::PickupJetPack}},
      {15, "ID_EJECTOR", 5, {ItemType::PlatformThrowUp, ItemType::PlatformThrowUpInverse}},
      {19, "ID_ANTIGRAVITY", 5, {ItemType::PickupAntiGravity, ItemType::PickupJetPack}},
  };
  auto it = std::find_if(kHints.begin(), kHints.end(),
                         [this](const Hint& h) { return h.level == actualLevelData.levelNumber; });
  if (it == kHints.end()) {
    // A level without an entry in the list hides the hint object already in the scene.
    if (engine::GameObject* shown = hint.Get()) shown->SetActive(false);
    return;
  }
  if (!engine::Resources::HasTemplate(kHintTemplate)) return;
  const LocalizationManager* localization = LocalizationManager::Instance();
  // Without a localization manager the key itself is shown as text.
  const std::string text = localization ? localization->GetString(it->key) : it->key;
  for (LevelItem* item : LiveItems()) {
    if (std::find(it->over.begin(), it->over.end(), item->Type()) == it->over.end()) continue;
    engine::GameObject* copy = engine::Resources::Instantiate(
        kHintTemplate, item->gameObject().transform().position() + engine::Vec3(0, it->above, 0), engine::Quat(1, 0, 0, 0));
    if (!copy) continue;
    if (auto* label = copy->GetComponentInChildren<engine::TextRenderer>(true)) label->SetText(text);
  }
}

void LevelManager::RestartLevel(bool onlyPlatforms) {
  // Visits direct children only, which is where UpdateItemsFromAtlas has the builder put the
  // items. Each item is reset before it is restarted, as LevelItem expects.
  for (engine::Transform* child : gameObject().transform().children()) {
    if (auto* item = child->gameObject().GetComponent<LevelItem>()) {
      item->ResetLevelItem();
      item->RestartLevelItem(onlyPlatforms);
    }
  }
  InitTutorialController();
}

void LevelManager::InitTutorialController() {
  const Profile* profile = Profile::Instance();
  // Once the profile's tutorial is at its end, no controller is created for any level.
  if (profile && profile->tutorialState == TutorailStates::end) return;
  if (engine::GameObject* old = tutorialController.Get()) engine::Destroy(old);
  // Cleared before the choice below, so a level without a tutorial is left with an empty handle
  // instead of one to the object being destroyed.
  tutorialController = nullptr;
  const char* controller = actualLevelData.levelNumber == 1   ? "TutorialControllerTap"
                           : actualLevelData.levelNumber == 3 ? "TutorialControllerHold"
                                                              : nullptr;
  if (controller && engine::Resources::HasTemplate(controller)) {
    tutorialController = engine::Resources::Instantiate(controller);
  }
}

// Counts the files that are own levels by name: "a.bytes" counts, while names with a ';' or
// "AUTOSAVE" in them do not. A folder that cannot be opened gives 0.
int LevelManager::CountOwnLevelFiles() {
  std::error_code ec;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Application::persistentDataPath(), ec)) {
    const std::string name = entry.path().filename().string();
    // front() needs a name that is not empty, which the extension test before it ensures.
    if (entry.path().extension() == ".bytes" && name.find(';') == std::string::npos &&
        name.find("AUTOSAVE") == std::string::npos && name.front() != '.') {
      ++count;
    }
  }
  return count;
}

void LevelManager::UpdateFixGround() {
  const float levelWidth = static_cast<float>(width) * GRID_SIZE;
  const float levelHeight = static_cast<float>(height) * GRID_SIZE;
  SizeSprite(ground.Get(), {levelWidth, 30});
  SizeCollider(ground.Get(), {levelWidth, 30});
  if (engine::GameObject* top = groundTop.Get()) {
    auto* sprite = top->GetComponent<engine::SpriteRenderer>();
    // One unit wider than the level, with the height kept as it is.
    SizeSprite(top, {levelWidth + 1, sprite ? sprite->size().y : 0});
    const engine::Vec3 p = top->transform().position();
    const float groundX = ground ? ground->transform().position().x : 0;
    // Half the level's width is added to x so that the strip is centred over the ground; y and z
    // stay.
    top->transform().SetPosition({groundX + levelWidth / 2, p.y, p.z});
  }
  if (engine::GameObject* wall = groundRight.Get()) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera 16:9 is assumed, which makes the wall about 53.3 units wide.
    const float aspect = camera ? camera->aspect() : 16.0f / 9.0f;
    const engine::Vec2 size{aspect * 30, levelHeight + 30};
    SizeSprite(wall, size);
    SizeCollider(wall, size);
    wall->transform().SetPosition({levelWidth, levelHeight, 0});
  }
}

// On row 0 the finish stands on the ground and all shadows show. Higher up, a shadow shows only
// where the grid has something in the cell right below it. The grid must exist by then.
void LevelManager::UpdateFinalPoint() {
  for (const auto& handle : fpShadow) {
    engine::GameObject* shadow = handle.Get();
    if (!shadow) continue;
    if (finalPointY <= 0) {
      shadow->SetActive(true);
      continue;
    }
    // Turns the shadow's world x into a column, dropping the fraction, so the shadow is judged by
    // the column it stands over.
    const int column = static_cast<int>(shadow->transform().position().x / GRID_SIZE);
    const ItemType below = vrelAtlas->GetAtlasItem(column, finalPointY - 1);
    shadow->SetActive(below != ItemType::Null);
    const engine::Vec3 local = shadow->transform().localPosition();
    // Over a pipe the shadow sits 0.4 lower than over other items.
    shadow->transform().SetLocalPosition({local.x, below == ItemType::Pipe ? -0.4f : 0.0f, 0});
  }
}

// Growing stops at maxWidth; shrinking stops at the last column in use. In a level 100 wide with
// its last item in column 79, asking for 60 gives 80, provided the least width is not above that.
int LevelManager::GetValidWidth(int size) const {
  if (size >= width) return std::clamp(size, LevelLimits::kMinWidth, static_cast<int>(maxWidth));
  const int lowest = std::max(size, LevelLimits::kMinWidth);
  for (int x = vrelAtlas->Width() - 1; x >= lowest; --x) {
    if (!vrelAtlas->IsAtlasRectEmpty(x, 0, 1, vrelAtlas->Height())) return x + 1;
  }
  return lowest;
}

int LevelManager::GetValidHeight(int size) const {
  if (size >= height) return std::clamp(size, LevelLimits::kMinHeight, static_cast<int>(maxHeight));
  const int lowest = std::max(size, LevelLimits::kMinHeight);
  for (int y = vrelAtlas->Height() - 1; y >= lowest; --y) {
    // Rows are tested from the top down, so the first one in use sets the height: row 24 in use
    // means at least 25 rows.
    if (!vrelAtlas->IsAtlasRectEmpty(0, y, vrelAtlas->Width(), 1)) return y + 1;
  }
  return lowest;
}

void LevelManager::SetWidth(int value) {
  const int v = GetValidWidth(value);
  if (v != width) {
    // Width and finish column change before CreateCanvasMap and MoveFinalPoint, which read them.
    width = v;
    finalPointX = v - kFinishFromRight;
    MoveFinalPoint();
    CreateCanvasMap(false);
  }
  // Runs even when the width stayed the same, so a refused resize still brings the objects in line
  // with the grid.
  UpdateItemsFromAtlas();
}

void LevelManager::SetHeight(int value) {
  const int v = GetValidHeight(value);
  if (v != height) {
    height = v;
    CreateCanvasMap(false);
    // A lower level pulls the finish down with it: cut from 40 to 30 rows, a finish at row 35
    // moves to row 28.
    finalPointY = std::clamp(finalPointY, 0, v - kFinishBelowTop);
    MoveFinalPoint();
  }
  UpdateItemsFromAtlas();
}

// Puts the content of another grid into the level. One that is too large is refused before
// anything changes; one that is too small is enlarged in place, so the caller's own grid grows
// too.
void LevelManager::SetAtlas(VrelAtlas& grid) {
  if (grid.Width() > maxWidth || grid.Height() > maxHeight) {
    engine::Log::Error("A ", grid.Width(), " by ", grid.Height(), " grid exceeds the level's ", maxWidth, " by ",
                       maxHeight, "; the level is kept as it is");
    return;
  }
  // Growing loses nothing, and a level smaller than the least size could
  // not be read back.
  if (grid.Width() < LevelLimits::kMinWidth || grid.Height() < LevelLimits::kMinHeight) {
    grid.Resize(std::max(grid.Width(), LevelLimits::kMinWidth), std::max(grid.Height(), LevelLimits::kMinHeight), true);
  }
  // The level's grid object stays the same one, so pointers held by items remain valid. The size
  // is then read back from it.
  vrelAtlas->Set(grid);
  width = vrelAtlas->Width();
  height = vrelAtlas->Height();
  finalPointX = width - kFinishFromRight;
  finalPointY = std::clamp(finalPointY, 0, height - kFinishBelowTop);
  MoveFinalPoint();
  UpdateItemsFromAtlas();
}

// A bad name, a missing file, an unreadable one and content the reader rejects all end in a new
// blank level and a false result. An empty name does so without an error message.
bool LevelManager::LoadLevel(std::string_view levelName, bool customlevel) {
  const LevelLimits limits = Limits();
  const std::size_t maxStored = LevelFile::MaxStoredSize(limits);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (!IsValidLevelName(levelName)) {
    if (!levelName.empty()) engine::Log::Error("Level name '", levelName, "' cannot name a level; starting a new one");
  } else if (customlevel) {
    // The name has passed the test above, so the path is present.
    auto path = LevelFilePath(levelName);
    std::error_code ec;
    // A missing file is not reported as an error; only one that exists but cannot be read is.
    if (std::filesystem::exists(*path, ec)) {
      bytes = engine::AtomicFile::Read(*path, maxStored);
      if (!bytes) engine::Log::Error("Level file '", path->string(), "' is unreadable or too large");
    }
  } else {
    const std::string asset = "Levels/" + std::string(levelName);
    if (engine::Resources::Exists(asset)) bytes = engine::Resources::LoadBytes(asset);
  }

  std::optional<LevelFileData> data;
  if (bytes) data = LevelFile::Read(*bytes, limits, levelName);
  if (data) {
    width = data->header.width;
    height = data->header.height;
    finalPointX = data->header.finalPointX;
    finalPointY = data->header.finalPointY;
    if (data->header.music) actualLevelData.music = *data->header.music;
    if (data->header.color) actualLevelData.SetColor(*data->header.color);
    MoveFinalPoint();
    // Moving the grid out leaves `data` itself filled, so has_value() below still reports success.
    ReplaceAtlas(std::make_shared<VrelAtlas>(std::move(data->atlas)));
  } else {
    // The size is set first because CreateCanvasMap makes the blank grid from it.
    width = kNewWidth;
    height = kNewHeight;
    finalPointX = kNewFinalPointX;
    finalPointY = kNewFinalPointY;
    CreateCanvasMap(true);
    MoveFinalPoint();
  }
  UpdateItemsFromAtlas();
  onLevelLoaded_.Raise();
  // Must follow the build, which sets the flag; otherwise a level just loaded would count as
  // changed and its next save would wipe its stars.
  changedSinceLastBackup = false;
  return data.has_value();
}

LevelManager::SaveResult LevelManager::SaveLevel() {
  const std::string& name = actualLevelData.levelName;
  auto path = LevelFilePath(name);
  if (!path) return SaveResult::Failed;
  std::error_code ec;
  // Asked before the write, after which the file would exist either way; it decides between
  // Created and Replaced.
  const bool existed = std::filesystem::exists(*path, ec);
  // Counted before the write, so the new level is the "+ 1".
  const int ownLevels = existed ? 0 : CountOwnLevelFiles();
  // Whoever set these links bypassed the grid's bounds; the file could not
  // keep them, so the level on screen drops them too and stays what is saved.
  auto outside = vrelAtlas->DropLinksOutside();
  if (!outside.empty()) {
    engine::Log::Warning("Level '", name, "': ", outside.size(), " link(s) outside the grid dropped before saving");
  }
  auto bytes = LevelFile::Write(actualLevelData.music, actualLevelData.color(), finalPointX, finalPointY, *vrelAtlas);
  // Empty bytes mean the level could not be encoded, and then the file is not touched. On either
  // failure the stars, the validation and the changed flag also stay as they were.
  if (bytes.empty() || !engine::AtomicFile::Write(*path, bytes)) {
    engine::Log::Error("Level '", name, "' could not be written to '", path->string(), "'; the old file is kept");
    return SaveResult::Failed;
  }
  // Only now that the new level is safely on disk do its old stars and its
  // validation go, until a test run validates it again.
  if (changedSinceLastBackup) {
    ProtectedPlayerPrefs::SetBool(name + "_Validated", false);
    ProtectedPlayerPrefs::SetInt(name + "_stars", 0);
    if (Profile* profile = Profile::Instance()) profile->Save(false);
    onChangedLevelSaved_.Raise(name);
  }
  changedSinceLastBackup = false;
  if (!existed) {
    // With four own levels counted before the write, the new one is reported as number 5.
    if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->LogEventNewOwnLevel(ownLevels + 1);
  }
  engine::Log::Info("====>>Save:", path->string());
  return existed ? SaveResult::Replaced : SaveResult::Created;
}

}  // namespace game
