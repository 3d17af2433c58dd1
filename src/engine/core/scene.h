#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: a name and the objects whose roots belong to it. The
/// engine keeps the active scene and one scene for the objects kept across
/// loads ("DontDestroyOnLoad").
class Scene {
 public:
  Scene(int handle, std::string name) : handle_(handle), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  /// The root objects of this scene, in creation order, destroyed ones included
  /// until they are freed.
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  int handle_;
  std::string name_;
  bool loaded_ = false;
};

}  // namespace engine
