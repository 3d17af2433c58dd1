/*
 * Cleans up the names of instantiated objects and turns absolute paths into asset paths.
 */
#include "game/foundation/asset_utility.h"

#include <algorithm>

namespace game {

void AssetUtility::StripCloneSuffix(engine::GameObject& object) {
  std::string name = object.name();
  // The 7 is the length of "(Clone)"; the search restarts after each erase, so repeated suffixes
  // all go.
  for (auto at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
  object.SetName(std::move(name));
}

std::string AssetUtility::AbsoluteToRelativePath(std::string absolutePath) {
  // Must precede the prefix test, because generic_string writes the root with forward slashes.
  std::replace(absolutePath.begin(), absolutePath.end(), '\\', '/');
  std::string root = engine::Resources::root().generic_string();
  if (absolutePath.starts_with(root)) absolutePath.erase(0, root.size());
  return "Assets" + absolutePath;
}

}  // namespace game
