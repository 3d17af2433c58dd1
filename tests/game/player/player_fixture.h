#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/foundation/localization_manager.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"
#include "support/test_engine.h"

namespace player_testing {

/// 2026-03-01 12:00 local, as the device clock of every player test.
inline constexpr game::TimeManager::Ticks kDeviceStart = 639'079'632'000'000'000;

/// A fresh engine with the game clock on a fixed device time (offline, no
/// network exchange), the shipped configuration and a profile; the protected
/// store starts empty.
struct PlayerSession {
  testing_support::TestEngine t;
  game::ConfigDatabase* config = nullptr;
  game::Profile* profile = nullptr;
  // Shared with the reachability hook, which outlives the session.
  std::shared_ptr<bool> onlineFlag = std::make_shared<bool>(false);
  bool& online = *onlineFlag;

  explicit PlayerSession(testing_support::TestEngine::Options options = {}) : t(std::move(options)) {
    game::ProtectedPlayerPrefs::DeleteAll();
    game::TimeManager::SetUdpExchange(nullptr);
    game::TimeManager::SetDeviceClock([] { return kDeviceStart; });
    game::TimeManager::SetReachability([flag = onlineFlag] { return *flag; });
    game::TimeManager::Initialize();
    config = engine::GameObject::Create("ConfigDatabase")->AddComponent<game::ConfigDatabase>();
    config->SeedRandom(7);
    game::LocalizationManager::RegisterTemplate();
    profile = engine::GameObject::Create("Profile")->AddComponent<game::Profile>();
  }
  // The hooks stay until the next session: the engine's shutdown (a quit
  // save) still runs after this body.
  ~PlayerSession() = default;

  game::PlayerData& data() { return profile->GetPlayerData(); }

  /// The service hub with the publisher bridge, started by two frames: the
  /// first starts the hub, the second brings the sign-in's answer.
  void StartServices(bool signedIn) {
    online = signedIn;
    auto* hub = engine::GameObject::Create("PluginManager");
    game::Profile::ConnectServices(*hub->AddComponent<game::PluginManager>());
    hub->AddComponent<game::TrelmUtil>();
    t.Step(2);
  }
};

struct PlayerFixture : testing::Test, PlayerSession {};

}  // namespace player_testing
