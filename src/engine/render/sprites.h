#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

/// The sprites known by name: the shapes made at start-up ("shapes/circle",
/// "ui/rounded-panel", ...; see Shapes), sheets cut from a texture, and any
/// the game registers. Acts on the running engine's render system; main
/// thread only.
class Sprites {
 public:
  /// Adds or replaces a sprite under `name` (the sprite takes the name).
  static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
  /// The sprite, or the placeholder (a magenta and black checker) when no
  /// sprite has that name; a missing name is logged once.
  static std::shared_ptr<Sprite> Get(std::string_view name);
  /// The sprite, or null (no log line).
  static std::shared_ptr<Sprite> Find(std::string_view name);
  static bool Has(std::string_view name);
  /// Cuts `texture` into a grid of cells (left to right, top row first),
  /// registered as "<prefix>_0", "<prefix>_1", ... Returns them in that order.
  static std::vector<std::shared_ptr<Sprite>> RegisterSheet(const std::string& prefix,
                                                            std::shared_ptr<Texture> texture, int cellWidth,
                                                            int cellHeight, float pixelsPerUnit = 100.0f);
  /// Loads a picture (PNG, JPEG) from the assets folder (`assetPath` as for
  /// Resources::LoadBytes) as a sprite under `name`; the placeholder, with a
  /// log line, when it is missing or not a picture.
  static std::shared_ptr<Sprite> Load(const std::string& name, std::string_view assetPath,
                                      float pixelsPerUnit = 100.0f, Vec4 border = Vec4(0));
  /// The missing-picture stand-in.
  static std::shared_ptr<Sprite> Placeholder();
};

}  // namespace engine
