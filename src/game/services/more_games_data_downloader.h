#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/services/more_games_settings.h"

namespace engine {
class Texture;
}  // namespace engine

namespace game {

/// One promoted game of the cross-promotion list.
struct GameBoxData {
  int ID = 0;
  std::string name, description;
  std::optional<std::string> imageLink, imageData, downloadLink, trailerLink;
};

/// Fetches the cross-promotion list from the address of
/// `ServiceHosts::kMoreGames` + "/android_" + the game's name, reads it,
/// adds the tracking parameters to the store links and loads the pictures
/// one after another. Every size is bounded and every picture is checked
/// to be a PNG or JPEG before it is decoded; nothing is written to disk.
/// Main thread; downloads are routines of this object.
class MoreGamesDataDownloader : public engine::Behaviour {
 public:
  static constexpr int kMaxRetries = 4;
  static constexpr double kRetrySeconds = 10;
  static constexpr std::size_t kMaxListBytes = 512 * 1024;
  static constexpr std::size_t kMaxGames = 40;
  static constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
  static constexpr std::size_t kMaxPicturePixels = 2048u * 2048u;
  static constexpr double kPictureTimeoutSeconds = 20;
  /// The maker's application id in the store links' tracking parameters.
  static constexpr const char* kAppId = "com.kelvaron.games";
  static constexpr const char* kReferrer = "referrer=utm_source%3Dkelvaron_more_games";

  /// One list download; its end raises `downloadResult`.
  void DownloadJSONData();
  /// Reads a list answer: appends its games and raises `jsonReadSuccess`
  /// when it has a header, else `downloadFailed`.
  void ReadList(const std::string& body);
  /// The picture of tile `id` (embedded, else by its address), then of the
  /// following tiles, one at a time, up to `tiles`.
  void DowloadGameBoxTexture(int id, int tiles);
  /// Downloads one picture; `done` hears it, or null, on a later frame.
  void DownloadImageAsTexture(std::string url, std::function<void(std::shared_ptr<engine::Texture>)> done);

  /// A store link with the tracking parameters (when `tracking`).
  static std::string WithTracking(const std::string& link, bool tracking);
  /// A Base64 PNG or JPEG as a texture; null for anything else or too large.
  static std::shared_ptr<engine::Texture> ConvertBase64ToTexture(const std::string& text);
  /// The list request's address; none without a server address.
  std::optional<std::string> ListUrl() const;

  MoreGamesSettings settings;
  std::vector<GameBoxData> gameBoxDataList;
  std::string headerText, headerImageLink, headerImageData;
  /// Failed list downloads so far in this run.
  int downloadCount = 0;
  int actualID = 0;

  /// Raised at once when a list download ends: (success, body or error).
  engine::Sink<bool, const std::string&> downloadResult() { return engine::Sink(downloadResult_); }
  /// Raised at once when a list with a header has been read.
  engine::Sink<> jsonReadSuccess() { return engine::Sink(jsonReadSuccess_); }
  /// Raised at once when an attempt came to nothing (a failed download, a
  /// bad list, a list without a header), with whether a retry is planned.
  engine::Sink<bool> downloadFailed() { return engine::Sink(downloadFailed_); }
  /// Raised at once with each tile picture (null when it failed) and its id.
  engine::Sink<const std::shared_ptr<engine::Texture>&, int> gameBoxImageResults() {
    return engine::Sink(gameBoxImageResults_);
  }

 protected:
  void Awake() override;

 private:
  engine::Routine DownloadList();
  engine::Routine RetryLater();
  engine::Routine DownloadImage(std::string url, std::function<void(std::shared_ptr<engine::Texture>)> done);
  void OnDownloadResult(bool success, const std::string& body);

  engine::Event<bool, const std::string&> downloadResult_;
  engine::Event<> jsonReadSuccess_;
  engine::Event<bool> downloadFailed_;
  engine::Event<const std::shared_ptr<engine::Texture>&, int> gameBoxImageResults_;
  engine::ScopedConnection resultConnection_;
};

}  // namespace game
