/*
 * Checks how the local profile and the cloud snapshot are reconciled. SaveLocal sets the player's
 * state, PutCloud then places a rival snapshot, and CloudSync compares the two: more stars win,
 * and glasses decide a tie. When the cloud is ahead, a choice waits in cloudPopupstruct until
 * ResolveCloudChoice settles it; otherwise the local state is uploaded. Coins take no part in the
 * comparison, so the tests use them to tell whose state ended up where. Requests are answered as
 * frames are stepped, which is why checks follow a Step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/codec/base64.h"
#include "engine/storage/player_prefs.h"
#include "game/services/local_cloud_save.h"
#include "player_fixture.h"

using game::ProtectedPlayerPrefs;
using game::ProtectedStore;

namespace {

struct CloudReconcileTest : player_testing::PlayerFixture {
  void SetUp() override {
    StartServices(true);
    ASSERT_TRUE(game::PluginManager::social()->IsLoggedIn());
    ASSERT_TRUE(profile->Load());
    profile->tutorialState = game::TutorailStates::end;
  }

  // Stars count from the per-level keys, three per level.
  void SaveLocal(int stars, int glasses, int coins) {
    // Thirteen stars become 3, 3, 3, 3 and 1 on levels 1 to 5; zero stars write no key at all.
    for (int level = 1; stars > 0; ++level, stars -= 3) {
      char key[32];
      std::snprintf(key, sizeof key, "W1_Level%02d_stars", level);
      ProtectedPlayerPrefs::SetInt(key, std::min(stars, 3));
    }
    // The keys were written behind the profile's back, so its star total has to be recounted
    // before the save.
    profile->CalcualteStartsAllWorld();
    data().numberOfBlobHolders = glasses;
    data().SetCoin(coins);
    ASSERT_TRUE(profile->Save(false));
  }

  void PutCloud(const std::vector<std::uint8_t>& bytes) {
    game::CloudSaveData record;
    record.data = bytes;
    record.description = "Player Profile";
    game::PluginManager::cloudSave()->Save(game::ProfileCloudData::saveId, record, nullptr);
    t.Step();
  }

  // Holds just the figures that the comparison and the popup use, in the same snapshot format as
  // the local store.
  static std::vector<std::uint8_t> CloudFigures(int stars, int glasses, int coins) {
    ProtectedStore cloud;
    cloud.SetInt("stars", stars);
    cloud.SetInt("numberOfBlobHolders", glasses);
    cloud.SetInt("coin", coins);
    return cloud.SaveToByteArray();
  }

  // The cloud's current snapshot, as another device would read it.
  ProtectedStore ReadCloud() {
    ProtectedStore out;
    bool answered = false;
    // The callback writes to locals by reference, so the Step below must deliver the answer before
    // this method returns.
    game::PluginManager::cloudSave()->Load(game::ProfileCloudData::saveId, [&](const game::CloudSave::LoadResult& r) {
      answered = true;
      if (r.Success()) {
        EXPECT_TRUE(out.LoadFromByteArray(r.data->data));
      }
    });
    t.Step();
    EXPECT_TRUE(answered);
    return out;
  }
};

TEST_F(CloudReconcileTest, MoreStarsWinsAndTiesGoByGlasses) {
  struct Case {
    int localStars, localGlasses, cloudStars, cloudGlasses;
    bool choiceOffered;
  };
  // Glasses count only on equal stars: 12/3 loses to 12/4, yet 13/3 beats 12/9. An exact tie, even
  // 0/3 against 0/3, goes to the local side.
  const std::vector<Case> cases = {
      {12, 3, 12, 4, true}, {12, 4, 12, 4, false}, {13, 3, 12, 9, false},
      {11, 9, 12, 1, true}, {12, 4, 12, 3, false}, {0, 3, 0, 3, false},
  };
  for (const auto& c : cases) {
    // All cases share one fixture. Without this, the single star that the 13-star case puts on
    // level 5 would lift the next case from 11 to 12, turning a loss into a tie that local wins on
    // glasses.
    ProtectedPlayerPrefs::DeleteAll();
    data().cloudPopupstruct = {};
    SaveLocal(c.localStars, c.localGlasses, 50);
    PutCloud(CloudFigures(c.cloudStars, c.cloudGlasses, 999));
    data().CloudSync();
    t.Step(2);
    const std::string label = std::to_string(c.localStars) + "/" + std::to_string(c.localGlasses) + " vs " +
                              std::to_string(c.cloudStars) + "/" + std::to_string(c.cloudGlasses);
    EXPECT_EQ(data().cloudPopupstruct.synced, c.choiceOffered) << label;
    ProtectedStore cloud = ReadCloud();
    if (c.choiceOffered) {
      // The message lists stars, glasses and coins, so the first case reads "12,3,50" for local
      // and "12,4,999" for the cloud.
      EXPECT_EQ(data().cloudPopupstruct.message.local,
                std::to_string(c.localStars) + "," + std::to_string(c.localGlasses) + ",50") << label;
      EXPECT_EQ(data().cloudPopupstruct.message.cloud,
                std::to_string(c.cloudStars) + "," + std::to_string(c.cloudGlasses) + ",999") << label;
      EXPECT_EQ(cloud.GetInt("coin", 0), 999) << label << ": the cloud is left as it was";
    } else {
      EXPECT_EQ(cloud.GetInt("coin", 0), 50) << label << ": the local state was uploaded";
      EXPECT_EQ(cloud.GetInt("numberOfBlobHolders", 0), c.localGlasses) << label;
    }
  }
}

TEST_F(CloudReconcileTest, ASaveWhileTheChoiceWaitsWritesOnlyTheLocalState) {
  SaveLocal(3, 3, 50);
  PutCloud(CloudFigures(30, 5, 999));
  data().CloudSync();
  t.Step(2);
  ASSERT_TRUE(data().cloudPopupstruct.synced);

  data().SetCoin(60);
  ASSERT_TRUE(profile->Save(false));
  ProtectedStore stored;
  // The local save is kept as Base64 text of a store snapshot under "Data"; reading it back shows
  // that none of the cloud's figures slipped in.
  ASSERT_TRUE(stored.LoadFromByteArray(*engine::Base64::Decode(engine::PlayerPrefs::GetString("Data"))));
  EXPECT_EQ(stored.GetInt("coin", 0), 60);
  EXPECT_EQ(stored.GetInt("numberOfBlobHolders", 0), 3);
  EXPECT_EQ(stored.GetInt("W1_Level01_stars", 0), 3);

  // Choosing the cloud then takes the cloud's state whole.
  data().ResolveCloudChoice(true);
  EXPECT_FALSE(data().cloudPopupstruct.synced);
  EXPECT_EQ(data().coin(), 999);
  EXPECT_EQ(data().numberOfBlobHolders, 5);
  // The list of owned blobs has to grow along with the glass count, from 3 to 5.
  EXPECT_EQ(data().OwnBlobs.size(), 5u);
}

TEST_F(CloudReconcileTest, ChoosingLocalKeepsAndUploadsTheLocalState) {
  SaveLocal(3, 3, 50);
  PutCloud(CloudFigures(30, 5, 999));
  data().CloudSync();
  t.Step(2);
  ASSERT_TRUE(data().cloudPopupstruct.synced);
  data().ResolveCloudChoice(false);
  EXPECT_TRUE(profile->reseted);
  EXPECT_EQ(data().coin(), 50);
  // Resolving in favour of local starts an upload, which needs a frame to reach the cloud.
  t.Step();
  EXPECT_EQ(ReadCloud().GetInt("coin", 0), 50);
}

TEST_F(CloudReconcileTest, UnreadableCloudBytesKeepAndUploadTheLocalState) {
  SaveLocal(3, 3, 50);
  // Two ways to be unreadable: the first announces a 7-byte key but has one byte left, while the
  // second parses well and holds one glass more than allowed. Both must end like a cloud that
  // lost.
  for (const auto& bytes : {std::vector<std::uint8_t>{7, 0, 0, 0, 1}, CloudFigures(30, game::PlayerData::kMaxGlasses + 1, 1)}) {
    PutCloud(bytes);
    data().CloudSync();
    t.Step(2);
    EXPECT_FALSE(data().cloudPopupstruct.synced);
    EXPECT_EQ(data().coin(), 50);
    EXPECT_EQ(ReadCloud().GetInt("coin", 0), 50);
  }
}

TEST_F(CloudReconcileTest, NoSyncWhileSignedOutOrWithAutoSyncOff) {
  SaveLocal(3, 3, 50);
  PutCloud(CloudFigures(30, 5, 999));
  data().autoSyncEnabled = false;
  data().CloudSync();
  // Checked before any frame is stepped: with auto sync off, CloudSync must not even queue a
  // request. PutCloud's own save was already finished by its Step.
  EXPECT_EQ(static_cast<game::LocalCloudSave*>(game::PluginManager::cloudSave())->pendingCount(), 0u);
  data().autoSyncEnabled = true;
  game::PluginManager::social()->Logout();
  data().CloudSync();
  t.Step(2);
  EXPECT_FALSE(data().cloudPopupstruct.synced);
}

TEST_F(CloudReconcileTest, UploadOnlyWithAutoSyncOnAndOnline) {
  SaveLocal(3, 3, 50);
  // The coin value 1 is a marker that stays until an upload really happens; the two blocked saves
  // must leave it, and the last one replaces it with 70.
  PutCloud(CloudFigures(0, 3, 1));
  data().SetCoin(70);
  data().autoSyncEnabled = false;
  ASSERT_TRUE(profile->Save(true));
  t.Step();
  EXPECT_EQ(ReadCloud().GetInt("coin", 0), 1);
  data().autoSyncEnabled = true;
  online = false;
  ASSERT_TRUE(profile->Save(true));
  t.Step();
  // Back online before the read, so that ReadCloud does not depend on the offline state being
  // tested.
  online = true;
  EXPECT_EQ(ReadCloud().GetInt("coin", 0), 1);
  ASSERT_TRUE(profile->Save(true));
  t.Step();
  EXPECT_EQ(ReadCloud().GetInt("coin", 0), 70);
  EXPECT_TRUE(t.LogContains("Cloud save success!"));
}

}  // namespace
