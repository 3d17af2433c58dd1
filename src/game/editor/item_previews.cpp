#include "game/editor/item_previews.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "game/level/level_item.h"
#include "game/level/level_manager.h"
#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
// Far below and left of any level, where no other camera looks.
constexpr engine::Vec3 kStage{-20000, -20000, 0};

}  // namespace

ItemPreviews* ItemPreviews::Create(engine::Transform& parent, const LevelManager& level) {
  std::vector<ItemType> kinds;
  for (const ElemGroup& group : level.PanelGroups()) {
    for (const GroupItem& entry : group.items) {
      if (!entry.HasTemplate() || entry.type == ItemType::Null) continue;
      if (std::find(kinds.begin(), kinds.end(), entry.type) == kinds.end()) kinds.push_back(entry.type);
    }
  }
  engine::GameObject* object = engine::GameObject::Create("ItemPreviews", &parent);
  auto* previews = object->AddComponent<ItemPreviews>();
  if (kinds.empty()) return previews;

  // Rows of at most kColumns kinds keep the texture within what every phone
  // draws; each row is a grid of its own, so no kind reaches into another's.
  const int count = static_cast<int>(kinds.size());
  const int columns = std::min(count, kColumns);
  const int rows = (count + columns - 1) / columns;
  const float tile = kTileCells * kCell;
  engine::GameObject* stage = engine::GameObject::Create("PreviewStage");
  previews->stage_ = stage;
  for (int r = 0; r < rows; ++r) {
    auto grid = std::make_shared<VrelAtlas>(columns * kTileCells, kTileCells);
    for (int c = 0; c < columns && r * columns + c < count; ++c) {
      grid->SetAtlasItem(c * kTileCells, 0, kinds[static_cast<std::size_t>(r * columns + c)]);
    }
    engine::GameObject* row = engine::GameObject::Create("Row", &stage->transform());
    for (LevelItem* item : level.CreateItems(*grid, nullptr)) item->transform().SetParent(&row->transform(), true);
    row->transform().SetLocalPosition({0, static_cast<float>(r) * tile, 0});
    previews->grids_.push_back(std::move(grid));
  }
  stage->transform().SetPosition(kStage);

  previews->texture_ = engine::RenderTexture::Create(columns * kTilePixels, rows * kTilePixels);
  engine::GameObject* eye = engine::GameObject::Create("PreviewCamera", &stage->transform());
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(static_cast<float>(rows) * tile / 2);
  camera->SetTargetTexture(previews->texture_);
  camera->SetBackgroundColor(engine::Color(0, 0, 0, 0));
  // Each item's cell sits in the lower left of its tile: the view is
  // shifted half a cell so that the cell is the tile's middle.
  eye->transform().SetLocalPosition(
      {static_cast<float>(columns) * tile / 2 - kCell / 2, static_cast<float>(rows) * tile / 2 - kCell / 2, -10});
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>((i % columns) * kTilePixels);
    const float y = static_cast<float>((i / columns) * kTilePixels);
    previews->previews_[kinds[static_cast<std::size_t>(i)]] = engine::Sprite::Create(
        previews->texture_, engine::Rect{x, y, static_cast<float>(kTilePixels), static_cast<float>(kTilePixels)});
  }
  return previews;
}

std::shared_ptr<engine::Sprite> ItemPreviews::Preview(ItemType type) const {
  auto found = previews_.find(type);
  return found == previews_.end() ? nullptr : found->second;
}

void ItemPreviews::Update() {
  // The frame they were made in has drawn them (destruction waits for the
  // end of this one, after its drawing, too).
  if (!stage_) return;
  engine::Destroy(stage_.Get());
  stage_ = nullptr;
}

void ItemPreviews::OnDestroy() {
  if (engine::GameObject* stage = stage_.Get()) engine::Destroy(stage);
}

}  // namespace game
