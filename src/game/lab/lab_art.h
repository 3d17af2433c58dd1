#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The lab's look, drawn from shapes: its sprites (made on first use, white
/// for tinting unless named otherwise), the liquid colours and small
/// builders for the pieces every lab screen shares.
class LabArt {
 public:
  // Sprites, all at 100 pixels per unit with the pivot in the centre.
  /// A jelly drop: round at the bottom, a soft point on top.
  static constexpr const char* kBlob = "lab/blob";
  /// The drop's outline band alone.
  static constexpr const char* kBlobRim = "lab/blob-rim";
  /// A round spot fading to nothing at its edge: shadows, glows, gloss.
  static constexpr const char* kSoft = "lab/soft";
  /// A jar with a rim; and its outline band.
  static constexpr const char* kJar = "lab/jar";
  static constexpr const char* kJarRim = "lab/jar-rim";
  /// A falling drop, point up.
  static constexpr const char* kDrop = "lab/drop";
  /// The lower half of a ring: a smile, or a closed happy eye.
  static constexpr const char* kArc = "lab/arc";
  static constexpr const char* kBolt = "lab/bolt";
  static constexpr const char* kLeaf = "lab/leaf";
  static constexpr const char* kHeart = "lab/heart";
  /// A rounded outline broken into dashes: the slot of a glass to buy.
  static constexpr const char* kDashedSlot = "lab/dashed-slot";
  /// A DNA double helix in its own colours.
  static constexpr const char* kDna = "lab/dna";

  static std::shared_ptr<engine::Sprite> Sprite(const char* name);

  /// The liquid of a mixer index 0..4 (green, blue, black, red, white) in the
  /// profile's colours.
  static engine::Color Liquid(int mixerIndex);
  static engine::Color Darker(engine::Color c, float k);
  static engine::Color Lighter(engine::Color c, float k);

  static constexpr engine::Color kInk = engine::Color(0.231f, 0.208f, 0.314f);
  static constexpr engine::Color kCream = engine::Color(1.0f, 0.965f, 0.914f);
  static constexpr engine::Color kGold = engine::Color(1.0f, 0.78f, 0.2f);
  static constexpr engine::Color kGlass = engine::Color(0.78f, 0.91f, 0.98f);

  /// An empty UI object of `size` at `position` (from the parent's centre).
  static engine::ui::RectTransform* Node(engine::ui::RectTransform& parent, const std::string& name,
                                         engine::Vec2 position, engine::Vec2 size);
  /// Draws the image nine-sliced, its border `1 / ppu` as large; returns it.
  static engine::ui::Image* Sliced(engine::ui::Image* image, float ppu = 1);
  /// An image of a named sprite at `position` (from the parent's centre),
  /// `size` canvas units, that lets touches through.
  static engine::ui::Image* Layer(engine::ui::RectTransform& parent, const std::string& name, const char* sprite,
                                  engine::Vec2 position, engine::Vec2 size, engine::Color color);
  /// A label centred at `position` in a box of `size`; `key` (when not
  /// empty) localizes it each time it is shown.
  static engine::ui::Text* Label(engine::ui::RectTransform& parent, const std::string& name, const std::string& key,
                                 int fontSize, engine::Color color, engine::Vec2 position, engine::Vec2 size,
                                 engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);

  /// Makes a label bold in every language (the game's own localizer sets
  /// English labels in the regular weight); returns it.
  static engine::ui::Text* Bold(engine::ui::Text* text);
  /// Localizes the label by `key` each time it is shown, at once too.
  static void Localize(engine::ui::Text& text, const std::string& key);

  /// Icons `size` units across, centred at `position`.
  static engine::ui::RectTransform* CoinIcon(engine::ui::RectTransform& parent, engine::Vec2 position, float size);
  static engine::ui::RectTransform* DnaIcon(engine::ui::RectTransform& parent, engine::Vec2 position, float size);
  static engine::ui::RectTransform* TokenIcon(engine::ui::RectTransform& parent, engine::Vec2 position, float size);
  static engine::ui::RectTransform* EnergyIcon(engine::ui::RectTransform& parent, engine::Vec2 position, float size);
  static engine::ui::RectTransform* VideoIcon(engine::ui::RectTransform& parent, engine::Vec2 position, float size);
  /// A small vial of a liquid, `height` units tall.
  static engine::ui::RectTransform* VialIcon(engine::ui::RectTransform& parent, int mixerIndex, engine::Vec2 position,
                                             float height);

  /// A big friendly button of `size` at `position` (from the parent's
  /// centre) that pops when pressed. With a `key` its label shows that text
  /// at `fontSize`; without one it has no label, for a face of icons.
  static engine::ui::Button* Button(engine::ui::RectTransform& parent, const std::string& name, engine::Color face,
                                    engine::Vec2 position, engine::Vec2 size, const char* key = nullptr,
                                    int fontSize = 44);
  /// The round red close button with a cream cross, `size` across.
  static engine::ui::Button* CloseButton(engine::ui::RectTransform& parent, const std::string& name,
                                         engine::Vec2 position, float size);
  /// The button's own rectangle, to draw its icons on.
  static engine::ui::RectTransform& Face(engine::ui::Button& button);
  /// The label a button with a key was made with, or null.
  static engine::ui::Text* LabelOf(engine::ui::Button& button);

  enum class Icon { Coin, Dna, Token };
  /// A counter: a cream pill with the icon on its left and the number
  /// (returned) on its right, anchored to the parent's top right corner at
  /// `position`.
  static engine::ui::Text* Counter(engine::ui::RectTransform& parent, const std::string& name, Icon icon,
                                   engine::Vec2 position);

  /// The lab's room: a soft wall lighter toward the top, tiles and a floor.
  static void BuildRoom(engine::ui::RectTransform& parent);
  /// The title ribbon at the top centre.
  static void BuildTitle(engine::ui::RectTransform& parent, const std::string& key);
};

}  // namespace game
