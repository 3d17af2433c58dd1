#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "game/menus/menu_pictograms.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The building blocks of the menu screens' templates, in the game's look:
/// raised buttons with a pictogram, counters in a pill, star slots, coins,
/// banners and outlined titles. Sizes are canvas units at 1920x1080.
class MenuArt {
 public:
  static constexpr engine::Color kGold = engine::Color(1.0f, 0.8f, 0.22f);
  static constexpr engine::Color kPurple = engine::Color(0.62f, 0.45f, 0.9f);
  static constexpr engine::Color kPink = engine::Color(0.95f, 0.45f, 0.62f);
  static constexpr engine::Color kLocked = engine::Color(0.62f, 0.64f, 0.7f);

  /// Anchors and pivot at `anchor` (0..1 of the parent), then size and offset.
  static void Place(engine::ui::RectTransform& rect, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
  /// A picture that lets touches through.
  static engine::ui::Image* Picture(engine::ui::RectTransform& parent, const char* name,
                                    const std::shared_ptr<engine::Sprite>& sprite, engine::Vec2 size,
                                    engine::Color color, engine::Vec2 position = engine::Vec2(0));
  static engine::ui::Image* Icon(engine::ui::RectTransform& parent, MenuIcon icon, engine::Vec2 size,
                                 engine::Color color = engine::Color(1.0f, 0.992f, 0.96f),
                                 engine::Vec2 position = engine::Vec2(0));
  /// A label whose text follows the language (see TextLocalizer).
  static engine::ui::Text* Label(engine::ui::RectTransform& parent, const char* key, int fontSize, engine::Color color);
  /// A raised button with a screen's click handling (GuiButton): a square one
  /// shows the pictogram alone, a wide one the pictogram and `labelKey`.
  static engine::ui::Button* IconButton(engine::ui::RectTransform& parent, const char* name, MenuIcon icon,
                                        engine::Color face, engine::Vec2 size, const char* labelKey = nullptr);
  /// A square icon button with its short label under it; the label is a
  /// child of the button, so it moves and hides with it.
  static engine::ui::Button* TileButton(engine::ui::RectTransform& parent, const char* name, MenuIcon icon,
                                        engine::Color face, float size, const char* labelKey);
  /// A gold coin with its rim and shine.
  static engine::ui::RectTransform* Coin(engine::ui::RectTransform& parent, float size);
  /// A round badge: a rim disc ("Disc"), a smaller face disc ("Face") and
  /// the icon, both lifted a little above the rim's centre.
  struct BadgeLook {
    float size = 0;
    float faceSize = 0;
    engine::Color rim, face;
    MenuIcon icon;
    float iconSize = 0;
    engine::Color iconColor;
    float lift = 0;
  };
  static void Badge(engine::ui::RectTransform& parent, const BadgeLook& look);
  /// A star slot: gold when `filled`, a soft dent otherwise.
  static engine::ui::Image* Star(engine::ui::RectTransform& parent, float size, bool filled);
  enum class Emblem { Coin, Star, Energy, Glass };
  /// A cream pill with an emblem on its left end and a bold number; returns
  /// the number's label.
  static engine::ui::Text* Counter(engine::ui::RectTransform& parent, const char* name, Emblem emblem, float width);
  /// A cream banner with a localized bold title.
  static engine::ui::Text* Banner(engine::ui::RectTransform& parent, const char* key, engine::Vec2 size);
  /// A big title in cream with a dark outline and a soft drop.
  static void Title(engine::ui::RectTransform& parent, const std::string& text, int fontSize, engine::Vec2 size);
  /// The text of `key` in the current language (the key itself without a
  /// localization).
  static std::string Text(const std::string& key);
};

}  // namespace game
