/*
 * Turns asset paths into object trees and file contents. Templates sit in a map of builder
 * functions that Instantiate runs inside a BuildScope. Data assets go from Locate to a file on
 * disk and then into a byte cache, from which LoadText and LoadJson convert afresh on each call.
 * The state is reached through Current(), so an Engine has to be running before templates are
 * registered or assets read.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources& Resources::Current() { return Engine::Instance().resources(); }

const std::filesystem::path& Resources::root() { return Current().root_; }

void Resources::UnloadUnusedAssets() {
  Current().ClearCache();
  Engine::Instance().UnloadUnusedAssets();
}

// Assigns through operator[], so registering a path a second time replaces the earlier builder.
void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
  Current().templates_[std::move(path)] = std::make_shared<const TemplateBuilder>(std::move(builder));
}

bool Resources::HasTemplate(std::string_view path) {
  auto& templates = Current().templates_;
  return templates.find(path) != templates.end();
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
  auto& templates = Current().templates_;
  auto it = templates.find(path);
  if (it == templates.end()) {
    Log::Error("Instantiate: no template at '", path, "'");
    return nullptr;
  }
  const std::shared_ptr<const TemplateBuilder> builder = it->second;
  GameObject* root = nullptr;
  {
    // Parenting happens while this scope is open, so the tree is already under its parent when it
    // wakes. The placing overload holds a scope of its own around this one, which postpones waking
    // until that outer scope closes.
    BuildScope build;
    try {
      root = (*builder)();
    } catch (const std::exception& e) {
      Log::Error("Building template '", path, "' threw: ", e.what());
    }
    if (root && parent) root->transform().SetParent(parent, false);
  }
  // A builder that threw also arrives here with a null root, so that case writes two log lines.
  if (!root) Log::Error("Instantiate: template '", path, "' built nothing");
  return root;
}

GameObject* Resources::Instantiate(std::string_view path, Vec3 position, Quat rotation, Transform* parent) {
  // Placed before it wakes, so that Awake already sees its position.
  BuildScope build;
  GameObject* root = Instantiate(path, parent);
  if (root) {
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  }
  return root;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) {
  // Asset paths are relative and stay inside the assets folder.
  std::filesystem::path relative(path);
  if (relative.is_absolute()) return std::nullopt;
  // The test is on whole path components: "music/../x" is refused, while a name such as "a..b"
  // passes.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  const auto& root = Current().root_;
  // Extensions are appended, not replaced, so "level.1" tries level.1, then level.1.bytes and so
  // on; the first regular file wins.
  for (const char* ext : {"", ".bytes", ".txt", ".json"}) {
    std::filesystem::path candidate = root / (std::string(path) + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

bool Resources::Exists(std::string_view path) { return Locate(path).has_value(); }

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  Resources& self = Current();
  // The key is the path as asked for, so "a" and "a.txt" hold separate entries even when both lead
  // to the same file.
  if (auto it = self.cache_.find(path); it != self.cache_.end()) return it->second;
  auto file = Locate(path);
  if (!file) {
    Log::Error("Resources: no asset at '", path, "'");
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error("Resources: could not read '", file->string(), "'");
    return std::nullopt;
  }
  self.cache_.emplace(std::string(path), bytes);
  return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto bytes = LoadBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  // The last argument turns exceptions off; bad text comes back as a discarded value instead.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Log::Error("Resources: '", path, "' is not valid JSON");
    return std::nullopt;
  }
  return json;
}

std::vector<std::string> Resources::List(std::string_view folder) {
  // The set sorts the names and merges equal ones: a.txt and a.json give a single "a".
  std::set<std::string> names;
  std::error_code ec;
  std::filesystem::path dir = Current().root_ / std::filesystem::path(folder);
  // With the error code a missing folder yields an empty list instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file()) names.insert(entry.path().stem().string());
  }
  return {names.begin(), names.end()};
}

}  // namespace engine
