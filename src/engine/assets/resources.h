#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math_types.h"

namespace engine {

class GameObject;
class Transform;

/// Templates and data assets by path. A template is a function that builds an
/// object tree (what an editor would have saved as a prefab), registered under
/// its asset path; data assets are files under the assets folder. Static
/// functions act on the running engine's resources.
class Resources {
 public:
  /// Builds the template's root object and returns it; it creates the tree
  /// with GameObject::Create. The engine wakes the tree once it is complete.
  using TemplateBuilder = std::function<GameObject*()>;

  static void RegisterTemplate(std::string path, TemplateBuilder builder);
  static bool HasTemplate(std::string_view path);
  /// Builds a copy of the template under `parent` (null: a root of the active
  /// scene). Its Awake/OnEnable have run when this returns. A missing template
  /// yields null and a log line.
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static GameObject* Instantiate(std::string_view path, Vec3 position, Quat rotation, Transform* parent = nullptr);

  /// Reads a data asset: `path` relative to the assets folder, tried as it
  /// stands and then with ".bytes", ".txt" and ".json". Cached until
  /// UnloadUnusedAssets. A missing asset yields nothing and a log line.
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);
  /// Also nothing (and a log line) when the text is not valid JSON.
  static std::optional<nlohmann::json> LoadJson(std::string_view path);
  /// Whether the data asset exists, without logging.
  static bool Exists(std::string_view path);
  /// The names (without extension) of the files in an assets folder, sorted.
  static std::vector<std::string> List(std::string_view folder);
  /// The full path of an asset, or nothing.
  static std::optional<std::filesystem::path> Locate(std::string_view path);
  static const std::filesystem::path& root();
  /// Drops cached data assets and asks every engine system to drop what
  /// nothing uses any more.
  static void UnloadUnusedAssets();

  explicit Resources(std::filesystem::path root);
  void ClearCache() { cache_.clear(); }

 private:
  static Resources& Current();

  std::filesystem::path root_;
  // Shared, so that a build runs its builder without copying it and a
  // template registered again meanwhile cannot pull it from under the build.
  std::map<std::string, std::shared_ptr<const TemplateBuilder>, std::less<>> templates_;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> cache_;
};

}  // namespace engine
