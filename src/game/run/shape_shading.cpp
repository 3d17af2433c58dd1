/*
 * Paints images pixel by pixel from signed distances and colours. A shade function can shape an
 * edge with Circle and SmoothUnion, turn the distance into opacity with Coverage and layer colours
 * with Over. Paint calls it for each pixel, then spreads colour into the transparent surroundings.
 */
#include "game/run/shape_shading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace game {

using engine::Color;
using engine::Vec2;

// Negative inside, zero on the edge, positive outside.
float ShapeShading::Circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// Where the distances differ by `k` or more this is the plain minimum. Nearer together it dips
// below: a = b = 0 with k = 1 gives -0.25, which rounds the joint. `k` must not be zero.
float ShapeShading::SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// Fades across one pixel centred on the edge: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float ShapeShading::Coverage(float distancePixels) { return std::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

Color ShapeShading::Over(Color below, Color above) {
  const float a = above.a + below.a * (1 - above.a);
  // Nothing visible in either colour; the mix below would divide by zero.
  if (a <= 0) return Color(0, 0, 0, 0);
  auto mix = [&](float b, float t) { return (t * above.a + b * below.a * (1 - above.a)) / a; };
  return Color(mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), a);
}

engine::Image ShapeShading::Paint(int width, int height, const std::function<Color(int x, int y)>& shade) {
  engine::Image image(width, height);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color c = shade(x, y);
      std::uint8_t* out = image.Pixel(x, y);
      out[0] = byte(c.r);
      out[1] = byte(c.g);
      out[2] = byte(c.b);
      out[3] = byte(c.a);
    }
  }
  // Texture filtering mixes neighbouring pixels, so black in the clear ones could darken the
  // shape's rim.
  BleedIntoClear(image);
  return image;
}

// Changes colour but leaves alpha at 0, so the added rings stay invisible; each pass reaches one
// pixel farther.
void ShapeShading::BleedIntoClear(engine::Image& image, int reach) {
  const int w = image.width, h = image.height;
  // Which pixels have a colour worth spreading: painted ones at first, then
  // each pass adds the ring it filled.
  std::vector<std::uint8_t> coloured(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) coloured[static_cast<std::size_t>(y * w + x)] = image.Pixel(x, y)[3] > 0;
  }
  for (int pass = 0; pass < reach; ++pass) {
    // Reads come from the old state and writes go to copies, otherwise pixels filled in this pass
    // would feed their neighbours and the spread would follow the scan order.
    std::vector<std::uint8_t> next = coloured;
    engine::Image filled = image;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (coloured[static_cast<std::size_t>(y * w + x)]) continue;
        int sum[3] = {0, 0, 0};
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !coloured[static_cast<std::size_t>(ny * w + nx)]) continue;
            const std::uint8_t* n = image.Pixel(nx, ny);
            for (int k = 0; k < 3; ++k) sum[k] += n[k];
            ++count;
          }
        }
        if (count == 0) continue;
        std::uint8_t* out = filled.Pixel(x, y);
        // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3.
        for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((sum[k] + count / 2) / count);
        next[static_cast<std::size_t>(y * w + x)] = 1;
      }
    }
    image = std::move(filled);
    coloured = std::move(next);
  }
}

}  // namespace game
