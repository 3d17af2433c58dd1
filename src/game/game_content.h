#pragma once

#include <span>
#include <string_view>

namespace game {

/// The names of the scenes RegisterGameContent registers, the entry scene
/// first; the command line offers them before any engine runs.
std::span<const std::string_view> SceneNames();

/// Registers every scene and template of the game with the running engine
/// and hands it the game's look.
void RegisterGameContent();

/// Connects the game's clock and online checks to the real network, the
/// clock to the NTP server of the stored settings. Only the app calls it;
/// tests keep their traffic on this machine.
void ConnectNetwork();

}  // namespace game
