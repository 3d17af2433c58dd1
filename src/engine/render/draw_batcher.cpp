/*
 * Gathers triangles that share a texture, material, overrides and stencil state, and sends them to
 * OpenGL ES in one draw call. Add and AddQuad turn their state into a key; when it differs from
 * the batch's, Begin flushes what is queued, which keeps the drawing order. Changing the view,
 * shader or scissor flushes first too, since a batch is drawn with whatever is set when it goes
 * out. Masks nest by counting in the stencil buffer, and their geometry is recorded so that
 * PopMask can count back down.
 */
#include "engine/render/draw_batcher.h"

#include <GLES3/gl3.h>

#include <cassert>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Names the shader does not use are skipped. Textures take units 1 to 7 in turn, as Issue keeps
// unit 0 for the main texture; a null texture, or one past unit 7, leaves the uniform as it was.
void SetUniform(Shader& shader, const std::string& name, const MaterialProperties::Value& value, int& nextUnit) {
  int location = shader.UniformLocation(name);
  if (location < 0) return;
  if (auto* f = std::get_if<float>(&value)) {
    glUniform1f(location, *f);
  } else if (auto* i = std::get_if<int>(&value)) {
    glUniform1i(location, *i);
  } else if (auto* v = std::get_if<Vec4>(&value)) {
    glUniform4f(location, v->x, v->y, v->z, v->w);
  } else if (auto* c = std::get_if<Color>(&value)) {
    glUniform4f(location, c->r, c->g, c->b, c->a);
  } else if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) {
    if (!*t || nextUnit >= 8) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(nextUnit));
    glBindTexture(GL_TEXTURE_2D, (*t)->Id());
    glUniform1i(location, nextUnit++);
    glActiveTexture(GL_TEXTURE0);
  }
}

void SetAll(Shader& shader, const MaterialProperties& values, int& nextUnit) {
  for (auto& [name, value] : values.values()) SetUniform(shader, name, value, nextUnit);
}

}  // namespace

// Needs a current GL context. The vertex array remembers the attribute layout and the buffers
// bound while it is set up, so both buffers are bound before the pointers are given.
DrawBatcher::DrawBatcher() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  // Room for 1024 quads before the arrays grow: 1024 * 4 vertices and 1024 * 6 indices.
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

DrawBatcher::~DrawBatcher() {
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
}

void DrawBatcher::BeginPass(const Mat4& viewProjection, int targetWidth, int targetHeight) {
  Flush();
  viewProjection_ = viewProjection;
  targetWidth_ = targetWidth;
  targetHeight_ = targetHeight;
  hasKey_ = false;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is weighted by source alpha, but alpha itself adds up as coverage: 0.5 over 0.5 gives
  // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ResetMasks();
}

// Changes the view within a pass and keeps masks and scissors. PopMask redraws a mask with the
// matrix and scissor then in force, so these must match the ones it was written with, or its
// stencil counts are not fully undone.
void DrawBatcher::SetViewProjection(const Mat4& viewProjection, int targetWidth, int targetHeight) {
  Flush();
  viewProjection_ = viewProjection;
  targetWidth_ = targetWidth;
  targetHeight_ = targetHeight;
}

void DrawBatcher::SetReplacementShader(Shader* shader) {
  if (shader == replacement_) return;
  Flush();
  replacement_ = shader;
}

// An active mask takes precedence over the state's own stencil mode. The key holds pointers that
// are read when the batch goes out, so what they point to must live until then, and for mask
// geometry until PopMask.
DrawBatcher::Key DrawBatcher::MakeKey(const DrawState& state) const {
  Key key;
  key.texture = state.texture;
  key.material = state.material;
  key.overrides = state.overrides && !state.overrides->IsEmpty() ? state.overrides : nullptr;
  if (writingMask_) {
    // Passes only where the stencil equals the current depth, and raises it by one. Within one
    // mask, a second turns 1 into 2 and leaves 0 alone, so nested masks intersect. Overlapping
    // triangles of a mask count once, since a raised pixel no longer matches.
    key.stencil = {true, GL_EQUAL, maskDepth_, GL_INCR, showMask_};
  } else if (maskDepth_ > 0) {
    key.stencil = {true, GL_EQUAL, maskDepth_, GL_KEEP, true};
  } else {
    switch (state.stencil.mode) {
      case StencilState::Mode::None: break;
      case StencilState::Mode::Write:
        key.stencil = {true, GL_ALWAYS, state.stencil.ref, GL_REPLACE, state.stencil.writesColor};
        break;
      case StencilState::Mode::Equal: key.stencil = {true, GL_EQUAL, state.stencil.ref, GL_KEEP, true}; break;
      case StencilState::Mode::NotEqual: key.stencil = {true, GL_NOTEQUAL, state.stencil.ref, GL_KEEP, true}; break;
    }
  }
  return key;
}

// Must run before the caller takes its base index, because a flush empties the arrays.
void DrawBatcher::Begin(const Key& key, std::size_t vertexCount) {
  // A batch past 16M vertices, or a new state, goes out first.
  if (hasKey_ && (!(key == key_) || vertices_.size() + vertexCount > (1u << 24))) Flush();
  key_ = key;
  hasKey_ = true;
}

// Appends a mesh with its indices shifted past the vertices already queued: after 4 vertices,
// index 2 becomes 6. An incomplete last triangle is cut off, so 7 indices count as 6.
void DrawBatcher::Add(const DrawState& state, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
  if (vertices.empty() || indices.size() < 3) return;
  Key key = MakeKey(state);
  Begin(key, vertices.size());
  auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  std::size_t usable = indices.size() - indices.size() % 3;
  for (std::size_t i = 0; i < usable; ++i) {
    if (indices[i] >= vertices.size()) {
      // A bad index would read past the batch: drop the whole draw.
      vertices_.resize(base);
      // Exactly i indices of this draw were added so far; earlier draws in the batch stay.
      indices_.resize(indices_.size() - i);
      return;
    }
    indices_.push_back(base + indices[i]);
  }
}

// The caller fills the four returned vertices, joined as triangles 0-1-2 and 0-2-3. It must do so
// before the next call that adds or flushes, which may move or clear the array.
Vertex* DrawBatcher::AddQuad(const DrawState& state) {
  static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  Key key = MakeKey(state);
  Begin(key, 4);
  auto base = static_cast<std::uint32_t>(vertices_.size());
  for (std::uint32_t i : kQuad) indices_.push_back(base + i);
  vertices_.resize(vertices_.size() + 4);
  return &vertices_[base];
}

void DrawBatcher::Flush() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  if (writingMask_ && !masks_.empty()) {
    // Kept to draw the mask again when it is removed.
    auto& record = masks_.back();
    auto base = static_cast<std::uint32_t>(record.vertices.size());
    // Start and count of this run; the start has to be read before the indices are appended below.
    record.runs.push_back({key_, {record.indices.size(), indices_.size()}});
    record.vertices.insert(record.vertices.end(), vertices_.begin(), vertices_.end());
    for (std::uint32_t i : indices_) record.indices.push_back(base + i);
  }
  Issue(key_, vertices_, indices_);
  vertices_.clear();
  indices_.clear();
}

// Picks the replacement shader if it compiles, else the material's, else "Sprites/Default"; when
// that fails too, nothing is drawn.
void DrawBatcher::Issue(const Key& key, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
  RenderSystem* system = RenderSystem::Get();
  const Material* material = key.material ? key.material : system->defaultMaterial().get();
  Shader* shader = material && material->shader() ? material->shader().get() : nullptr;
  if (replacement_ && replacement_->Compile()) shader = replacement_;
  if (!shader || !shader->Compile()) {
    shader = Shader::Find("Sprites/Default").get();
    if (!shader || !shader->Compile()) return;
  }
  glUseProgram(shader->program());
  glUniformMatrix4fv(shader->UniformLocation("_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
  glActiveTexture(GL_TEXTURE0);
  Texture* texture = const_cast<Texture*>(key.texture);
  glBindTexture(GL_TEXTURE_2D, texture ? texture->Id() : Texture::White()->Id());
  glUniform1i(shader->UniformLocation("_MainTex"), 0);
  if (int at = shader->UniformLocation("_MainTex_ST"); at >= 0) {
    // Set before the material's values so that a material's own wins.
    glUniform4f(at, 1, 1, 0, 0);
  }
  if (int at = shader->UniformLocation("_Time"); at >= 0) {
    glUniform4f(at, Time::time(), Time::unscaledTime(), Time::deltaTime(), 0);
  }
  if (int at = shader->UniformLocation("_ScreenParams"); at >= 0) {
    float w = static_cast<float>(targetWidth_), h = static_cast<float>(targetHeight_);
    glUniform4f(at, w, h, w > 0 ? 1 / w : 0, h > 0 ? 1 / h : 0);
  }
  // Later layers win: a draw's overrides replace the material's values, and those replace the
  // globals. A texture name set in two layers uses up a unit in each.
  int unit = 1;
  SetAll(*shader, system->globals(), unit);
  if (material) SetAll(*shader, material->properties(), unit);
  if (key.overrides) SetAll(*shader, *key.overrides, unit);

  if (key.stencil.enabled) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(key.stencil.func, key.stencil.ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, key.stencil.pass);
    glStencilMask(0xFF);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  bool color = key.stencil.color;
  glColorMask(color, color, color, color);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The buffer gets a new store of the right size each time; the vertex array refers to the
  // buffer, not its store, so the layout stays valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  // glClear obeys the colour mask too, so a hidden mask must not leave colour writing off.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ++drawCalls_;
}

void DrawBatcher::ApplyScissor() {
  if (scissors_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  Rect r = scissors_.back();
  glEnable(GL_SCISSOR_TEST);
  // The origin rounds down and the size up: x 10.25 and width 20.5 become 10 and 21. GL rejects
  // negative sizes, hence the lower bound of 0.
  glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
            static_cast<GLsizei>(std::max(0.0f, std::ceil(r.width))),
            static_cast<GLsizei>(std::max(0.0f, std::ceil(r.height))));
}

// An inner scissor can only narrow the outer one: 80..140 inside 0..100 leaves x 80 and width 20.
// Rectangles that do not meet give size 0, and nothing is drawn until the pop.
void DrawBatcher::PushScissor(Rect pixels) {
  Flush();
  if (!scissors_.empty()) {
    const Rect& outer = scissors_.back();
    float x0 = std::max(outer.xMin(), pixels.xMin()), y0 = std::max(outer.yMin(), pixels.yMin());
    float x1 = std::min(outer.xMax(), pixels.xMax()), y1 = std::min(outer.yMax(), pixels.yMax());
    pixels = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  scissors_.push_back(pixels);
  ApplyScissor();
}

void DrawBatcher::PopScissor() {
  Flush();
  if (!scissors_.empty()) scissors_.pop_back();
  ApplyScissor();
}

void DrawBatcher::BeginMask(bool showMask) {
  Flush();
  // Depth is counted in 8 stencil bits, so it ends at 255. A mask can begin inside another only
  // once that one's EndMask has run.
  if (writingMask_ || maskDepth_ >= 255) return;
  masks_.emplace_back();
  writingMask_ = true;
  showMask_ = showMask;
}

void DrawBatcher::EndMask() {
  if (!writingMask_) return;
  // Flushed while writingMask_ is still set, so that the last geometry is recorded with the mask.
  Flush();
  writingMask_ = false;
  ++maskDepth_;
}

void DrawBatcher::PopMask() {
  if (writingMask_) EndMask();
  if (masks_.empty()) return;
  // Content clipped by this mask must be drawn before its stencil values are taken down.
  Flush();
  // Undo the mask's increments by drawing it again with decrements.
  MaskRecord record = std::move(masks_.back());
  masks_.pop_back();
  for (auto& [key, range] : record.runs) {
    Key undo = key;
    // Pixels the mask raised hold maskDepth_, so at depth 2 they go back to 1, once each, since a
    // lowered pixel fails the test. Colour is off, so a visible mask does not show twice.
    undo.stencil = {true, GL_EQUAL, maskDepth_, GL_DECR, false};
    Issue(undo, record.vertices, std::span(record.indices).subspan(range.first, range.second));
  }
  --maskDepth_;
}

// Drops masks without redrawing them, so the stencil buffer keeps its values. The first mask of a
// pass tests for 0 and needs a stencil cleared to that.
void DrawBatcher::ResetMasks() {
  masks_.clear();
  maskDepth_ = 0;
  writingMask_ = false;
  if (!scissors_.empty()) {
    scissors_.clear();
    ApplyScissor();
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
