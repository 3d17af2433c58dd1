#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/player_prefs.h"
#include "game/level/level_manager.h"
#include "game/online/level_server_settings.h"
#include "game/online/online_level_manager.h"
#include "game/online/online_test_levels.h"
#include "game/player/player_fixture.h"
#include "support/net_steps.h"

namespace online_testing {

inline std::filesystem::path MadeFolder(std::filesystem::path path) {
  std::filesystem::create_directories(path);
  return path;
}

/// Points the stored settings at 127.0.0.1 and makes the client, whose
/// waking asks for the lists; its first frame uploads the ratings.
inline game::OnlineLevelManager* StartClient(int port, int uploadPort, double timeoutSeconds = 10) {
  engine::PlayerPrefs::SetString(game::LevelServerSettings::kHostKey, "127.0.0.1");
  engine::PlayerPrefs::SetInt(game::LevelServerSettings::kPortKey, port);
  engine::PlayerPrefs::SetInt(game::LevelServerSettings::kUploadPortKey, uploadPort);
  auto* client = engine::GameObject::Create("OnlineLevelManager")->AddComponent<game::OnlineLevelManager>();
  auto settings = client->settings();
  settings.timeoutSeconds = timeoutSeconds;
  client->SetSettings(settings);
  return client;
}

/// Steps frames until every request of the client has finished; bounded.
inline bool Settle(testing_support::TestEngine& t, game::OnlineLevelManager* client) {
  return testing_support::StepUntil(t, [client] { return client->pendingRequests() == 0; }, 15);
}

/// A player on a fresh engine whose data folder lies inside a folder of the
/// test's own, so that anything written beside the data folder shows; and
/// the online client, pointed through the stored settings at a server on
/// this machine.
class OnlineTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

  void SetUp() override {
    ASSERT_TRUE(session.profile->Load());
    session.data().SetNickName("Tester");
  }

  game::OnlineLevelManager* StartClient(int port, int uploadPort, double timeoutSeconds = 10) {
    return online_testing::StartClient(port, uploadPort, timeoutSeconds);
  }

  /// Steps frames (the game keeps running) until `done` holds; bounded.
  template <class Done>
  bool StepUntil(Done done, double maxRealSeconds = 15) {
    return testing_support::StepUntil(session.t, done, maxRealSeconds);
  }
  /// Until every request of the client has finished.
  bool Settle(game::OnlineLevelManager* client) { return online_testing::Settle(session.t, client); }

  /// Writes an own level file into the data folder; its bytes.
  Bytes WriteOwnLevel(const std::string& name, int variant = 0) {
    Bytes bytes = LevelFileBytes(variant);
    EXPECT_TRUE(engine::AtomicFile::Write(data / (name + ".bytes"), bytes));
    return bytes;
  }
  std::optional<Bytes> ReadData(const std::string& file) const {
    return engine::AtomicFile::Read(data / file, 64u << 20);
  }
  /// Every file under the test's folder, as paths relative to it.
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.path())) {
      if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), root.path()).string());
    }
    return files;
  }
  /// The level files in the data folder.
  std::set<std::string> LevelFiles() const {
    std::set<std::string> levels;
    for (const auto& f : Files()) {
      if (f.ends_with(".bytes")) levels.insert(f);
    }
    return levels;
  }
  /// Nothing outside the data folder, whatever a server said.
  void ExpectNothingOutsideTheDataFolder() const {
    for (const auto& f : Files()) EXPECT_TRUE(f.starts_with("data/")) << f << " was written outside the data folder";
  }
  std::string SettingsFileText() {
    engine::PlayerPrefs::Flush();
    std::ifstream in(data / "settings.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testing_support::TempDir root{"vrel-online"};
  std::filesystem::path data = MadeFolder(root / "data");
  player_testing::PlayerSession session{{.dataDir = data}};
};

}  // namespace online_testing
