#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/render/draw_batcher.h"
#include "engine/render/material_properties.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class RenderSystem;
class Texture;

/// The base of everything a camera draws. Cameras draw renderers that are
/// enabled, active, on a layer in their culling mask and whose bounds meet
/// their view, back to front by sorting layer, then sorting order, then
/// distance (larger z first), then creation order.
class Renderer : public Behaviour {
 public:
  using ComponentClassOwner = Renderer;
  static constexpr ComponentClass kComponentClass{&Behaviour::kComponentClass};

  Renderer();
  ~Renderer() override;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// The shared material (null: the default sprite material).
  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own copy of its material, made on first call; changing
  /// it leaves the shared material alone (but breaks batching).
  Material& material();
  /// Values that override the material's for this renderer alone.
  MaterialProperties& properties() { return overrides_; }
  const MaterialProperties& properties() const { return overrides_; }

  /// Stencil write or test (see StencilState).
  const StencilState& stencil() const { return stencil_; }
  void SetStencil(StencilState stencil) { stencil_ = stencil; }

  /// True while some camera drew this renderer in the last frame.
  bool isVisible() const { return isVisible_; }
  /// Raised when the renderer starts / stops being seen by any camera: in
  /// the render phase, after all cameras have drawn the frame, before the
  /// screen overlay. Handlers may change or destroy objects.
  Sink<> onBecameVisible() { return Sink(onBecameVisible_); }
  Sink<> onBecameInvisible() { return Sink(onBecameInvisible_); }

  /// The world-space box around what it draws (z ignored). Called while drawing.
  virtual Rect worldBounds() const = 0;
  /// Adds its triangles to the batch. Called by the render system while drawing.
  virtual void Submit(DrawBatcher& batcher) = 0;

  /// The state for a draw with `texture` through this renderer's material,
  /// overrides and stencil.
  DrawState MakeDrawState(const Texture* texture) const;

 protected:
  /// The world box around a rectangle in the transform's local space.
  Rect LocalToWorldBounds(Rect local) const;

 private:
  friend class RenderSystem;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  std::shared_ptr<Material> sharedMaterial_;
  std::shared_ptr<Material> ownMaterial_;
  MaterialProperties overrides_;
  StencilState stencil_;
  Event<> onBecameVisible_;
  Event<> onBecameInvisible_;
  bool isVisible_ = false;
  bool seenThisFrame_ = false;
  unsigned long long sequence_ = 0;
  // Its place in the render system's list (-1: not listed).
  std::ptrdiff_t systemIndex_ = -1;
  int sortKey_ = 0;
  float sortDepth_ = 0;
  RenderSystem* system_ = nullptr;
};

}  // namespace engine
