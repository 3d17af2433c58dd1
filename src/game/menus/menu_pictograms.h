#pragma once

#include <memory>

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// The menus' pictograms: white on transparent, tinted by the image that
/// shows them.
enum class MenuIcon {
  Play, Back, Lab, Online, Make, Editor, Cloud, Shop, Gear, Lock, Energy, Heart, Video, Close, Plus, Blob, Gift, Check,
};

/// The menus' pictures drawn from signed distances: one smooth pixel of edge
/// at any scale they are drawn at up to their own size. Each is made on its
/// first use in an engine and registered as "menus/<name>".
class MenuPictograms {
 public:
  static std::shared_ptr<engine::Sprite> Get(MenuIcon icon);
  /// A jelly drop, round below and a little pointed on top (the blob's body).
  static std::shared_ptr<engine::Sprite> Drop();
  /// A soft round shadow that fades out to its edge.
  static std::shared_ptr<engine::Sprite> SoftShadow();
  /// A soft white glow, strongest in the middle.
  static std::shared_ptr<engine::Sprite> Glow();
};

}  // namespace game
