#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "game/menus/menu_pictograms.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class MenuHub;
class ScrollToCenter;

/// Pieces of the menu screens' layouts that several screens place the same
/// way, and the binding of their buttons.
class MenuLayout {
 public:
  /// A row of buttons laid right to left from a top corner (anchor (0, 1)
  /// or (1, 1)), inset from the screen's edges.
  static engine::ui::RectTransform* CornerRow(engine::ui::RectTransform& parent, const char* name,
                                              engine::Vec2 corner);
  /// The stars and coins counters, added to `row`; the coins' plus opens the
  /// shop's coin page.
  static void HubCounters(engine::ui::RectTransform& row, MenuHub& hub);
  /// A greyed, inert copy of a tile button, shown instead of it.
  static engine::GameObject* DisabledTile(engine::ui::RectTransform& parent, const char* name, MenuIcon icon,
                                          float size, const char* labelKey, engine::Vec2 position);
  /// A screen's title banner: beside the back button on a landscape screen,
  /// under the top row on a portrait one.
  static engine::ui::Text* TitleBanner(engine::ui::RectTransform& parent, const char* key, float width);
  /// The back button, added to `row`.
  static engine::ui::Button* BackButton(engine::ui::RectTransform& row);

  /// A map screen's horizontal scroll over all of `parent`: the strip its
  /// items stand on grows from the left edge, and a tapped item glides to
  /// the middle.
  struct MapScroll {
    engine::ui::ScrollRect* scroll = nullptr;
    engine::ui::RectTransform* strip = nullptr;
    ScrollToCenter* centre = nullptr;
  };
  static MapScroll HorizontalMap(engine::ui::RectTransform& parent, const char* name,
                                 engine::ui::ScrollRect::MovementType movement);
  /// A map screen's top corners: the back button at the left; the stars
  /// (`starsName`, `starsWidth` wide), the coins and the shop at the right.
  /// Binds back to the screen's `BackButton`, the shop to its first page,
  /// and sets the screen's `starts` and `coins`; returns the back button.
  template <class Screen>
  static engine::ui::Button* MapCorners(engine::ui::RectTransform& content, engine::Handle<Screen> screen,
                                        const char* starsName, float starsWidth) {
    MapCornerParts parts = MapCornerRows(content, starsName, starsWidth);
    Bind(parts.back, screen, &Screen::BackButton);
    Bind(parts.shop, screen, [](Screen& s) { s.OpenShopPopup(0); });
    screen->starts = parts.stars;
    screen->coins = parts.coins;
    return parts.back;
  }

  /// The blob button in the bottom left corner; returns the place for the
  /// selected blob's small figure (see ShowSelectedBlob).
  template <class Screen, class Action>
  static engine::ui::RectTransform* BlobButton(engine::ui::RectTransform& parent, engine::Handle<Screen> screen,
                                               Action action) {
    engine::ui::Button* button = BlobButtonFace(parent);
    Bind(button, screen, action);
    return BlobPortraitOf(*button);
  }
  /// Puts a small figure of the selected glass's blob on `portrait`.
  static void ShowSelectedBlob(engine::ui::RectTransform& portrait);

  /// Moves `rect` (through its anchored position, which the UI keeps) so
  /// that its pivot lands on a world point.
  static void PlaceAtWorld(engine::ui::RectTransform& rect, engine::Vec3 world);

  struct MapCornerParts {
    engine::ui::Button* back = nullptr;
    engine::ui::Text* stars = nullptr;
    engine::ui::Text* coins = nullptr;
    engine::ui::Button* shop = nullptr;
  };
  static MapCornerParts MapCornerRows(engine::ui::RectTransform& content, const char* starsName, float starsWidth);
  static engine::ui::Button* BlobButtonFace(engine::ui::RectTransform& parent);
  static engine::ui::RectTransform* BlobPortraitOf(engine::ui::Button& button);

  /// Calls `action` on the screen at each click while the screen lives.
  /// The button belongs to the screen and the handler checks its handle.
  template <class Screen, class Action>
  static void Bind(engine::ui::Button* button, engine::Handle<Screen> screen, Action action) {
    engine::Forever(button->onClick().Add([screen, action] {
      if (screen) std::invoke(action, *screen.Get());
    }));
  }
};

}  // namespace game
