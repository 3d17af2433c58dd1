#pragma once

namespace game {

/// Registers every scene and template of the game with the running engine
/// and hands it the game's look.
void RegisterGameContent();

/// Connects the game's clock and online checks to the real network, the
/// clock to the NTP server of the stored settings. Only the app calls it;
/// tests keep their traffic on this machine.
void ConnectNetwork();

}  // namespace game
