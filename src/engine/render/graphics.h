#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class MaterialProperties;
class RenderTexture;
class Texture;

/// Immediate drawing and frame-wide settings, acting on the running engine's
/// render system. Main thread only. The draw calls below are only valid while
/// the render system draws: inside a camera's `onPostRender`, or inside
/// `onScreenOverlay` (the screen pass).
class Graphics {
 public:
  /// Raised once per frame in the render phase, after every camera has
  /// drawn, with the window's framebuffer bound and a pixel projection
  /// (origin at the lower-left corner, y up, one unit per pixel): the UI
  /// draws here. Handlers run in the order added; the frame capture runs
  /// after them.
  static Sink<> onScreenOverlay();

  /// Draws triangles (three indices each) with `texture` (null: white) and
  /// straight-alpha blending, in the current pass's coordinates (pixels in
  /// the screen pass). Consecutive calls with the same texture, material and
  /// stencil state become one draw call. `material` null: the default.
  static void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const std::uint32_t> indices, const Material* material = nullptr);
  /// Draws a textured quad over `rect` with the uv region `uv`.
  static void DrawQuad(const Texture* texture, Rect rect, Rect uv, Color color, const Material* material = nullptr);

  /// Clips the following draws to `pixels` (window pixels from the
  /// lower-left corner); nested rectangles intersect. Pop restores.
  static void PushScissorRect(Rect pixels);
  static void PopScissorRect();

  /// Stencil masks, nestable: draws between BeginMask and EndMask form the
  /// mask (drawn with colour only when `showMask`); after EndMask, draws
  /// show only inside every open mask; PopMask removes the innermost mask.
  static void BeginMask(bool showMask = false);
  static void EndMask();
  static void PopMask();

  /// Draws `source` over the whole of `target` (null: the window) through
  /// `material` (null: a plain copy); the source is `_MainTex`.
  static void Blit(const Texture* source, RenderTexture* target, const Material* material = nullptr);

  /// Draw calls issued in the last finished frame, and so far in this one.
  static int drawCallsLastFrame();
  static int drawCallsThisFrame();

  /// Sorting layers from back to front (default: just "Default"). A
  /// renderer on an unknown layer sorts as "Default".
  static void SetSortingLayers(std::vector<std::string> namesBackToFront);
  static int SortingLayerIndex(const std::string& name);

  /// Reads the window's frame at the end of the next frame drawn (after the
  /// overlay); `LastCapture` holds it afterwards. Rows from the top.
  static void RequestCapture();
  static const Image& LastCapture();
  /// Writes the frame drawn in frame number `frame` (Time::frameCount; 0:
  /// the next frame) to a PNG file.
  static void RequestScreenshot(std::string path, int frame = 0);
  /// True once the last requested screenshot was written (false while it
  /// is pending or when writing failed).
  static bool screenshotWritten();
};

}  // namespace engine
