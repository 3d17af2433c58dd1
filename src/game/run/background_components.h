#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

/// Follows the main camera's vertical moves one to one (x and z stay), from
/// where both stood on its first frame.
class backgroundCamera : public engine::Behaviour {
 public:
  /// Takes the main camera's current y as the new base.
  void ResetMainCamDefY();

  float defY = 0;
  float mainCamDefY = 0;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::Camera> mainCam_;
};

/// A UI picture whose material scrolls on real time ("_ScrollT"), so it
/// keeps moving through a pause. It draws through a copy of its material of
/// its own.
class BackgroundTiler : public engine::Behaviour {
 public:
  static constexpr const char* kScrollName = "_ScrollT";
  static constexpr float kStartingOffset = 10;

  engine::Handle<engine::ui::Image> composedBackground;
  float speed = 1;

 protected:
  void Start() override;
  void Update() override;
};

/// Tells the ground tiles' shader where it stands ("targetPos"), late in
/// each frame.
class GroundTileShaderPos : public engine::Behaviour {
 public:
  static constexpr const char* kTargetPos = "targetPos";

 protected:
  void LateUpdate() override;
};

/// Gives the mesh renderer of its object a sorting order (meshes have no
/// order of their own to set in a template).
class MeshSortingOrder : public engine::Behaviour {
 public:
  /// Sets the order now and keeps it.
  void SetSortingOrder(int order);
  int sortingOrder() const { return sortingOrder_; }

 protected:
  void Awake() override;

 private:
  int sortingOrder_ = 0;
};

/// The level scene's background: the newest one stays. On its first frame
/// it destroys the object of the one before it and takes its place.
class BackGround : public engine::Behaviour {
 public:
  /// The background that stays; null before any has run its first frame.
  static BackGround* Instance();

 protected:
  void Start() override;
  void OnDestroy() override;
};

/// A column of background segments of one height; the first one created
/// is the instance, later ones run unrecorded.
class BackgroundSnapper : public engine::Behaviour {
 public:
  /// The first snapper created; null before.
  static BackgroundSnapper* Instance();

  std::vector<engine::Handle<engine::GameObject>> segments;
  /// The height of the first segment's sprite, taken on the first frame.
  float segemntHeight = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
