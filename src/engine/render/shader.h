#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math_types.h"

namespace engine {

class Texture;

/// A GLSL ES 3.00 program. Every vertex shader gets the attributes
///   layout(location = 0) in vec2 aPosition;   // world units or pixels
///   layout(location = 1) in vec2 aUv;
///   layout(location = 2) in vec4 aColor;      // straight alpha
/// and these uniforms, set by the renderer when the program declares them:
///   mat4 _ViewProj; sampler2D _MainTex (unit 0, the draw's texture; a
///   material's own "_MainTex" texture replaces it); vec4 _MainTex_ST (uv
///   scale xy and offset zw, default (1, 1, 0, 0));
///   vec4 _Time (game time, unscaled time, delta time, 0); vec4 _ScreenParams
///   (target width, height, 1/width, 1/height); the global values; then the
///   material's values and the renderer's overrides (float, int, vec4 for
///   vectors and colours, sampler2D for textures on units 1 and up).
/// Compiled lazily, on first use with a GL context; a shader that does not
/// compile logs its error once and draws with the default shader.
class Shader {
 public:
  /// A program from full sources (each starting with "#version 300 es").
  static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource, std::string fragmentSource);
  /// A program with the standard sprite vertex shader (passes `vUv` and
  /// `vColor`) and this fragment shader (which writes `out vec4 fragColor`).
  static std::shared_ptr<Shader> CreateFragment(std::string name, std::string fragmentSource);
  /// A registered shader by name ("Sprites/Default", "Hidden/Blit", ...), or null.
  static std::shared_ptr<Shader> Find(std::string_view name);
  /// Registers a shader so that `Find` knows it.
  static void Register(std::shared_ptr<Shader> shader);

  /// Global values, readable by every shader that declares a uniform of the
  /// same name ("_CharacterBrightness", "_RunningDirection", ...).
  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalInt(std::string_view name, int value);
  static void SetGlobalVector(std::string_view name, Vec4 value);
  static void SetGlobalColor(std::string_view name, Color value);
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value);
  static float GetGlobalFloat(std::string_view name, float fallback = 0);
  static Vec4 GetGlobalVector(std::string_view name, Vec4 fallback = Vec4(0));

  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  /// Compiles if needed; false (logged once) when it does not compile.
  bool Compile();
  /// The GL program (0 before a successful compile).
  unsigned program() const { return program_; }
  /// The uniform's location in the program, or -1 (cached).
  int UniformLocation(const std::string& name);

  /// The standard vertex shader's source.
  static const char* StandardVertexSource();

 private:
  Shader() = default;
  std::string name_;
  std::string vertexSource_;
  std::string fragmentSource_;
  unsigned program_ = 0;
  bool tried_ = false;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
