/*
 * Builds one mesh for a whole block of jelly and leaves its look and motion to a shader. Init
 * drives the work: the base class takes the new size, Generate makes the lattice from it, and the
 * mesh's bounds then set both the shader's size values and the trigger. The texture coordinates
 * count cells instead of running from 0 to 1, so the shader needs the block's size in _JellyCells
 * to find the outline. The sway happens in the vertex shader alone, so the trigger does not move
 * with it.
 */
#include "game/items/level_item_jelly.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "game/items/item_template_parts.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

constexpr float kCell = LevelManager::GRID_SIZE;
constexpr float kHalf = LevelManager::GRID_HALF_SIZE;
// The program is both registered and looked up under this name.
constexpr const char* kShaderName = "Items/Jelly";

// Every lattice point sways on two slow waves in world space, so the blocks
// of one jelly area move as one and their seams stay closed.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 _ViewProj;
uniform vec4 _Time;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec2 p = aPosition;
  float t = _Time.x;
  p += vec2(sin(t * 2.3 + p.y * 0.9 + p.x * 0.35), sin(t * 2.9 + p.x * 0.8 - p.y * 0.3)) * 0.09;
  vUv = aUv;
  vColor = aColor;
  gl_Position = _ViewProj * vec4(p, 0.0, 1.0);
}
)";

// The block's rounded outline, rim, gloss and depth come from the cell
// coordinates and the block's size; the bubbles from the per-cell texture.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform vec4 _JellyCells;
uniform vec4 _Time;
out vec4 fragColor;
void main() {
  vec2 cells = max(_JellyCells.xy, vec2(1.0));
  vec2 size = max(_JellyCells.zw, vec2(0.1));
  vec2 p = vUv / cells * size;
  vec2 halfSize = size * 0.5 - vec2(0.22);
  float r = 0.55;
  vec2 q = abs(p - size * 0.5) - (halfSize - vec2(r));
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
  float aa = max(fwidth(d), 1e-4);
  float cover = clamp(0.5 - d / aa, 0.0, 1.0);
  float fromTop = size.y * 0.5 + halfSize.y - p.y;
  vec3 body = mix(vec3(0.52, 0.16, 0.70), vec3(0.76, 0.34, 0.90), clamp(p.y / size.y, 0.0, 1.0));
  float alpha = 0.66;
  // A lighter rim inside the outline and a gloss band under the top edge.
  float rim = 1.0 - smoothstep(0.08, 0.22, -d);
  body = mix(body, vec3(0.93, 0.72, 1.0), rim * 0.55);
  alpha = mix(alpha, 0.8, rim);
  float gloss = smoothstep(0.18, 0.28, fromTop) * (1.0 - smoothstep(0.36, 0.5, fromTop));
  body = mix(body, vec3(1.0), gloss * 0.6);
  alpha = mix(alpha, 0.9, gloss * 0.6);
  // Each cell shows the bubbles turned its own way, so no grid shows through.
  vec2 cell = floor(vUv);
  vec2 f = vUv - cell;
  float h = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
  if (h > 0.5) f.x = 1.0 - f.x;
  if (fract(h * 7.0) > 0.5) f.y = 1.0 - f.y;
  if (fract(h * 13.0) > 0.5) f = f.yx;
  vec4 bubble = texture(_MainTex, f);
  body = mix(body, bubble.rgb, bubble.a * 0.8);
  alpha = max(alpha, bubble.a * 0.85);
  float edge = clamp(0.5 - (-d - 0.075) / aa, 0.0, 1.0);
  body = mix(body, vec3(0.36, 0.10, 0.48), edge);
  alpha = mix(alpha, 0.95, edge);
  fragColor = vec4(body, alpha * cover) * vColor;
}
)";

}  // namespace

// Only the program is shared: each call returns a new material, and the program is created when
// the lookup by name finds none.
std::shared_ptr<engine::Material> LevelItemJelly::CreateMaterial() {
  std::shared_ptr<engine::Shader> shader = engine::Shader::Find(kShaderName);
  if (!shader) {
    shader = engine::Shader::Create(kShaderName, kVertex, kFragment);
    engine::Shader::Register(shader);
  }
  return engine::Material::Create(std::move(shader));
}

void LevelItemJelly::Awake() {
  // A handle the template has already set is kept; only an empty one is filled from this object.
  if (!renderer) renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (!collider) collider = gameObject().GetComponent<engine::BoxCollider2D>();
  if (renderer) renderer->SetSortingOrder(sortingOrder);
}

void LevelItemJelly::Init(VrelAtlas& grid, int x, int y, int w, int h) {
  // The mesh depends on the block's size and overSize, not on its neighbours, so an unchanged run
  // can keep the one it has.
  if (!IsNeedInitialise(grid, x, y, w, h)) return;
  // Must come before Generate, which reads the width and height of the item rather than taking
  // them as arguments.
  LevelItem::Init(grid, x, y, w, h);
  std::shared_ptr<engine::Mesh> mesh = Generate();
  // Copied out before the mesh is moved into the renderer, since the pointer is empty afterwards
  // and the collider still needs the bounds.
  const engine::Rect bounds = mesh->bounds();
  if (renderer) {
    // Set on the renderer and not on the material, so blocks of different sizes can share one
    // material.
    renderer->properties().SetVector(kCellsProperty, engine::Vec4(static_cast<float>(width), static_cast<float>(height),
                                                                  bounds.width, bounds.height));
    renderer->SetMesh(std::move(mesh));
  }
  if (collider) {
    // The trigger takes the mesh's bounds, so it includes the reach beyond the cells.
    collider->SetSize({bounds.width, bounds.height});
    collider->SetOffset(bounds.center());
  }
  ReleaseColliders(gameObject());
}

void LevelItemJelly::SetPosition(int x, int y) {
  LevelItem::SetPosition(x, y);
  // The mesh is centred on its origin, so the object goes to the middle of its cells: a block 3
  // wide at column 4 is placed 1.5 + 4 = 5.5 cells along.
  gameObject().transform().SetLocalPosition({static_cast<float>(width) * kHalf + static_cast<float>(map_x) * kCell,
                                             static_cast<float>(height) * kHalf + static_cast<float>(map_y) * kCell, 0});
}

// Needs a width and height of at least 1, because the spacing is divided by both.
std::shared_ptr<engine::Mesh> LevelItemJelly::Generate() const {
  auto mesh = std::make_shared<engine::Mesh>();
  const int w = width;
  const int h = height;
  // The extra reach is spread evenly over the cells, not added as a border. With cells of 2.1 and
  // the default reach, a block 2 wide measures 5.25 and has its columns at -2.625, 0 and 2.625.
  const float cw = static_cast<float>(w) * kCell + overSize;
  const float bh = static_cast<float>(h) * kCell + overSize;
  const auto count = static_cast<std::size_t>((w + 1) * (h + 1));
  mesh->vertices.reserve(count);
  mesh->uvs.reserve(count);
  for (int i = 0; i <= h; ++i) {
    for (int j = 0; j <= w; ++j) {
      mesh->vertices.emplace_back(cw / static_cast<float>(w) * static_cast<float>(j) - cw / 2,
                                  bh / static_cast<float>(h) * static_cast<float>(i) - bh / 2);
      // Whole numbers at the corners let the shader take the cell from the integer part and the
      // place within it from the fraction.
      mesh->uvs.emplace_back(static_cast<float>(j), static_cast<float>(i));
    }
  }
  mesh->triangles.reserve(static_cast<std::size_t>(6 * w * h));
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      // a is the cell's lower left corner and b the one above it, a full row of w + 1 vertices
      // later. In a block 3 wide, the cell in row 1, column 2 has a = 6 and b = 10, giving the
      // triangles 6, 10, 7 and 7, 10, 11.
      const auto a = static_cast<std::uint32_t>(i * (w + 1) + j);
      const auto b = a + static_cast<std::uint32_t>(w + 1);
      mesh->triangles.insert(mesh->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return mesh;
}

}  // namespace game
