/*
 * Checks the protected store from its byte scramble up to its single numbers. A snapshot is a run
 * of records, each with a key length, scrambled key, type, value length and scrambled value, and
 * one snapshot worked out by hand pins that layout. AppendInt and Record build records without any
 * checks, so the tests can also make damaged ones. Loading is all or nothing: a snapshot either
 * replaces the store's content or leaves it as it was. The last tests cover numbers that hold
 * their own value scrambled in memory.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/protected_number.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/protected_store.h"
#include "game/player/protetcted_util.h"

using game::ProtectedStore;
using game::ProtetctedUtil;
using Bytes = std::vector<std::uint8_t>;

namespace {

// "coin" = 5 as one record, worked out by hand: key bytes 63 6F 69 6E
// reversed (6E 69 6F 63), halves swapped (E6 96 F6 36), XOR 0xBB; the value
// 05 00 00 00 the same way.
const Bytes kCoinFiveSnapshot = {0x04, 0x00, 0x00, 0x00, 0x5D, 0x2D, 0x4D, 0x8D, 0x01, 0x00,
                                 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xBB, 0xBB, 0xBB, 0xEB};

// Low byte first, so 5 gives 05 00 00 00. The cast to unsigned makes the shifts plain bit moves
// for negative numbers too: -1 gives four FF bytes.
void AppendInt(Bytes& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// Takes key and value as they should appear in the snapshot. The key must already be scrambled,
// and the lengths are taken from the arguments, so a wrong length has to be patched in afterwards.
Bytes Record(const Bytes& key, std::int32_t type, const Bytes& value) {
  Bytes out;
  AppendInt(out, static_cast<std::int32_t>(key.size()));
  out.insert(out.end(), key.begin(), key.end());
  AppendInt(out, type);
  AppendInt(out, static_cast<std::int32_t>(value.size()));
  out.insert(out.end(), value.begin(), value.end());
  return out;
}

TEST(ProtetctedUtilTest, ScrambleIsSelfInverseAndMatchesTheHandWorkedBytes) {
  Bytes bytes = {'c', 'o', 'i', 'n'};
  EXPECT_EQ(ProtetctedUtil::EncodeDecode(bytes), (Bytes{0x5D, 0x2D, 0x4D, 0x8D}));
  Bytes copy = bytes;
  ProtetctedUtil::EncodeDecodeInplace(copy);
  EXPECT_EQ(copy, ProtetctedUtil::EncodeDecode(bytes));
  // Applying it twice restores the input because both halves of 0xBB are equal, so swapping and
  // XOR can change places: 63 swaps to 36 and becomes 8D, then 8D swaps to D8 and becomes 63
  // again.
  ProtetctedUtil::EncodeDecodeInplace(copy);
  EXPECT_EQ(copy, bytes);
  Bytes empty;
  ProtetctedUtil::EncodeDecodeInplace(empty);
  EXPECT_TRUE(empty.empty());
  // Every byte value once, so no value may be lost or mapped onto another.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(ProtetctedUtil::EncodeDecode(ProtetctedUtil::EncodeDecode(all)), all);
}

TEST(ProtectedStoreTest, EveryTypeRoundTripsThroughTheSnapshot) {
  ProtectedStore store;
  store.SetBool("b", true);
  store.SetInt("i", -123456);
  // Needs all 64 bits, so a value cut to 32 bits anywhere on the way would show.
  store.SetLong("l", std::numeric_limits<std::int64_t>::min() + 3);
  store.SetFloat("f", 2.5f);
  // A third has no exact binary form; comparing for equality is still right, because the bits
  // themselves must survive.
  store.SetDouble("d", -1.0 / 3.0);
  store.SetString("s", "héllo, 世界");
  store.SetString("empty", "");

  ProtectedStore loaded;
  ASSERT_TRUE(loaded.LoadFromByteArray(store.SaveToByteArray()));
  EXPECT_TRUE(loaded.GetBool("b", false));
  EXPECT_EQ(loaded.GetInt("i", 0), -123456);
  EXPECT_EQ(loaded.GetLong("l", 0), std::numeric_limits<std::int64_t>::min() + 3);
  EXPECT_EQ(loaded.GetFloat("f", 0), 2.5f);
  EXPECT_EQ(loaded.GetDouble("d", 0), -1.0 / 3.0);
  EXPECT_EQ(loaded.GetString("s", ""), "héllo, 世界");
  // An empty string is a stored value, and must not be mistaken for a missing key that yields the
  // default.
  EXPECT_EQ(loaded.GetString("empty", "default"), "");
  EXPECT_TRUE(loaded.HasKey("empty"));
  // Equal bytes also prove that the order and type of the records survived, which the single reads
  // above can't show.
  EXPECT_EQ(loaded.SaveToByteArray(), store.SaveToByteArray());
}

TEST(ProtectedStoreTest, SnapshotOfOneIntIsTheHandWorkedBytes) {
  ProtectedStore store;
  store.SetInt("coin", 5);
  EXPECT_EQ(store.SaveToByteArray(), kCoinFiveSnapshot);
  // A store without entries has no header or count to write, which makes empty bytes a valid
  // snapshot.
  EXPECT_EQ(ProtectedStore().SaveToByteArray(), Bytes{});
}

TEST(ProtectedStoreTest, WrongTypeOrMissingKeyGivesTheCallersDefault) {
  ProtectedStore store;
  store.SetInt("coin", 5);
  // The number is not converted between types; a read with another type behaves as if the key were
  // missing.
  EXPECT_EQ(store.GetLong("coin", 7), 7);
  EXPECT_EQ(store.GetFloat("coin", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("coin", "x"), "x");
  EXPECT_EQ(store.GetInt("coin", 7), 5);
  EXPECT_EQ(store.GetInt("Coin", 7), 7);  // keys are case-sensitive
  EXPECT_FALSE(store.HasKey("Coin"));
  store.SetBool("coin", true);  // the entry takes the new type
  EXPECT_EQ(store.GetInt("coin", 9), 9);
  EXPECT_TRUE(store.GetBool("coin", false));
  EXPECT_EQ(store.size(), 1u);
}

TEST(ProtectedStoreTest, RecordsFollowTheOrderKeysWereFirstAdded) {
  ProtectedStore store;
  store.SetInt("b", 1);
  store.SetInt("a", 2);
  // Overwriting keeps the entry's place, so "b" still comes first although "a" was set in between.
  store.SetInt("b", 3);
  auto snapshot = store.SaveToByteArray();
  // The first record's key is "b".
  EXPECT_EQ(Bytes(snapshot.begin() + 4, snapshot.begin() + 5), ProtetctedUtil::ScrambleKey("b"));
  store.DeleteKey("b");
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("a", 0), 2);
}

TEST(ProtectedStoreTest, EmptyBytesGiveAnEmptyStore) {
  ProtectedStore store;
  store.SetInt("x", 1);
  // Loading replaces and does not merge, so "x" must be gone.
  ASSERT_TRUE(store.LoadFromByteArray({}));
  EXPECT_EQ(store.size(), 0u);
}

TEST(ProtectedStoreTest, DamagedSnapshotsAreRejectedWholeAndTheStoreIsUnchanged) {
  const Bytes key = ProtetctedUtil::ScrambleKey("k");
  const Bytes good = Record(key, 1, {1, 2, 3, 4});
  // Twelve filler bytes follow the length, so the record is wrong because of the length itself and
  // not for lack of data.
  auto withLength = [&](std::int32_t keyLength) {
    Bytes out;
    AppendInt(out, keyLength);
    out.insert(out.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    return out;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each entry breaks one rule of the format. With the largest length, adding even the 4 bytes
  // already read would overflow 32 bits. The repeated key consists of two records that are valid
  // alone, so it can be refused only by comparing keys.
  std::vector<Case> cases = {
      {"cut inside the second record", [&] { Bytes b = good; Bytes r = Record(ProtetctedUtil::ScrambleKey("m"), 1, {1, 2, 3, 4}); b.insert(b.end(), r.begin(), r.end() - 2); return b; }()},
      {"cut inside a length", Bytes(kCoinFiveSnapshot.begin(), kCoinFiveSnapshot.begin() + 2)},
      {"negative key length", withLength(-1)},
      {"key length past the end", withLength(1000)},
      {"overflowing key length", withLength(std::numeric_limits<std::int32_t>::max())},
      {"negative value length", [&] { Bytes b = Record(key, 5, {}); b.resize(b.size() - 4); AppendInt(b, -1); return b; }()},
      {"unknown type 6", Record(key, 6, {1})},
      {"unknown type -1", Record(key, -1, {1})},
      {"int of 3 bytes", Record(key, 1, {1, 2, 3})},
      {"long of 4 bytes", Record(key, 2, {1, 2, 3, 4})},
      {"bool of 0 bytes", Record(key, 0, {})},
      {"repeated key", [&] { Bytes b = good; b.insert(b.end(), good.begin(), good.end()); return b; }()},
  };
  for (const auto& c : cases) {
    ProtectedStore store;
    store.SetInt("coin", 42);
    // The whole snapshot is compared as well as the coin, so entries added before the damage was
    // met would be noticed.
    const Bytes before = store.SaveToByteArray();
    EXPECT_FALSE(store.LoadFromByteArray(c.bytes)) << c.what;
    EXPECT_EQ(store.SaveToByteArray(), before) << c.what;
    EXPECT_EQ(store.GetInt("coin", 0), 42) << c.what;
  }
}

TEST(ProtectedPlayerPrefsTest, TheStaticStoreTakesASnapshotAndDeleteAllEmptiesIt) {
  // The static store is shared by all tests in the process and may hold entries from an earlier
  // one.
  game::ProtectedPlayerPrefs::DeleteAll();
  ASSERT_TRUE(game::ProtectedPlayerPrefs::LoadFromByteArray(kCoinFiveSnapshot));
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("coin", 0), 5);
  game::ProtectedPlayerPrefs::DeleteAll();
  EXPECT_FALSE(game::ProtectedPlayerPrefs::HasKey("coin"));
}

TEST(ProtectedNumberTest, HoldsScrambledBytesAndConvertsBack) {
  game::ProtectedInt none;
  EXPECT_EQ(static_cast<int>(none), 0);
  EXPECT_EQ(none.ToString(), "0");
  game::ProtectedInt p = 25;
  EXPECT_EQ(static_cast<int>(p), 25);
  // The bytes held in memory must not be the plain number, while the encoded text below is made
  // from the plain bytes.
  EXPECT_NE(p.Bytes(), (Bytes{25, 0, 0, 0}));
  EXPECT_EQ(p.EncodeToString(), "GQAAAA==");  // Base64 of the plain bytes 19 00 00 00
  game::ProtectedInt max = std::numeric_limits<std::int32_t>::max();
  // Counting past the largest value wraps round to the smallest.
  ++max;
  EXPECT_EQ(static_cast<int>(max), std::numeric_limits<std::int32_t>::min());
}

TEST(ProtectedNumberTest, CopiesKeepTheirNumberWhenAnotherChanges) {
  game::ProtectedInt a = 3;
  game::ProtectedInt b = a;
  // Each number owns its bytes; if the copy shared them, b would become 4 as well.
  ++a;
  EXPECT_EQ(static_cast<int>(a), 4);
  EXPECT_EQ(static_cast<int>(b), 3);
  game::ProtectedFloat f = 1.5f;
  --f;
  EXPECT_EQ(static_cast<float>(f), 0.5f);
  EXPECT_EQ(f.ToString(), "0.5");
}

TEST(ProtectedNumberTest, DecodeFromStringTakesOnlyTheTypesLength) {
  game::ProtectedInt i = 9;
  // The result tells whether the text was valid Base64, not whether the number changed: here it is
  // true and 9 stays.
  EXPECT_TRUE(i.DecodeFromString("AAAAAAAAAAA="));  // 8 bytes: ignored
  EXPECT_EQ(static_cast<int>(i), 9);
  EXPECT_TRUE(i.DecodeFromString("GQAAAA=="));
  EXPECT_EQ(static_cast<int>(i), 25);
  EXPECT_FALSE(i.DecodeFromString("not base64!"));
  EXPECT_EQ(static_cast<int>(i), 25);

  game::ProtectedLong l = -77;
  game::ProtectedLong l2;
  EXPECT_TRUE(l2.DecodeFromString(l.EncodeToString()));
  EXPECT_EQ(static_cast<std::int64_t>(l2), -77);
  game::ProtectedFloat f = 3.25f, f2;
  EXPECT_TRUE(f2.DecodeFromString(f.EncodeToString()));
  EXPECT_EQ(static_cast<float>(f2), 3.25f);
  EXPECT_TRUE(l2.DecodeFromString("GQAAAA=="));  // 4 bytes: ignored by a long
  EXPECT_EQ(static_cast<std::int64_t>(l2), -77);
}

}  // namespace
