/*
 * Keeps a table of sprites by name, along with the shared placeholder and the set of names already
 * reported missing. All three live in the running render system, so one must be running before a
 * lookup. Sheets and loaded pictures end up in the same table through Register, and a failed
 * lookup or load falls back to the one placeholder sprite.
 */
#include "engine/render/sprites.h"

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

RenderSystem& System() {
  RenderSystem* system = RenderSystem::Get();
  assert(system && "no render system is running");
  return *system;
}

}  // namespace

void Sprites::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
  // A null sprite is ignored, so it cannot be used to remove an entry: whatever stood under the
  // name stays.
  if (!sprite) return;
  // The name is set on the shared object itself; a sprite registered under two names stays in both
  // entries but carries the later name.
  sprite->SetName(name);
  System().sprites()[name] = std::move(sprite);
}

std::shared_ptr<Sprite> Sprites::Find(std::string_view name) {
  auto& all = System().sprites();
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second;
}

bool Sprites::Has(std::string_view name) {
  // No copy of the sprite's pointer: asked before many a lookup.
  auto& all = System().sprites();
  auto it = all.find(name);
  return it != all.end() && it->second != nullptr;
}

std::shared_ptr<Sprite> Sprites::Get(std::string_view name) {
  if (auto sprite = Find(name)) return sprite;
  auto& logged = System().missingSpritesLogged();
  if (logged.find(name) == logged.end()) {
    // The placeholder is not stored under the missing name, so a sprite registered later is found
    // by the next call.
    logged.emplace(name);
    Log::Warning("Sprites: no picture named '", name, "', drawing the placeholder");
  }
  return Placeholder();
}

std::shared_ptr<Sprite> Sprites::Placeholder() {
  auto& placeholder = System().placeholder();
  if (!placeholder) {
    Image image(16, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Four checks of 8x8 pixels: (3, 3) gives 0 + 0, magenta; (12, 3) gives 1 + 0, black.
        bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
        std::uint8_t* p = image.Pixel(x, y);
        p[0] = magenta ? 255 : 0;
        p[1] = 0;
        p[2] = magenta ? 255 : 0;
        p[3] = 255;
      }
    }
    // 16 pixels at 16 pixels per unit make the placeholder one world unit wide.
    placeholder = Sprite::Create(Texture::FromImage(std::move(image), Texture::Filter::Point), {}, Vec2(0.5f), 16.0f);
    placeholder->SetName("placeholder");
    placeholder->placeholder_ = true;
  }
  return placeholder;
}

std::vector<std::shared_ptr<Sprite>> Sprites::RegisterSheet(const std::string& prefix, std::shared_ptr<Texture> texture,
                                                            int cellWidth, int cellHeight, float pixelsPerUnit) {
  std::vector<std::shared_ptr<Sprite>> cut;
  if (!texture || cellWidth <= 0 || cellHeight <= 0) {
    Log::Warning("Sprites: sheet '", prefix, "' has no texture or a cell of ", cellWidth, "x", cellHeight);
    return cut;
  }
  // Whole cells only: a 100x70 texture with 32x32 cells gives 3 columns and 2 rows, and the 4
  // pixels at the right and 6 at the bottom are left out.
  int columns = texture->width() / cellWidth;
  int rows = texture->height() / cellHeight;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Rects count from the bottom; the sheet's first row is its top one.
      Rect rect{static_cast<float>(column * cellWidth),
                static_cast<float>(texture->height() - (row + 1) * cellHeight), static_cast<float>(cellWidth),
                static_cast<float>(cellHeight)};
      auto sprite = Sprite::Create(texture, rect, Vec2(0.5f), pixelsPerUnit);
      // The number runs on across rows: with 3 columns, the second row starts at "_3".
      Register(prefix + "_" + std::to_string(cut.size()), sprite);
      cut.push_back(sprite);
    }
  }
  return cut;
}

std::shared_ptr<Sprite> Sprites::Load(const std::string& name, std::string_view assetPath, float pixelsPerUnit,
                                      Vec4 border) {
  auto bytes = Resources::LoadBytes(assetPath);
  auto image = bytes ? DecodeImage(*bytes) : std::nullopt;
  if (!image) {
    Log::Warning("Sprites: '", assetPath, "' gives no picture for '", name, "', drawing the placeholder");
    // Nothing is registered on failure, so an earlier sprite under this name stays in use.
    return Placeholder();
  }
  auto sprite = Sprite::Create(Texture::FromImage(std::move(*image)), {}, Vec2(0.5f), pixelsPerUnit, border);
  Register(name, sprite);
  return sprite;
}

}  // namespace engine
