#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace game {

enum class CloudSaveState { Error = 0, Progress = 1, Success = 2 };

/// One saved-game snapshot.
struct CloudSaveData {
  std::vector<std::uint8_t> data;
  std::string id;
  std::string name;
  std::string description;
  double lastModifiedTimestamp = 0;

  bool IsEmpty() const { return data.empty(); }
};

/// The cloud snapshot store: named byte blobs in the player's saved games,
/// with one state value and its change event. Results arrive later, on the
/// main thread, and each request's callback hears the outcome of that
/// request, once.
class CloudSave {
 public:
  struct SaveResult {
    bool success = false;
    std::string error;
  };
  struct LoadResult {
    std::optional<CloudSaveData> data;
    std::string error;
    bool Success() const { return data.has_value(); }
  };
  using SaveCallback = std::function<void(const SaveResult&)>;
  using LoadCallback = std::function<void(const LoadResult&)>;

  virtual ~CloudSave() = default;

  CloudSaveState State() const { return state_; }
  /// Stores the state and raises `onChangedState`, also when it is unchanged.
  void SetState(CloudSaveState state) {
    state_ = state;
    onChangedState_.Raise(state);
  }
  /// Raised at once by every state change, inside `SetState`.
  engine::Sink<CloudSaveState> onChangedState() { return engine::Sink(onChangedState_); }

  virtual void Initialize() {}
  /// Whether snapshot `id` is stored.
  virtual bool CloudFileIsExist(const std::string& id) = 0;
  virtual bool IsSaveUiSupported() { return false; }
  /// Shows the saved-games list, when signed in.
  virtual void ShowSaveUi() {}
  virtual bool IsCloudSaveSupported() = 0;
  /// Saves the record as snapshot `id`; the callback runs later with the
  /// outcome of this request, or at once with "Not signed in".
  virtual void Save(const std::string& id, const CloudSaveData& data, SaveCallback result) = 0;
  /// Loads snapshot `id`; the callback runs later, or at once when signed out.
  virtual void Load(const std::string& id, LoadCallback result) = 0;
  /// Deletes snapshot `id`; no callback.
  virtual void Reset(const std::string& id) = 0;

 private:
  CloudSaveState state_ = CloudSaveState::Error;
  engine::Event<CloudSaveState> onChangedState_;
};

}  // namespace game
