#pragma once

#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/math_types.h"

namespace game {

class AssetUtility {
 public:
  /// An instance of the template at `assetPath`, named as the template, and
  /// its component of type T; null (and no instance) when the template is
  /// missing or its root has no T.
  template <class T>
  static T* CreateInstance(std::string_view assetPath) {
    return Keep<T>(engine::Resources::Instantiate(assetPath));
  }
  template <class T>
  static T* CreateInstance(std::string_view assetPath, engine::Vec3 position, engine::Quat rotation) {
    return Keep<T>(engine::Resources::Instantiate(assetPath, position, rotation));
  }
  /// "Assets" followed by the part of `absolutePath` behind the assets
  /// folder, with forward slashes (an editor helper).
  static std::string AbsoluteToRelativePath(std::string absolutePath);

 private:
  template <class T>
  static T* Keep(engine::GameObject* made) {
    if (!made) return nullptr;
    T* component = made->GetComponent<T>();
    if (!component) {
      engine::Destroy(made);
      return nullptr;
    }
    StripCloneSuffix(*made);
    return component;
  }
  static void StripCloneSuffix(engine::GameObject& object);
};

}  // namespace game
