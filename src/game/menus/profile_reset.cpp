#include "game/menus/profile_reset.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// One plain setting as it was stored, to put back.
struct Kept {
  std::string key;
  std::optional<std::variant<int, std::string>> value;
};

std::vector<Kept> KeepPlainPlayerKeys() {
  std::vector<Kept> kept;
  for (const PlayerData::Key& key : PlayerData::Keys()) {
    if (key.store != PlayerData::Key::Store::Plain) continue;
    Kept k{key.name, std::nullopt};
    if (PlayerPrefs::HasKey(key.name)) {
      if (key.type == PlayerData::Key::Type::String) k.value = PlayerPrefs::GetString(key.name);
      else k.value = PlayerPrefs::GetInt(key.name);
    }
    kept.push_back(std::move(k));
  }
  return kept;
}

void PutBack(const std::vector<Kept>& kept) {
  for (const Kept& k : kept) {
    if (!k.value) PlayerPrefs::DeleteKey(k.key);
    else if (const int* n = std::get_if<int>(&*k.value)) PlayerPrefs::SetInt(k.key, *n);
    else PlayerPrefs::SetString(k.key, std::get<std::string>(*k.value));
  }
}

}  // namespace

bool ProfileReset::Run(Profile& profile, Scope scope) {
  // Saves refused in this run would leave the old state on disk under a new
  // one in memory: then nothing is done at all.
  if (!PlayerPrefs::Save()) {
    engine::Log::Error("Profile reset refused: the stored settings cannot be saved in this run");
    return false;
  }
  const std::vector<std::uint8_t> store = ProtectedPlayerPrefs::SaveToByteArray();
  const std::optional<std::vector<std::uint8_t>> snapshot = PlayerData::StoredSnapshot();
  const std::vector<Kept> plain = KeepPlainPlayerKeys();

  if (scope == Scope::Everything) {
    PlayerPrefs::DeleteAll();
  } else {
    for (const Kept& k : plain) PlayerPrefs::DeleteKey(k.key);
    PlayerPrefs::DeleteKey(PlayerData::kSnapshotKey);
  }
  ProtectedPlayerPrefs::DeleteAll();
  // Loaded from nothing, every value takes its default, and the save writes
  // them all (the new player's first blob with them).
  if (profile.Load() && profile.Save(false)) return true;

  engine::Log::Error("Profile reset failed; the player's state is put back as it was");
  PutBack(plain);
  if (snapshot) PlayerPrefs::SetBase64(PlayerData::kSnapshotKey, *snapshot);
  if (!ProtectedPlayerPrefs::LoadFromByteArray(store)) engine::Log::Error("Profile reset: the old store did not load");
  profile.Load();
  return false;
}

}  // namespace game
