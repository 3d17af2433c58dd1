/*
 * Searches through the engine on every call and caches nothing.
 */
#include "game/foundation/scene_cover.h"

#include "engine/core/game_object.h"

namespace game {

SceneCover* SceneCover::Find() { return engine::FindObjectOfType<SceneCover>(); }

}  // namespace game
