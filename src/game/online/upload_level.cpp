/*
 * Registers and builds a scene that lists the player's own level files, each in a row with an
 * upload button. When the scene loads, the persistent objects are made first, then BuildScene lays
 * out the screen and hands the scroll content to the UploadLevel component. Its Start sets the
 * nickname and calls FillContainer, which makes the rows.
 */
#include "game/online/upload_level.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/foundation/scene_names.h"
#include "game/lab/lab_support.h"
#include "game/level/level_manager.h"
#include "game/online/level_editor_item.h"
#include "game/online/level_lists.h"
#include "game/online/online_level_manager.h"
#include "game/online/online_screen_parts.h"
#include "game/player/player_data.h"

namespace game {

using engine::Vec2;
using engine::ui::RectTransform;

namespace {

void BuildScene() {
  // Made only if there is none yet, so that coming back to the scene does not add a second
  // manager.
  if (!OnlineLevelManager::Instance()) engine::Resources::Instantiate(OnlineLevelManager::kTemplateName);
  auto* canvas = engine::ui::DefaultControls::CreateCanvas("UploadLevelCanvas");
  RectTransform& root = *RectTransform::Of(canvas->gameObject());
  const auto frame = OnlineScreenParts::Furnish(
      root, "ID_DEV_UPLOAD_LEVEL", [] { engine::SceneManager::LoadScene(SceneNames::kMainMenu); }, Vec2(1200, 960));
  auto* scene = engine::GameObject::Create("UploadLevel")->AddComponent<UploadLevel>();
  OnlineScreenParts::Card(*frame.stage, "Board", Vec2(0, -40), Vec2(1180, 800), OnlineScreenParts::kInset);
  engine::ui::ScrollRect* scroll = engine::ui::DefaultControls::CreateScrollView(*frame.stage, Vec2(1140, 740));
  scroll->gameObject().SetName("List");
  RectTransform::Of(scroll->gameObject())->SetAnchoredPosition(Vec2(0, -40));
  // FillContainer does nothing without this handle, so it has to be set before Start runs.
  scene->container = scroll->content;
}

}  // namespace

void UploadLevel::RegisterScene(std::function<void()> persistentObjects) {
  engine::SceneManager::Register(kSceneName, [persistentObjects = std::move(persistentObjects)] {
    // Comes before BuildScene because Start looks for the profile these objects include.
    if (persistentObjects) persistentObjects();
    BuildScene();
  });
}

void UploadLevel::Start() {
  if (PlayerData* data = LabSupport::playerData()) data->SetNickName(kAuthor);
  FillContainer();
}

void UploadLevel::FillContainer() {
  if (!container) return;
  // Removes the old rows first, so that a repeated call does not list a level twice.
  OnlineScreenParts::ClearChildren(*container);
  for (const std::string& name : LevelLists::OwnLevelNames(LevelManager::LevelPath())) {
    LevelEditorItem* row = LevelEditorItem::BuildOwn(*container, name, kAuthor);
    // The row's upload control stands where the list's state icons are.
    RectTransform& rect = *RectTransform::Of(row->gameObject());
    // The click may come after the row is destroyed by a refill, so the button holds a handle.
    engine::Handle<LevelEditorItem> item(row);
    OnlineScreenParts::Button(rect, "Upload", "ID_UPLOAD", OnlineScreenParts::kBlue, Vec2(420, 0), Vec2(200, 96), [item] {
      if (item) item->UploadLevel();
    });
    for (auto* icon : {row->playIcon.Get(), row->downloadedIcon.Get(), row->downloadingIcon.Get()}) {
      if (icon) engine::Destroy(icon);
    }
  }
}

}  // namespace game
