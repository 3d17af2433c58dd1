#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "game/services/cloud_save.h"
#include "game/services/later_answers.h"

namespace game {

/// The desktop's stand-in for the saved games: one file per snapshot in the
/// data folder's "cloud" folder. Signed in means the social manager says so.
/// Every accepted request is answered on a later frame, by `Poll`.
class LocalCloudSave final : public CloudSave {
 public:
  explicit LocalCloudSave(std::filesystem::path folder);

  bool IsCloudSaveSupported() override;
  void Save(const std::string& id, const CloudSaveData& data, SaveCallback result) override;
  void Load(const std::string& id, LoadCallback result) override;
  void Reset(const std::string& id) override;
  bool CloudFileIsExist(const std::string& id) override;
  bool IsSaveUiSupported() override { return true; }
  /// Writes the stored snapshots' ids as the list the player would see.
  void ShowSaveUi() override;

  /// Once per frame: answers the requests made in earlier frames.
  void Poll();
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  /// The snapshot's file; nothing for an id that is not a plain name.
  std::optional<std::filesystem::path> FileOf(const std::string& id) const;

  std::filesystem::path folder_;
  LaterAnswers pending_;
};

}  // namespace game
