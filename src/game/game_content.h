#pragma once

#include <span>
#include <string_view>

namespace game {

/// The names of the scenes RegisterGameContent registers, the entry scene
/// first; the command line offers them before any engine runs.
std::span<const std::string_view> SceneNames();

/// Registers every scene and template of the game with the running engine.
void RegisterGameContent();

/// Connects the game's clock and online checks to the real network. Only the
/// app calls it; tests keep their traffic on this machine.
void ConnectNetwork();

}  // namespace game
