#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/render/draw_batcher.h"
#include "engine/render/material_properties.h"

namespace engine {

class Camera;
class FontLibrary;
class Material;
class Renderer;
class RenderTexture;
class Shader;
class Sprite;
class Texture;
class Window;

/// Draws the frame: every enabled camera (render-texture cameras first, then
/// by depth) with its renderers, what is drawn for that camera in its canvas
/// pass and its image effects, then the screen overlay (the UI), then any
/// frame capture. Holds the named sprites, shaders, global shader values,
/// sorting layers and the glyph atlases. Works without a window too (nothing
/// is drawn, the registries still answer). One per engine.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Window* window);
  ~RenderSystem() override;

  /// The running engine's render system, or null.
  static RenderSystem* Get();

  void OnRender() override;
  void OnShutdown() override;

  bool hasGl() const { return window_ != nullptr; }
  Window* window() const { return window_; }
  DrawBatcher& batcher() { return *batcher_; }
  FontLibrary& fonts() { return *fonts_; }
  /// See Graphics::onScreenOverlay.
  Sink<> screenOverlay() { return Sink(screenOverlay_); }
  /// Raised in each camera's pass after its renderers and before its image
  /// effects, with a pass in pixels of the camera's target (0..width,
  /// 0..height) bound: what draws here is part of the camera's image, so its
  /// full-screen passes also cover it. The UI draws its camera canvases here.
  Sink<Camera&> cameraCanvasPass() { return Sink(cameraCanvasPass_); }

  // Registries behind the static facades (Sprites, Shader, Graphics).
  /// The named sprites (the built-in shapes are made on first use).
  /// Sprites by name, found by any string view without making a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using SpriteMap = std::unordered_map<std::string, std::shared_ptr<Sprite>, NameHash, std::equal_to<>>;
  SpriteMap& sprites();
  std::set<std::string, std::less<>>& missingSpritesLogged() { return missingLogged_; }
  std::shared_ptr<Sprite>& placeholder() { return placeholder_; }
  std::unordered_map<std::string, std::shared_ptr<Shader>>& shaders() { return shaders_; }
  MaterialProperties& globals() { return globals_; }
  std::shared_ptr<Material>& defaultMaterial() { return defaultMaterial_; }
  std::shared_ptr<Texture>& white() { return white_; }
  std::vector<std::string>& sortingLayers() { return sortingLayers_; }
  /// Back-to-front index of a sorting layer; unknown names sort as "Default".
  int SortingLayerIndex(const std::string& name) const;
  /// See Graphics::Blit.
  void Blit(const Texture* source, RenderTexture* target, const Material* material);
  int drawCallsLastFrame() const { return drawCallsLastFrame_; }
  void RequestCapture() { captureRequested_ = true; }
  const Image& lastCapture() const { return lastCapture_; }
  void RequestScreenshot(std::string path, int frame);
  bool screenshotWritten() const { return screenshotWritten_; }
  /// Reads the bound framebuffer's pixels (rows from the top).
  Image ReadPixels(int width, int height) const;
  /// True between the start of drawing and the end of the overlay.
  bool isDrawing() const { return drawing_; }

  void AddRenderer(Renderer* renderer);
  void RemoveRenderer(Renderer* renderer);
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  /// Cameras that will draw, in drawing order.
  std::vector<Camera*> ActiveCameras() const;

 private:
  void DrawCamera(Camera& camera, std::vector<Renderer*>& scratch);
  void RaiseVisibilityChanges();
  void Capture();

  Window* window_ = nullptr;
  std::unique_ptr<DrawBatcher> batcher_;
  std::unique_ptr<FontLibrary> fonts_;
  Event<> screenOverlay_;
  Event<Camera&> cameraCanvasPass_;
  SpriteMap sprites_;
  std::set<std::string, std::less<>> missingLogged_;
  std::shared_ptr<Sprite> placeholder_;
  std::unordered_map<std::string, std::shared_ptr<Shader>> shaders_;
  MaterialProperties globals_;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Material> blitMaterial_;
  std::shared_ptr<Texture> white_;
  std::vector<std::string> sortingLayers_{"Default"};
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  unsigned long long nextSequence_ = 1;
  bool builtInsMade_ = false;
  int drawCallsLastFrame_ = 0;
  bool drawing_ = false;
  bool captureRequested_ = false;
  Image lastCapture_;
  std::string screenshotPath_;
  int screenshotFrame_ = -1;
  bool screenshotWritten_ = false;
};

}  // namespace engine
