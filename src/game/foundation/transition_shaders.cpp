/*
 * Builds the two ink materials around one GLSL routine. Each public method supplies a short main,
 * CreatePass joins it to kInkSource, and both mains hand a uv and a share t to Ink. Ink measures
 * how far a pixel lies behind a moving front (positive inside), bends that distance with noise,
 * melts the drops into it, and only then turns it into cover over an edge about three pixels wide.
 * The bevel and the shadow come from the same distance, so a change to the front's shape carries
 * them along.
 */
#include "game/foundation/transition_shaders.h"

#include <initializer_list>
#include <string>

#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace game {
namespace {

// The ink shared by both passes: Ink(uv, t) is the ink's colour and cover
// (straight alpha) at uv once a share t of it has flowed in from the
// lower-left corner. A wavy, noise-edged front sweeps to the upper right and
// drops splash ahead of it, swell and melt into it as it arrives. The look
// depends on t alone, so the ink plays the same on every run. Cover is 0
// everywhere at t = 0 and 1 everywhere at t = 1.
const char* kInkSource = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _ScreenParams;
uniform vec4 _InkColor;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
             mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Fbm(vec2 p) {
  float value = 0.0;
  float amplitude = 0.5;
  for (int i = 0; i < 4; ++i) {
    value += amplitude * Noise(p);
    p = p * 2.03 + vec2(17.1, 9.7);
    amplitude *= 0.5;
  }
  return value;
}

// A union of two distance fields (positive inside) that melts them together.
float SmoothUnion(float a, float b, float k) {
  float h = max(k - abs(a - b), 0.0) / k;
  return max(a, b) + h * h * k * 0.25;
}

vec4 Ink(vec2 uv, float t) {
  float aspect = _ScreenParams.x / max(_ScreenParams.y, 1.0);
  vec2 p = vec2(uv.x * aspect, uv.y);  // the screen's height is 1
  vec2 dir = normalize(vec2(1.0, 0.45));
  vec2 side = vec2(-dir.y, dir.x);
  float span = dot(vec2(aspect, 1.0), dir);  // the far corner, along the flow
  // A swirl of the front's ground, so it rolls forward in lobes.
  vec2 swirl = vec2(Noise(p * 3.5 + vec2(t * 2.0, 0.0)), Noise(p * 3.5 + vec2(5.2, -t * 2.0))) - 0.5;
  vec2 q = p + swirl * 0.14;
  float along = dot(q, dir);
  float across = dot(q, side);

  // The margins outlast the front's wobble (at most 0.41 either way), so the
  // ink is wholly off screen at t = 0 and wholly on at t = 1.
  float front = mix(-0.5, span + 0.5, t);
  float inside = front - along;
  inside += 0.1 * sin(across * 4.0 + t * 3.0) + 0.05 * sin(across * 9.0 - t * 5.0);
  inside += (Fbm(p * 2.2 + vec2(t * 0.8, -t * 0.5)) - 0.5) * 0.36;

  // Drops fixed on the screen that swell as the front comes near and melt into it.
  float acrossMin = -aspect * dir.y;
  float acrossMax = dir.x;
  for (int i = 0; i < 22; ++i) {
    vec2 seed = vec2(float(i) * 7.13 + 1.7, float(i) * 3.31 + 0.3);
    float dropAlong = mix(0.14, span - 0.04, Hash(seed));
    float grow = smoothstep(dropAlong - 0.55, dropAlong - 0.08, front);
    if (grow <= 0.0) continue;
    float dropAcross = mix(acrossMin + 0.04, acrossMax - 0.04, Hash(seed.yx + 11.0));
    float size = mix(0.018, 0.085, pow(Hash(seed + 5.0), 1.6));
    vec2 centre = dropAlong * dir + dropAcross * side;
    float wobble = (Noise(p * 22.0 + seed) - 0.5) * 0.012 * grow;
    float drop = size * grow - length(p - centre) + wobble;
    inside = SmoothUnion(inside, drop, 0.05);
  }
  inside += (Noise(p * 36.0) - 0.5) * 0.006;  // a fine, ragged edge

  float pixel = 1.0 / max(_ScreenParams.y, 1.0);
  float cover = smoothstep(-1.5 * pixel, 1.5 * pixel, inside);

  // Wet, glossy ink: deeper colour away from the edge, a bevel lit from the
  // upper left, a little mottling, and a soft shadow on what lies under it.
  float depth = max(inside, 0.0);
  vec3 color = _InkColor.rgb * mix(0.8, 1.0, exp(-depth * 8.0));
  vec2 slope = vec2(dFdx(inside), dFdy(inside));
  vec2 normal = slope / max(length(slope), 1e-6);  // toward the ink's depth
  float bevel = 1.0 - smoothstep(0.0, 0.045, depth);
  float light = dot(-normal, normalize(vec2(-0.6, 0.8)));
  color += vec3(0.22, 0.21, 0.27) * max(light, 0.0) * bevel;
  color *= 1.0 - 0.25 * max(-light, 0.0) * bevel;
  color *= 0.92 + 0.16 * Fbm(p * 5.0 + 3.0);
  float shadow = 0.3 * smoothstep(-0.04, 0.0, inside) * (1.0 - cover);
  float alpha = cover + shadow;
  vec3 shaded = mix(vec3(0.08, 0.06, 0.12), color, cover / max(alpha, 1e-4));
  return vec4(shaded, alpha * _InkColor.a);
}
)";

// A pass over the shared ink code; one compiled program per pass, shared by
// every material made from it. Its float values start at 0.
std::shared_ptr<engine::Material> CreatePass(const char* name, const char* main,
                                             std::initializer_list<const char*> floats) {
  // The name alone is the key: a later call with the same name gets the registered program and its
  // own main is ignored, so each distinct main needs its own name.
  auto shader = engine::Shader::Find(name);
  if (!shader) {
    // GLSL wants the version directive ahead of all other code, and main goes last because it
    // calls Ink, which must be declared before it.
    shader = engine::Shader::CreateFragment(name,
                                            std::string("#version 300 es\nprecision highp float;\n") + kInkSource + main);
    engine::Shader::Register(shader);
  }
  auto material = engine::Material::Create(std::move(shader));
  // Zero is a clear screen in both passes: t = 0 puts the front at -0.5, and even the nearest
  // possible drop, 0.14 along the flow, starts to grow only once the front passes 0.14 - 0.55 =
  // -0.41. On a 16:9 screen span is about 2.03, so the front ends at 2.53.
  for (const char* value : floats) material->SetFloat(value, 0);
  // Ink multiplies its alpha by this colour's alpha, so setting a colour with alpha below 1 lets
  // the scene show through even at full cover.
  material->SetColor("_InkColor", TransitionShaders::inkColor);
  return material;
}

}  // namespace

// The two floats have to change together between draws: after an ink-in has ended at "_Progress"
// 1, setting "_FlowOut" alone gives t = 0, a clear screen, while resetting "_Progress" to 0 as
// well gives t = 1 and keeps it covered.
std::shared_ptr<engine::Material> TransitionShaders::CreateInkMaterial() {
  // With "_FlowOut" 1 and "_Progress" 0.25, t is 0.75 and the screen point (0.9, 0.9) reads the
  // ink at (0.1, 0.1), so the lower left clears first and the upper right last. The bevel's slope
  // comes from screen derivatives, not from the turned uv, so its light keeps its side in both
  // directions.
  constexpr const char* kMain = R"(
uniform float _Progress;
uniform float _FlowOut;
void main() {
  // Flowing out runs the same ink backwards from the far corner, so it
  // drains off where it was heading.
  bool out_ = _FlowOut > 0.5;
  float t = clamp(out_ ? 1.0 - _Progress : _Progress, 0.0, 1.0);
  fragColor = Ink(out_ ? 1.0 - vUv : vUv, t);
}
)";
  return CreatePass("Transition/Ink", kMain, {"_Progress", "_FlowOut"});
}

std::shared_ptr<engine::Material> TransitionShaders::CreateCutoffMaterial() {
  // The ink is blended here, so the result is opaque and the image's own alpha is dropped. Just
  // outside the edge the ink's alpha is shadow only: at a distance of -0.02 it is 0.15 with an
  // opaque ink colour, and a white pixel's red becomes 0.85 + 0.15 * 0.08 = 0.862.
  constexpr const char* kMain = R"(
uniform sampler2D _MainTex;
uniform float _Cutoff;
void main() {
  vec4 scene = texture(_MainTex, vUv);
  vec4 ink = Ink(vUv, clamp(_Cutoff, 0.0, 1.0));
  fragColor = vec4(mix(scene.rgb, ink.rgb, ink.a), 1.0);
}
)";
  // The listed float must match the uniform's name in kMain, since CreatePass sets it by that
  // name.
  return CreatePass("Transition/Cutoff", kMain, {"_Cutoff"});
}

}  // namespace game
