#include "game/level/level_manager.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/storage/atomic_file.h"
#include "game/foundation/messenger.h"
#include "game/foundation/screen_ids.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_message.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

constexpr std::size_t kMaxLevelNameBytes = 200;
constexpr int kFinishFromRight = 10;
constexpr int kFinishBelowTop = 2;

}  // namespace

engine::Handle<LevelManager> LevelManager::instance;

LevelManager* LevelManager::Instance() {
  if (!instance) instance = engine::FindObjectOfType<LevelManager>();
  return instance.Get();
}

void LevelManager::Awake() { instance = this; }

void LevelManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void LevelManager::Start() {
  ReadLevelMessages();
  LoadLevel(actualLevelData.levelName, actualLevelData.levelNumber < 0);
  if (actualLevelData.worldIndex >= 0) {
    std::string name;
    int unlockStar = 0;
    int gateIndex = 0;
    const ConfigDatabase* config = ConfigDatabase::Instance();
    if (!config || !config->GetLevelData(actualLevelData.levelNumber + 1, actualLevelData.worldIndex, name, unlockStar,
                                         gateIndex)) {
      gateIndex = 0;
    }
    actualLevelData.SetColor(gateIndex);
  }
  if (ProtectedPlayerPrefs::GetInt(actualLevelData.levelName + "_stars", 0) > 0 && recordPoint) {
    recordPoint->SetActive(false);
  }
}

void LevelManager::ReadLevelMessages() {
  Messenger* messenger = Messenger::Instance();
  GameStateController* controller = GameStateController::Instance();
  std::vector<ValueTable> messages = messenger ? messenger->ReceiveMessage(LevelMessage::kId) : std::vector<ValueTable>{};
  if (messages.empty() && controller) controller->SetSceneMode(SceneMode::Edit);
  for (ValueTable& message : messages) {
    actualLevelData.backPanel = message.GetText(LevelMessage::kFromPanel).value_or(ScreenIds::kLevelSelectorPanel);
    if (!message.Has(LevelMessage::kActualLevel) && !message.Has(LevelMessage::kEditorMode)) {
      // Not for this scene: it goes on to the next one instead of being lost.
      messenger->SendMessageToNextScene(std::move(message));
      continue;
    }
    if (auto name = message.GetText(LevelMessage::kActualLevel)) actualLevelData.levelName = *name;
    auto number = message.Get<int>(LevelMessage::kLevelNumber);
    actualLevelData.levelNumber = number.value_or(-1);
    if (number && controller) controller->failsLeftUntilSkip = *number <= 50 ? 5 : 10;
    actualLevelData.worldIndex = message.Get<int>(LevelMessage::kWorldIndex).value_or(-1);
    if (auto author = message.GetText(LevelMessage::kAuthor)) actualLevelData.author = *author;
    if (auto editor = message.Get<bool>(LevelMessage::kEditorMode); editor && controller) {
      controller->SetSceneMode(*editor ? SceneMode::Edit : SceneMode::Play);
    }
  }
}

std::string LevelManager::LevelPath() { return engine::Application::persistentDataPath().string() + "/"; }

bool LevelManager::IsValidLevelName(std::string_view levelName) {
  if (levelName.empty() || levelName.size() > kMaxLevelNameBytes || levelName.front() == '.') return false;
  return std::none_of(levelName.begin(), levelName.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || c == '/' || c == '\\';
  });
}

std::optional<std::filesystem::path> LevelManager::LevelFilePath(std::string_view levelName) {
  if (!IsValidLevelName(levelName)) {
    engine::Log::Error("Level name '", levelName, "' cannot name a level file");
    return std::nullopt;
  }
  return std::filesystem::path(LevelPath() + std::string(levelName) + ".bytes");
}

void LevelManager::SetMaxSize(int newMaxWidth, int newMaxHeight) {
  maxWidth = static_cast<std::int16_t>(std::clamp(newMaxWidth, LevelLimits::kMinWidth, 32767));
  maxHeight = static_cast<std::int16_t>(std::clamp(newMaxHeight, LevelLimits::kMinHeight, 32767));
}

void LevelManager::CreateCanvasMap(bool clear) {
  if (!vrelAtlas || clear) {
    vrelAtlas = std::make_shared<VrelAtlas>(width, height);
  } else {
    vrelAtlas->Resize(width, height, true);
  }
}

void LevelManager::MoveFinalPoint() {
  if (finalPoint) finalPoint->transform().SetPosition({finalPointX * GRID_SIZE, finalPointY * GRID_SIZE, 0});
}

void LevelManager::SetFinalPoint(int y) {
  finalPointY = y;
  MoveFinalPoint();
}

void LevelManager::UpdateItemsFromAtlas() {
  changedSinceLastBackup = true;
  OnAtlasChanged.Raise();
}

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
    if (!vrelAtlas->IsAtlasRectEmpty(0, y, vrelAtlas->Width(), 1)) return y + 1;
  }
  return lowest;
}

void LevelManager::SetWidth(int value) {
  const int v = GetValidWidth(value);
  if (v != width) {
    width = v;
    finalPointX = v - kFinishFromRight;
    MoveFinalPoint();
    CreateCanvasMap(false);
  }
  UpdateItemsFromAtlas();
}

void LevelManager::SetHeight(int value) {
  const int v = GetValidHeight(value);
  if (v != height) {
    height = v;
    CreateCanvasMap(false);
    finalPointY = std::min(finalPointY, v - kFinishBelowTop);
    MoveFinalPoint();
  }
  UpdateItemsFromAtlas();
}

void LevelManager::SetAtlas(VrelAtlas& grid) {
  vrelAtlas->Set(grid);
  width = vrelAtlas->Width();
  height = vrelAtlas->Height();
  finalPointX = width - kFinishFromRight;
  finalPointY = std::min(finalPointY, height - kFinishBelowTop);
  MoveFinalPoint();
  UpdateItemsFromAtlas();
}

bool LevelManager::LoadLevel(std::string_view levelName, bool customlevel) {
  const LevelLimits limits = Limits();
  // A stored file never needs to be much larger than what it inflates to.
  const std::size_t maxStored = 2 * LevelFile::MaxInflatedSize(limits) + 4096;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (!IsValidLevelName(levelName)) {
    if (!levelName.empty()) engine::Log::Error("Level name '", levelName, "' cannot name a level; starting a new one");
  } else if (customlevel) {
    auto path = LevelFilePath(levelName);
    std::error_code ec;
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
    vrelAtlas = std::make_shared<VrelAtlas>(std::move(data->atlas));
  } else {
    width = kNewWidth;
    height = kNewHeight;
    finalPointX = kNewFinalPointX;
    finalPointY = kNewFinalPointY;
    CreateCanvasMap(true);
    MoveFinalPoint();
  }
  UpdateItemsFromAtlas();
  OnLevelLoaded.Raise();
  changedSinceLastBackup = false;
  return data.has_value();
}

LevelManager::SaveResult LevelManager::SaveLevel() {
  const std::string& name = actualLevelData.levelName;
  auto path = LevelFilePath(name);
  if (!path) return SaveResult::Failed;
  std::error_code ec;
  const bool existed = std::filesystem::exists(*path, ec);
  auto bytes = LevelFile::Write(actualLevelData.music, actualLevelData.color(), finalPointX, finalPointY, *vrelAtlas);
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
    OnChangedLevelSaved.Raise(name);
  }
  changedSinceLastBackup = false;
  engine::Log::Info("====>>Save:", path->string());
  return existed ? SaveResult::Replaced : SaveResult::Created;
}

}  // namespace game
