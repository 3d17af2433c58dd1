#include "game/editor/editor_grid.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
// Over the items, under the frames and the selection.
constexpr int kGridOrder = 300;
constexpr float kLinePixels = 1.5f;
// Thin lines that say where the cells are without hiding what is in them.
constexpr engine::Color kLine(1, 1, 1, 0.28f);
constexpr engine::Color kTenth(1, 1, 1, 0.5f);
constexpr engine::Color kBorder(0.23f, 0.21f, 0.31f, 0.7f);
// A change of the view's scale beyond this makes the lines again.
constexpr float kRescale = 0.04f;

// One line from a to b: a core of full colour with a one-pixel fade on
// both sides, so its edges stay smooth.
void AddLine(engine::Mesh& mesh, engine::Vec2 a, engine::Vec2 b, float halfCore, float feather, engine::Color color) {
  const engine::Vec2 along = glm::normalize(b - a);
  const engine::Vec2 side(-along.y, along.x);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const float offsets[4] = {-(halfCore + feather), -halfCore, halfCore, halfCore + feather};
  const float alphas[4] = {0, 1, 1, 0};
  for (engine::Vec2 end : {a, b}) {
    for (int k = 0; k < 4; ++k) {
      mesh.vertices.push_back(end + side * offsets[k]);
      mesh.colors.push_back(color.WithAlpha(color.a * alphas[k]));
    }
  }
  for (std::uint32_t k = 0; k < 3; ++k) {
    const std::uint32_t a0 = base + k, a1 = base + k + 1, b0 = base + 4 + k, b1 = base + 5 + k;
    mesh.triangles.insert(mesh.triangles.end(), {a0, b0, a1, a1, b0, b1});
  }
}

}  // namespace

EditorGrid* EditorGrid::Create(engine::Transform& parent) {
  engine::GameObject* object = engine::GameObject::Create("Grid", &parent);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetSortingOrder(kGridOrder);
  return object->AddComponent<EditorGrid>();
}

void EditorGrid::Awake() { renderer_ = gameObject().GetComponent<engine::MeshRenderer>(); }

const engine::Mesh* EditorGrid::mesh() const {
  const engine::MeshRenderer* renderer = renderer_.Get();
  return renderer ? renderer->mesh().get() : nullptr;
}

void EditorGrid::CreateGrid(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  Build();
}

void EditorGrid::LateUpdate() {
  engine::MeshRenderer* renderer = renderer_.Get();
  if (!renderer) return;
  renderer->SetEnabled(showGrid);
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || camera->orthographicSize() <= 0) return;
  const float scale = static_cast<float>(camera->pixelHeight()) / (2 * camera->orthographicSize());
  if (std::abs(scale - pixelsPerUnit_) > kRescale * pixelsPerUnit_) Build();
}

void EditorGrid::Build() {
  engine::MeshRenderer* renderer = renderer_.Get();
  if (!renderer) return;
  // The grid is drawn in world units from the origin, where the level lies.
  transform().SetPosition(engine::Vec3(0));
  const engine::Camera* camera = engine::Camera::main();
  pixelsPerUnit_ = camera && camera->orthographicSize() > 0
                       ? static_cast<float>(camera->pixelHeight()) / (2 * camera->orthographicSize())
                       : 30;
  const float pixel = 1 / std::max(pixelsPerUnit_, 1e-3f);
  const float halfCore = std::max(0.0f, (kLinePixels - 1) / 2) * pixel;
  engine::Mesh& mesh = renderer->EditMesh();
  mesh.Clear();
  const float w = static_cast<float>(width_) * kCell;
  const float h = static_cast<float>(height_) * kCell;
  auto colour = [](int i, int last) { return i == 0 || i == last ? kBorder : i % 10 == 0 ? kTenth : kLine; };
  for (int i = 0; i <= width_ && height_ > 0; ++i) {
    const float x = static_cast<float>(i) * kCell;
    const bool edge = i == 0 || i == width_;
    AddLine(mesh, {x, 0}, {x, h}, edge ? halfCore + pixel : halfCore, pixel, colour(i, width_));
  }
  for (int j = 0; j <= height_ && width_ > 0; ++j) {
    const float y = static_cast<float>(j) * kCell;
    const bool edge = j == 0 || j == height_;
    AddLine(mesh, {0, y}, {w, y}, edge ? halfCore + pixel : halfCore, pixel, colour(j, height_));
  }
}

}  // namespace game
