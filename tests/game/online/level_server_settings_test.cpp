/*
 * Checks how the stored host and ports become the addresses the client calls. A table covers the
 * host text alone; the second test writes preferences and reads the settings anew after each
 * change, since a settings object keeps what it was built with.
 */
#include "game/online/level_server_settings.h"

#include <gtest/gtest.h>

#include "engine/storage/player_prefs.h"
#include "support/test_engine.h"

namespace {

using game::LevelServerSettings;

// An empty result means the host is refused. A port or path is not accepted in the host, but the
// colons inside the brackets of an IPv6 address are.
TEST(LevelServerSettingsTest, TheHostSettingGivesABaseAddressWithItsScheme) {
  struct Case {
    const char* host;
    const char* base;
  } cases[] = {
      {"127.0.0.1", "http://127.0.0.1"},
      {"http://levels.example", "http://levels.example"},
      {"https://levels.example", "https://levels.example"},
      {"http://[::1]", "http://[::1]"},
      {"levels.example:8080", ""},
      {"levels.example/path", ""},
      {"http://", ""},
      {"ftp://levels.example", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LevelServerSettings::BaseAddressOf(c.host), c.base) << c.host;
}

TEST(LevelServerSettingsTest, StoredSettingsNameTheServerAndBadOnesKeepTheDefaults) {
  testing_support::TestEngine t;
  LevelServerSettings byDefault = LevelServerSettings::FromStoredSettings();
  EXPECT_EQ(byDefault.TopListUrl(), "http://127.0.0.1:1200/toplist");
  EXPECT_EQ(byDefault.LevelUrl("42"), "http://127.0.0.1:1200/map/42");
  EXPECT_EQ(byDefault.UploadUrl(), "http://127.0.0.1:1201/");
  EXPECT_EQ(byDefault.CodeStatusUrl(), "http://127.0.0.1:1200/codestatus.txt");
  EXPECT_EQ(byDefault.QrLine(), "http://127.0.0.1:1200/get");

  engine::PlayerPrefs::SetString(LevelServerSettings::kHostKey, "https://levels.example");
  engine::PlayerPrefs::SetInt(LevelServerSettings::kPortKey, 8443);
  // 70000 is above 65535, the highest port, so the upload port stays 1201 while the good host and
  // port beside it still take effect.
  engine::PlayerPrefs::SetInt(LevelServerSettings::kUploadPortKey, 70000);
  LevelServerSettings stored = LevelServerSettings::FromStoredSettings();
  EXPECT_EQ(stored.TopListUrl(), "https://levels.example:8443/toplist");
  EXPECT_EQ(stored.UploadUrl(), "https://levels.example:1201/");
  EXPECT_TRUE(t.LogContains("is no port"));

  engine::PlayerPrefs::SetString(LevelServerSettings::kHostKey, "evil.example/x?");
  EXPECT_EQ(LevelServerSettings::FromStoredSettings().baseAddress, "http://127.0.0.1");
}

}  // namespace
