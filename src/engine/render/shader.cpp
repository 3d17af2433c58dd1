/*
 * Builds GL programs from GLSL text and gives access by name to registered shaders and to values
 * shared between them. Create only stores the sources; the first Compile() call does the GL work
 * and its outcome is remembered, so later calls return at once. The registry and the global values
 * live in the render system, so without one the lookups give null or the fallback and the setters
 * do nothing.
 */
#include "engine/render/shader.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

const char* kStandardVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 _ViewProj;
uniform vec4 _MainTex_ST;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
  vColor = aColor;
  gl_Position = _ViewProj * vec4(aPosition, 0.0, 1.0);
}
)";

// Returns 0 after logging and deleting a stage that fails, so the caller has nothing to free for
// it. The driver's message is cut to fit the 1024-byte buffer.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::Error("Shader '", name, "': ", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
               " stage does not compile: ", info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

MaterialProperties* Globals() {
  RenderSystem* system = RenderSystem::Get();
  return system ? &system->globals() : nullptr;
}

}  // namespace

const char* Shader::StandardVertexSource() { return kStandardVertex; }

std::shared_ptr<Shader> Shader::Create(std::string name, std::string vertexSource, std::string fragmentSource) {
  auto shader = std::shared_ptr<Shader>(new Shader());
  shader->name_ = std::move(name);
  shader->vertexSource_ = std::move(vertexSource);
  shader->fragmentSource_ = std::move(fragmentSource);
  return shader;
}

std::shared_ptr<Shader> Shader::CreateFragment(std::string name, std::string fragmentSource) {
  return Create(std::move(name), kStandardVertex, std::move(fragmentSource));
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  RenderSystem* system = RenderSystem::Get();
  if (!system) return nullptr;
  auto it = system->shaders().find(std::string(name));
  return it == system->shaders().end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
  RenderSystem* system = RenderSystem::Get();
  // A shader already registered under this name is replaced; code that holds the old pointer keeps
  // the old shader.
  if (system && shader) system->shaders()[shader->name()] = std::move(shader);
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  if (auto* g = Globals()) g->SetFloat(name, value);
}
void Shader::SetGlobalInt(std::string_view name, int value) {
  if (auto* g = Globals()) g->SetInt(name, value);
}
void Shader::SetGlobalVector(std::string_view name, Vec4 value) {
  if (auto* g = Globals()) g->SetVector(name, value);
}
void Shader::SetGlobalColor(std::string_view name, Color value) {
  if (auto* g = Globals()) g->SetColor(name, value);
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
  if (auto* g = Globals()) g->SetTexture(name, std::move(value));
}
float Shader::GetGlobalFloat(std::string_view name, float fallback) {
  auto* g = Globals();
  return g ? g->GetFloat(name, fallback) : fallback;
}

Vec4 Shader::GetGlobalVector(std::string_view name, Vec4 fallback) {
  auto* g = Globals();
  return g ? g->GetVector(name, fallback) : fallback;
}

Shader::~Shader() {
  if (program_ && RenderSystem::Get() && RenderSystem::Get()->hasGl()) glDeleteProgram(program_);
}

bool Shader::Compile() {
  if (program_) return true;
  // An attempt without a program means an earlier failure. The sources do not change after Create,
  // so another try would only log the same error again.
  if (tried_) return false;
  tried_ = true;
  GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource_, name_);
  // The fragment stage is skipped when the vertex stage fails, so fs is 0 in both cases and the
  // check below covers them.
  GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource_, name_) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks attached shaders for deletion and frees them with the program, so this one place
  // serves both a good and a failed link.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    Log::Error("Shader '", name_, "' does not link: ", info);
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

// Call this after Compile() has succeeded: the first answer for a name is kept, including -1 for a
// uniform that the program does not use.
int Shader::UniformLocation(const std::string& name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  int location = program_ ? glGetUniformLocation(program_, name.c_str()) : -1;
  locations_.emplace(name, location);
  return location;
}

}  // namespace engine
