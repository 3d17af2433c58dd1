/*
 * Keeps snapshots as JSON files, with the bytes in Base64, and answers as a remote service would.
 * Save and Load refuse at once when the player is not signed in; otherwise they set the state to
 * Progress and queue the work. Poll must run each frame, since the file access, the final state
 * and the callback all happen there. Requests run in the order they were made, so a Load asked
 * right after a Save in one frame reads the new file.
 */
#include "game/services/local_cloud_save.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/codec/base64.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/atomic_file.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_event_log.h"
#include "game/services/social_manager.h"

namespace game {
namespace {

constexpr const char* kSuffix = ".snapshot.json";

// The id becomes a file name, so dots and slashes are refused: "../x" can't lead out of the
// folder. The length is capped at 128 characters.
bool IsPlainName(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id) {
    // The cast is needed because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

bool SignedIn() {
  SocialManager* social = PluginManager::social();
  return social && social->IsLoggedIn();
}

}  // namespace

LocalCloudSave::LocalCloudSave(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> LocalCloudSave::FileOf(const std::string& id) const {
  if (!IsPlainName(id)) return std::nullopt;
  return folder_ / (id + kSuffix);
}

bool LocalCloudSave::IsCloudSaveSupported() { return SignedIn(); }

bool LocalCloudSave::CloudFileIsExist(const std::string& id) {
  auto file = FileOf(id);
  return file && std::filesystem::exists(*file);
}

// The record is built now, so later changes to the caller's data don't reach the file. A bad name
// is reported from Poll, like a failed write.
void LocalCloudSave::Save(const std::string& id, const CloudSaveData& data, SaveCallback result) {
  if (!SignedIn()) {
    if (result) result({false, "Not signed in"});
    return;
  }
  SetState(CloudSaveState::Progress);
  auto file = FileOf(id);
  nlohmann::json record = {{"id", id},
                           {"description", data.description},
                           {"lastModifiedTimestamp", data.lastModifiedTimestamp},
                           {"data", engine::Base64::Encode(data.data)}};
  // Capturing this is sound because the queue is a member and goes away with the object.
  pending_.Add([this, file, record = std::move(record), result] {
    std::string error;
    if (!file) {
      error = "Bad snapshot name";
    } else {
      std::string text = record.dump();
      if (!engine::AtomicFile::Write(
              *file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
        error = "Could not write the snapshot";
      }
    }
    // The state is final before the callback runs, so the callback can read it or start another
    // request.
    SetState(error.empty() ? CloudSaveState::Success : CloudSaveState::Error);
    if (result) result({error.empty(), error});
  });
}

void LocalCloudSave::Load(const std::string& id, LoadCallback result) {
  if (!SignedIn()) {
    if (result) result({std::nullopt, "Not signed in"});
    return;
  }
  SetState(CloudSaveState::Progress);
  pending_.Add([this, id, result] {
    LoadResult answer;
    auto file = FileOf(id);
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!file || !in) {
      answer.error = "Snapshot not found";
    } else {
      // With exceptions off, bad JSON gives a discarded value, which fails the is_object test
      // below.
      auto record = nlohmann::json::parse(in, nullptr, false);
      std::optional<std::vector<std::uint8_t>> bytes;
      // A missing "data" reads as null, so it takes the same "Damaged snapshot" path as a value of
      // another type.
      if (record.is_object() && record.value("data", nlohmann::json()).is_string()) {
        bytes = engine::Base64::Decode(record["data"].get<std::string>());
      }
      if (!bytes) {
        answer.error = "Damaged snapshot";
      } else {
        CloudSaveData data;
        data.id = id;
        // A damaged file may hold anything: only values of the right kind are read.
        if (auto it = record.find("description"); it != record.end() && it->is_string()) data.description = *it;
        if (auto it = record.find("lastModifiedTimestamp"); it != record.end() && it->is_number()) {
          data.lastModifiedTimestamp = it->get<double>();
        }
        data.data = std::move(*bytes);
        answer.data = std::move(data);
      }
    }
    SetState(answer.data ? CloudSaveState::Success : CloudSaveState::Error);
    if (result) result(answer);
  });
}

void LocalCloudSave::ShowSaveUi() {
  if (!SignedIn()) return;
  nlohmann::json ids = nlohmann::json::array();
  std::error_code ec;
  // A folder that can't be opened gives an empty list through the error code.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    // "slot1.snapshot.json" has 19 characters and the suffix 14, which leaves "slot1".
    if (name.ends_with(kSuffix)) ids.push_back(name.substr(0, name.size() - std::string_view(kSuffix).size()));
  }
  // Directory order is unspecified; sorting keeps the output stable.
  std::sort(ids.begin(), ids.end());
  ServiceEventLog::Write("cloud", {{"ui", "Snapshots"}, {"maxShown", 1}, {"snapshots", std::move(ids)}});
}

// Needs no sign-in and works at once, not through the queue. Removing a file that doesn't exist is
// no error.
void LocalCloudSave::Reset(const std::string& id) {
  if (auto file = FileOf(id)) {
    std::error_code ec;
    std::filesystem::remove(*file, ec);
  }
}

void LocalCloudSave::Poll() { pending_.Poll(); }

}  // namespace game
