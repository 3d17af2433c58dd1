#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class Camera;
class RenderTexture;
class Renderer;
}  // namespace engine

namespace game {

/// The second camera of the finish tube: it renders into a texture of 512
/// rows (as wide as the screen's shape asks), which a quad in front of it
/// shows. It starts switched off; the blob's ride into the tube switches it
/// on, and then it keeps the main camera's zoom; the next run's start
/// switches it off again.
class TubeSuckCamera : public engine::SingletonBehaviour<TubeSuckCamera> {
 public:
  static constexpr int kTextureHeight = 512;

  /// The scene's tube camera, found by a scene-wide search on first use.
  static TubeSuckCamera* Instance() { return FindInstance(); }

  /// The width of the texture for a screen of that size.
  static int TextureWidth(int screenWidth, int screenHeight);
  /// The blob rides into the tube (true) or a new run begins (false).
  void ShowRide(bool on);

  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Camera> tubeSuckCamera;
  /// Shows the texture (its material's main texture).
  engine::Handle<engine::Renderer> cameraQuad;
  const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return renderTexture_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::RenderTexture> renderTexture_;
  engine::ScopedConnection starting_;
};

}  // namespace game
