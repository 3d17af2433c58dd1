#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"

namespace engine {

class Material;
class RenderSystem;
class RenderTexture;
class Shader;

/// An orthographic camera at its transform's x and y, looking along +z (the
/// usual 2D camera sits at z = -10; larger z is farther); its z rotation
/// turns the view. Cameras drawing into a render texture
/// draw first, then the rest, each set by ascending depth.
/// Screen points are pixels of the camera's target (the window or its render
/// texture) from the lower-left corner; viewport points run 0..1 over the
/// camera's rect; z is passed through.
class Camera : public Behaviour {
 public:
  enum class ClearFlags {
    SolidColor,   ///< fills its rect with the background colour and clears the stencil
    StencilOnly,  ///< keeps what is there, clears the stencil
    Nothing,
  };

  Camera();
  ~Camera() override;

  /// The enabled camera tagged "MainCamera", else null.
  static Camera* main();
  /// Every enabled and active camera, in drawing order.
  static std::vector<Camera*> allCameras();

  /// Half the view's height, in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  ClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(ClearFlags flags) { clearFlags_ = flags; }
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  /// One bit per layer (GameObject::layer); all set by default.
  std::uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  /// Null: the window.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { targetTexture_ = std::move(target); }
  /// The part of the target it draws into, 0..1 (default the whole).
  Rect rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }

  /// Size of its part of the target, in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  /// The world rectangle it sees (the box around it when rotated).
  Rect worldView() const;
  Mat4 viewProjection() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  /// Full-screen passes applied to what the camera drew, in order, on the
  /// way to its target (each gets the image so far as `_MainTex`). The
  /// camera then draws into a buffer of the target's size first.
  const std::vector<std::shared_ptr<Material>>& imageEffects() const { return imageEffects_; }
  void SetImageEffects(std::vector<std::shared_ptr<Material>> effects) { imageEffects_ = std::move(effects); }
  void AddImageEffect(std::shared_ptr<Material> effect);
  void RemoveImageEffect(const Material* effect);

  /// Draws every renderer with this shader instead of its material's (the
  /// materials' values still apply); null: each renderer's own.
  const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
  void SetReplacementShader(std::shared_ptr<Shader> shader) { replacementShader_ = std::move(shader); }

  /// Raised at once in the render phase, each time the camera draws: before
  /// it draws (it may still change its target, effects or view here) and
  /// after its renderers and image effects, with its target bound (see
  /// Graphics::Blit).
  Sink<Camera&> onPreRender() { return Sink(onPreRender_); }
  Sink<Camera&> onPostRender() { return Sink(onPostRender_); }

 private:
  friend class RenderSystem;
  int TargetWidth() const;
  int TargetHeight() const;

  float orthographicSize_ = 5.0f;
  Color backgroundColor_ = Color::FromHex(0x303a50);
  ClearFlags clearFlags_ = ClearFlags::SolidColor;
  float depth_ = 0;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  std::shared_ptr<RenderTexture> targetTexture_;
  Rect rect_{0, 0, 1, 1};
  std::vector<std::shared_ptr<Material>> imageEffects_;
  std::shared_ptr<RenderTexture> effectBuffers_[2];
  std::shared_ptr<Shader> replacementShader_;
  Event<Camera&> onPreRender_;
  Event<Camera&> onPostRender_;
  unsigned long long sequence_ = 0;
  RenderSystem* system_ = nullptr;
};

}  // namespace engine
