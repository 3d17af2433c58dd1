#pragma once

namespace game {

/// Registers the checkpoint's template (its pictures are painted on the way).
void RegisterCheckPointTemplate();

}  // namespace game
