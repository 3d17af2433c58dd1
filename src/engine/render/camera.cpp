/*
 * Turns world positions into pixels of the camera's target and back. The chain runs from world to
 * viewport to screen: viewProjection links the first two, the camera's rect and target size the
 * last two. These are worked out anew on each call, so a changed transform, size, rect or target
 * counts at once. A camera registers itself with the render system for its lifetime, and the
 * static lookups ask that system.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

Camera::Camera() : system_(RenderSystem::Get()) {
  if (system_) system_->AddCamera(this);
}

Camera::~Camera() {
  if (system_) system_->RemoveCamera(this);
}

Camera* Camera::main() {
  for (Camera* camera : allCameras()) {
    // When several cameras carry the tag, the first in drawing order wins.
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* system = RenderSystem::Get();
  return system ? system->ActiveCameras() : std::vector<Camera*>{};
}

// Tries the render texture, then the window, then the configured size; without an engine it is 1.
int Camera::TargetWidth() const {
  if (targetTexture_) return targetTexture_->width();
  Window* window = system_ ? system_->window() : nullptr;
  if (window) return window->width();
  return Engine::HasInstance() ? Engine::Instance().config().width : 1;
}

int Camera::TargetHeight() const {
  if (targetTexture_) return targetTexture_->height();
  Window* window = system_ ? system_->window() : nullptr;
  if (window) return window->height();
  return Engine::HasInstance() ? Engine::Instance().config().height : 1;
}

// At least 1, so that aspect and ScreenToViewportPoint never divide by zero. Half of a 1281-pixel
// target is 640.5 and rounds to 641.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(rect_.width * TargetWidth()))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(rect_.height * TargetHeight()))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::viewProjection() const {
  // With a size of 5 and an aspect of 2, the view is 20 units wide and 10 high.
  float halfH = orthographicSize_;
  float halfW = halfH * aspect();
  Mat4 projection = glm::ortho(-halfW, halfW, -halfH, halfH, -1.0f, 1.0f);
  const Transform& t = transform();
  Vec3 p = t.position();
  // The camera's z is left out: at z = -10 it would move points at z = 0 out of the -1..1 depth
  // range. The conjugate is the inverse of a unit rotation, so the world turns against the camera.
  Mat4 view = glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1), Vec3(-p.x, -p.y, 0));
  return projection * view;
}

Rect Camera::worldView() const {
  Vec3 corners[4] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                     ViewportToWorldPoint({1, 1, 0}), ViewportToWorldPoint({0, 1, 0})};
  // A 10 by 10 view turned by 45 degrees gives a box of about 14.1 by 14.1.
  Vec2 lo(corners[0]), hi(corners[0]);
  for (auto& c : corners) {
    lo = glm::min(lo, Vec2(c));
    hi = glm::max(hi, Vec2(c));
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  // No division by w is needed, since an orthographic projection leaves it at 1.
  Vec4 clip = viewProjection() * Vec4(world.x, world.y, 0, 1);
  return Vec3(clip.x * 0.5f + 0.5f, clip.y * 0.5f + 0.5f, world.z);
}

// Needs a non-zero orthographic size, or the matrix has no inverse.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec4 world = glm::inverse(viewProjection()) * Vec4(viewport.x * 2 - 1, viewport.y * 2 - 1, 0, 1);
  return Vec3(world.x, world.y, viewport.z);
}

// With rect x and width 0.5 on an 800-pixel target, viewport x 0.5 lands at 400 + 0.5 * 400 = 600.
Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  return Vec3(rect_.x * TargetWidth() + viewport.x * pixelWidth(), rect_.y * TargetHeight() + viewport.y * pixelHeight(),
              viewport.z);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  return Vec3((screen.x - rect_.x * TargetWidth()) / pixelWidth(), (screen.y - rect_.y * TargetHeight()) / pixelHeight(),
              screen.z);
}

void Camera::AddImageEffect(std::shared_ptr<Material> effect) {
  if (effect) imageEffects_.push_back(std::move(effect));
}

void Camera::RemoveImageEffect(const Material* effect) {
  // The same effect may have been added more than once; all its entries go.
  std::erase_if(imageEffects_, [&](const std::shared_ptr<Material>& m) { return m.get() == effect; });
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace engine
