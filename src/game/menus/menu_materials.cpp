/*
 * Holds two fragment shaders as GLSL text and builds materials on them. A body such as kTube or
 * kHills is only part of a shader: Make puts kCommon in front of it, which brings the version
 * line, the inputs, the output and the helpers Box, Cover and Over. Make looks a shader up by name
 * first, so later calls reuse it, and gives each caller a new material. LevelTube and SectionHills
 * then set starting values on that material. Both bodies paint back to front onto a transparent
 * pixel and multiply by the vertex colour last.
 */
#include "game/menus/menu_materials.h"

#include <string>

#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace game {
namespace {

// Shape helpers and straight-alpha compositing shared by both shaders.
const char* kCommon = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Time;

float Box(vec2 p, vec2 half_, float r) {
  vec2 q = abs(p) - half_ + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// One pixel of smooth edge at whatever size the shape is drawn.
float Cover(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0); }
vec4 Over(vec4 dst, vec4 src) {
  float a = src.a + dst.a * (1.0 - src.a);
  vec3 c = (src.rgb * src.a + dst.rgb * dst.a * (1.0 - src.a)) / max(a, 1e-5);
  return vec4(c, a);
}
)";

// Lengths are shares of the rectangle's height: y runs up from 0 to 1, and x is centred and scaled
// by _Aspect so circles stay round. The swell is zero at _ExpandingT 0 and 1; at 0.5 the tube is
// 1.24 times as wide at y = 0.45. Dividing p.x by the bulge widens what is drawn in q, while the
// ground shadow uses p and keeps its size. _FillAmount 0.5 puts the surface at 0.12 + 0.5 * 0.7 =
// 0.47. Liquid and bubbles are cut with max() against the inner glass, so they cannot spill out.
const char* kTube = R"(
uniform int _IsFilledTube;
uniform float _FillAmount;
uniform float _CloseAmount;
uniform float _ExpandingT;
uniform float _Highlight;
uniform float _Aspect;
uniform vec4 _LiquidColor;

void main() {
  vec2 p = vec2((vUv.x - 0.5) * _Aspect, vUv.y);
  // The tube swells around its middle while the blob squeezes through.
  float swell = sin(3.14159 * clamp(_ExpandingT, 0.0, 1.0));
  float bulge = 1.0 + 0.24 * swell * exp(-pow((p.y - 0.45) / 0.26, 2.0));
  vec2 q = vec2(p.x / bulge, p.y);
  float k = clamp(_CloseAmount, 0.0, 1.0);
  const float edge = 0.014;

  vec4 col = vec4(0.0);
  float shadow = length((p - vec2(0.0, 0.05)) / vec2(0.27, 0.045)) - 1.0;
  col = Over(col, vec4(0.1, 0.1, 0.2, 0.28 * smoothstep(0.6, -0.6, shadow)));
  if (_Highlight > 0.5) {
    float around = Box(q - vec2(0.0, 0.48), vec2(0.2, 0.4), 0.19);
    float pulse = 0.75 + 0.25 * sin(_Time.y * 5.0);
    col = Over(col, vec4(1.0, 0.86, 0.35, pulse * exp(-max(around, 0.0) / 0.04) * step(0.0, around)));
  }

  float glass = Box(q - vec2(0.0, 0.47), vec2(0.2, 0.38), 0.19);
  vec3 rimColor = mix(vec3(0.42, 0.62, 0.74), vec3(0.5, 0.52, 0.58), k);
  col = Over(col, vec4(rimColor, Cover(glass)));
  vec3 glassColor = mix(vec3(0.84, 0.95, 1.0), vec3(0.74, 0.76, 0.82), k);
  col = Over(col, vec4(glassColor, 0.8 * Cover(glass + edge)));

  if (_IsFilledTube != 0) {
    float top = 0.12 + clamp(_FillAmount, 0.0, 1.0) * 0.7;
    float wave = 0.009 * sin(q.x * 42.0 + _Time.y * 3.2);
    float inside = glass + edge * 1.8;
    float liquid = max(inside, q.y - (top + wave));
    vec3 lc = _LiquidColor.rgb;
    vec3 shade = mix(lc * 0.72, min(lc * 1.12, vec3(1.0)), smoothstep(0.1, top, q.y));
    col = Over(col, vec4(shade, Cover(liquid)));
    float surface = max(abs(q.y - (top + wave)) - 0.009, inside);
    col = Over(col, vec4(mix(lc, vec3(1.0), 0.55), 0.85 * Cover(surface)));
    for (int i = 0; i < 3; ++i) {
      float fi = float(i);
      float rise = fract(_Time.y * (0.25 + 0.07 * fi) + fi * 0.37);
      vec2 at = vec2((fi - 1.0) * 0.08, 0.16 + rise * (top - 0.2));
      float bubble = max(length(q - at) - (0.018 + 0.006 * fi), liquid);
      col = Over(col, vec4(1.0, 1.0, 1.0, 0.45 * Cover(bubble) * step(0.22, top)));
    }
  }

  // Light from the upper left along the glass.
  float stripe = Box(q - vec2(-0.105, 0.55), vec2(0.028, 0.2), 0.028);
  col = Over(col, vec4(1.0, 1.0, 1.0, 0.6 * Cover(stripe)));
  float dot_ = length(q - vec2(-0.105, 0.25)) - 0.026;
  col = Over(col, vec4(1.0, 1.0, 1.0, 0.5 * Cover(dot_)));

  float lip = Box(q - vec2(0.0, 0.845), vec2(0.24, 0.04), 0.04);
  col = Over(col, vec4(rimColor, Cover(lip)));
  col = Over(col, vec4(mix(vec3(0.95, 0.99, 1.0), vec3(0.82, 0.83, 0.87), k), Cover(lip + edge)));

  // The cork drops in from above as the tube closes.
  float drop = (1.0 - k) * 0.2;
  vec2 c = q - vec2(0.0, 0.915 + drop);
  float cork = Box(c, vec2(0.17, 0.07), 0.05);
  vec3 corkColor = vec3(0.66, 0.47, 0.32);
  col = Over(col, vec4(corkColor * 0.62, k * Cover(cork)));
  col = Over(col, vec4(corkColor, k * Cover(cork + edge)));
  float corkShine = Box(c - vec2(-0.05, 0.028), vec2(0.07, 0.014), 0.014);
  col = Over(col, vec4(1.0, 0.9, 0.8, 0.5 * k * Cover(corkShine)));
  fragColor = vec4(col.rgb * vColor.rgb, col.a * vColor.a);
}
)";

// Works in canvas units, x from the screen's centre and y from the bottom, so section borders
// compare directly with x. Border i is where colour i takes over from colour i - 1: with a border
// at 200 the old colour holds up to 110 and the new one from 290. Layers run from far to near, so
// the loop order matters. On a canvas 1080 high their base lines lie at about 497, 367 and 238,
// the haze falls from 0.36 to 0.02, and they follow _ScrollOffset by 0.15, 0.4 and 0.65.
const char* kHills = R"(
uniform float _EnableSectionColoring;
uniform vec4 _SectionScreenPositionsZeroToFour;
uniform vec4 _SectionScreenPositionsFourToEight;
uniform vec4 _SectionScreenPositionsEightToTwelve;
uniform vec4 _FirstSectionColor;
uniform vec4 _SecondSectionColor;
uniform vec4 _ThirdSectionColor;
uniform vec4 _FourthSectionColor;
uniform vec4 _FifthSectionColor;
uniform vec4 _SixthSectionColor;
uniform vec4 _SeventhSectionColor;
uniform vec4 _EighthSectionColor;
uniform vec4 _NinthSectionColor;
uniform vec4 _TenthSectionColor;
uniform vec4 _EleventhSectionColor;
uniform vec4 _TwelvfthSectionColor;
uniform vec4 _CanvasSize;
uniform float _ScrollOffset;

vec3 SectionColor(float x) {
  vec3 c = _FirstSectionColor.rgb;
  if (_EnableSectionColoring < 0.5) return vec3(0.49, 0.8, 0.42);
  float b[12] = float[12](_SectionScreenPositionsZeroToFour.x, _SectionScreenPositionsZeroToFour.y,
      _SectionScreenPositionsZeroToFour.z, _SectionScreenPositionsZeroToFour.w,
      _SectionScreenPositionsFourToEight.x, _SectionScreenPositionsFourToEight.y,
      _SectionScreenPositionsFourToEight.z, _SectionScreenPositionsFourToEight.w,
      _SectionScreenPositionsEightToTwelve.x, _SectionScreenPositionsEightToTwelve.y,
      _SectionScreenPositionsEightToTwelve.z, _SectionScreenPositionsEightToTwelve.w);
  vec4 colors[12] = vec4[12](_FirstSectionColor, _SecondSectionColor, _ThirdSectionColor, _FourthSectionColor,
      _FifthSectionColor, _SixthSectionColor, _SeventhSectionColor, _EighthSectionColor, _NinthSectionColor,
      _TenthSectionColor, _EleventhSectionColor, _TwelvfthSectionColor);
  for (int i = 1; i < 12; ++i) c = mix(c, colors[i].rgb, smoothstep(b[i] - 90.0, b[i] + 90.0, x));
  return c;
}

float Hill(float x, float base, float a, float scale, float phase) {
  return base + a * sin(x / scale + phase) + a * 0.45 * sin(x / (scale * 0.43) + phase * 2.3);
}

void main() {
  vec2 size = max(_CanvasSize.xy, vec2(1.0));
  float x = (vUv.x - 0.5) * size.x;
  float y = vUv.y * size.y;
  vec3 sky = vec3(0.86, 0.94, 0.99);
  vec3 base = SectionColor(x);
  vec4 col = vec4(0.0);
  for (int layer = 0; layer < 3; ++layer) {
    float l = float(layer);
    float parallax = 0.15 + 0.25 * l;
    float xs = x - _ScrollOffset * parallax + l * 731.0;
    float h = Hill(xs, size.y * (0.46 - 0.12 * l), 46.0 - 4.0 * l, 300.0 - 40.0 * l, l * 1.7);
    float d = y - h;
    float cover = clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    vec3 hill = mix(base, sky, 0.36 - 0.17 * l);
    // A lit crest, a darker line along it and a soft shade at its foot.
    hill = mix(hill, min(hill * 1.14, vec3(1.0)), smoothstep(-26.0, -3.0, d));
    hill = mix(hill, hill * 0.78, smoothstep(-5.0, -2.0, d) * (1.0 - smoothstep(-1.5, 0.0, d)));
    hill *= mix(0.9, 1.0, smoothstep(0.0, h, y));
    // The one below casts a soft shadow on this layer's crest.
    col = Over(col, vec4(0.1, 0.12, 0.2, 0.12 * smoothstep(18.0, 0.0, d) * step(0.0, d)));
    col = Over(col, vec4(hill, cover));
  }
  fragColor = vec4(col.rgb * vColor.rgb, col.a * vColor.a);
}
)";

// The name is the only key: once a shader is registered under it, `body` is ignored, so two
// different bodies need two different names.
std::shared_ptr<engine::Material> Make(const char* name, const char* body) {
  auto shader = engine::Shader::Find(name);
  if (!shader) {
    // kCommon has to come first: GLSL accepts #version only at the start of the source, and the
    // helpers must be declared before the body calls them.
    shader = engine::Shader::CreateFragment(name, std::string(kCommon) + body);
    engine::Shader::Register(shader);
  }
  return engine::Material::Create(std::move(shader));
}

}  // namespace

// Starts as an empty, open tube at rest, without a glow. Each uniform that kTube declares gets a
// value here, so one added there needs its default here too.
std::shared_ptr<engine::Material> MenuMaterials::LevelTube() {
  auto material = Make("Menus/LevelTube", kTube);
  material->SetInt("_IsFilledTube", 0);
  for (const char* name : {"_FillAmount", "_CloseAmount", "_ExpandingT", "_Highlight"}) material->SetFloat(name, 0);
  // With 0.65, x runs from -0.325 to 0.325, which leaves room for the lip's half width of 0.24. A
  // rectangle of another shape has to set its own value, or the tube looks stretched.
  material->SetFloat("_Aspect", 0.65f);
  material->SetColor("_LiquidColor", engine::Color::FromHex(0x5CCB4E));
  return material;
}

// Starts with plain green hills, unscrolled. The section borders and colours get no value here;
// they do not affect the picture until _EnableSectionColoring reaches 0.5, so set them before
// switching it on.
std::shared_ptr<engine::Material> MenuMaterials::SectionHills() {
  auto material = Make("Menus/SectionHills", kHills);
  material->SetFloat("_EnableSectionColoring", 0);
  material->SetFloat("_ScrollOffset", 0);
  // Only x and y are read. The shader raises both to at least 1, so a size of zero does not
  // collapse its coordinates.
  material->SetVector("_CanvasSize", engine::Vec4(1920, 1080, 0, 0));
  return material;
}

}  // namespace game
