/*
 * Makes the hidden object that carries the analytics session when the first caller asks for it.
 */
#include "game/services/analytics_session.h"

#include "engine/core/game_object.h"

namespace game {

AnalyticsSession& AnalyticsSession::Get() {
  return *FindInstanceOr([] {
    engine::GameObject* object = engine::GameObject::Create("AnalyticsSession");
    object->AddComponent<AnalyticsSession>();
    return object;
  });
}

}  // namespace game
