#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine::ui {
class Button;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

struct GameBoxData;

/// One tile of the cross-promotion panel: the game's picture, name and
/// description, and buttons to its store page and trailer.
class GameBox : public engine::Behaviour {
 public:
  /// Builds the template tile under `parent` (the list's content).
  static GameBox* Build(engine::ui::RectTransform& parent);

  /// Fills the tile and wires its buttons to the entry's links.
  void Initialize(const GameBoxData& entry);

  /// The address a list link is opened at: https links as they are, a
  /// store "market://details?..." link as the store's web page; none for
  /// anything else (a plain http, file or app link is never opened).
  static std::optional<std::string> OpenableLink(const std::string& link);
  /// Opens a list link through the platform's URL opener when it is openable.
  static bool OpenLink(const std::string& link);

  engine::Handle<engine::ui::RawImage> gameImage;
  engine::Handle<engine::ui::Text> gameName, gameDescription;
  engine::Handle<engine::ui::Button> goButton, installButton, trailerButton;
  int ID = 0;

 private:
  engine::ScopedConnection go_, install_, trailer_;
};

}  // namespace game
