#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/level/item_catalogue.h"
#include "game/level/level_item_child.h"

namespace level_testing {

/// What the test items record of the atlas-change calls (names of the objects).
inline std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

template <game::ItemType kType>
struct TestItem : game::LevelItem, game::IAtlasChanged {
  game::ItemType Type() const override { return kType; }
  void OnAtlasChanged() override { Heard().push_back(gameObject().name()); }
  std::optional<engine::Rect> VisualArea() const override { return area; }
  std::optional<engine::Rect> area;
};

struct TestChild : game::LevelItemChild, game::IAtlasChanged {
  void OnAtlasChanged() override { Heard().push_back(gameObject().name()); }
};

/// Registers a template "path" whose object carries a TestItem of the type
/// (and a child object with a TestChild).
template <game::ItemType kType>
void RegisterTestItem(const std::string& path, bool withChild = false) {
  engine::Resources::RegisterTemplate(path, [path, withChild] {
    engine::GameObject* object = engine::GameObject::Create(path);
    auto* item = object->AddComponent<TestItem<kType>>();
    if (withChild) {
      engine::GameObject* child = engine::GameObject::Create(path + " child");
      child->transform().SetParent(&object->transform());
      item->child = child->AddComponent<TestChild>();
    }
    return object;
  });
}

inline game::GroupItem Entry(const std::string& path, game::ItemType type, std::uint32_t maxCount = 0) {
  game::GroupItem entry;
  entry.ElemTemplate = path;
  entry.type = type;
  entry.maxCount = maxCount;
  return entry;
}

}  // namespace level_testing
