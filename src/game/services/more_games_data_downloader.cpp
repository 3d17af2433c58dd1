/*
 * Fetches a JSON list of games, turns it into gameBoxDataList and supplies a texture for each
 * entry on request. Awake connects OnDownloadResult to the download signal; DownloadList raises
 * that signal with the body or an error text, and the handler either reads the list or plans a
 * retry. Listeners learn the outcome from jsonReadSuccess_ and downloadFailed_. Pictures come
 * later through DowloadGameBoxTexture, from data inside the list or from the web, and arrive by
 * gameBoxImageResults_ with the entry's id.
 */
#include "game/services/more_games_data_downloader.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/codec/base64.h"
#include "engine/codec/image.h"
#include "engine/net/http_client.h"
#include "engine/render/texture.h"
#include "game/services/service_http.h"

namespace game {
namespace {

// Unlike an empty string, no value tells the caller that the field is missing or not text.
std::optional<std::string> TextOf(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Cancels a picture request when the routine that waits for it is dropped.
struct PictureGuard {
  engine::HttpRequestHandle handle;
  // Also runs when the routine ends normally, after the answer has come.
  ~PictureGuard() { handle.Cancel(); }
};

// Other schemes and an empty link are refused. The comparison is case-sensitive.
bool IsWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

}  // namespace

void MoreGamesDataDownloader::Awake() {
  // Settings come first because the list's path is built from gameName, and the handler is
  // connected before a download can raise its result.
  settings = MoreGamesSettings::Load();
  resultConnection_ = downloadResult_.Add([this](bool success, const std::string& body) { OnDownloadResult(success, body); });
  if (settings.automaticDownloadData) DownloadJSONData();
}

std::optional<std::string> MoreGamesDataDownloader::ListUrl() const {
  const std::string path = "/android_" + settings.gameName;
  return ServiceHttp::Url(ServiceEndpoint{ServiceHosts::kMoreGames, path.c_str(), MoreGamesSettings::kPort});
}

void MoreGamesDataDownloader::DownloadJSONData() { StartRoutine(DownloadList()); }

engine::Routine MoreGamesDataDownloader::DownloadList() {
  // The endpoint points into this string, which lives as long as the routine.
  const std::string path = "/android_" + settings.gameName;
  engine::HttpRequest request;
  request.maxResponseBytes = kMaxListBytes;
  auto answer = std::make_shared<ServiceAnswer>();
  co_await ServiceHttp::Exchange(ServiceEndpoint{ServiceHosts::kMoreGames, path.c_str(), MoreGamesSettings::kPort},
                                 std::move(request), answer);
  if (answer->response.ok()) {
    downloadResult_.Raise(true, answer->response.text());
  } else {
    // The error and the status code share one string, as in "reason|404", and OnDownloadResult
    // logs it as it stands.
    downloadResult_.Raise(false, answer->response.error + "|" + std::to_string(answer->response.statusCode));
  }
}

void MoreGamesDataDownloader::OnDownloadResult(bool success, const std::string& body) {
  if (success) {
    ReadList(body);
    return;
  }
  settings.Log(engine::LogLevel::Error, "list download failed: ", body);
  // The count is read before it goes up. Were kMaxRetries 3 and the count 0, the first three
  // failures would each plan a retry and the fourth would not. A success does not reset it here.
  const int failed = downloadCount++;
  const bool retry = failed < kMaxRetries;
  if (retry) StartRoutine(RetryLater());
  // The flag tells listeners whether another attempt is coming.
  downloadFailed_.Raise(retry);
}

engine::Routine MoreGamesDataDownloader::RetryLater() {
  co_await engine::Seconds{kRetrySeconds};
  DownloadJSONData();
}

void MoreGamesDataDownloader::ReadList(const std::string& body) {
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) {
    engine::Log::Error("More Games LOG: the list is not a JSON object");
    // A list that arrived but cannot be read is not fetched again, hence false.
    downloadFailed_.Raise(false);
    return;
  }
  settings.Log(engine::LogLevel::Info, "JSON data:\n", body);
  const auto header = json.find("header");
  const bool hasHeader = header != json.end() && header->is_object();
  if (hasHeader) {
    headerText = TextOf(*header, "header-title").value_or("");
    headerImageLink = TextOf(*header, "image-link").value_or("");
    headerImageData = TextOf(*header, "image-data").value_or("");
  }
  // Games are read even without a header, so the list may be filled although a failure is raised
  // at the end. Entries are appended, so a second download adds to those already there.
  if (const auto games = json.find("games"); games != json.end() && games->is_array()) {
    for (const auto& game : *games) {
      if (gameBoxDataList.size() >= kMaxGames) {
        engine::Log::Warning("More Games LOG: the list holds more than ", kMaxGames, " games; the rest are left out");
        break;
      }
      if (!game.is_object()) continue;
      GameBoxData data;
      data.name = TextOf(game, "name").value_or("");
      data.description = TextOf(game, "description").value_or("");
      data.downloadLink = TextOf(game, "download-link");
      data.trailerLink = TextOf(game, "trailer-link");
      data.imageLink = TextOf(game, "image-link");
      data.imageData = TextOf(game, "image-data");
      // Taken only for entries that are kept, so a skipped one leaves no gap between the IDs and
      // the positions that DowloadGameBoxTexture looks up.
      data.ID = actualID++;
      if (data.downloadLink) data.downloadLink = WithTracking(*data.downloadLink, settings.trackingFunction);
      gameBoxDataList.push_back(std::move(data));
    }
  }
  if (hasHeader) {
    jsonReadSuccess_.Raise();
  } else {
    engine::Log::Error("More Games LOG: the list has no header");
    downloadFailed_.Raise(false);
  }
}

std::string MoreGamesDataDownloader::WithTracking(const std::string& link, bool tracking) {
  if (!tracking) return link;
  // Continues a query that is there or starts one. "page?id=7" becomes "page?id=7&" plus
  // kReferrer, while "page" becomes "page?id=" plus kAppId, "&" and kReferrer.
  std::string out = link + (link.find('?') != std::string::npos ? "&" : "?");
  if (out.find("id=") != std::string::npos) return out + kReferrer;
  return out + "id=" + kAppId + "&" + kReferrer;
}

std::shared_ptr<engine::Texture> MoreGamesDataDownloader::ConvertBase64ToTexture(const std::string& text) {
  // Base64 takes four characters for three bytes.
  if (text.empty() || text.size() > kMaxPictureBytes / 3 * 4 + 4) return nullptr;
  const auto bytes = engine::Base64::Decode(text);
  // Only data recognised as PNG or JPEG goes on to the full decode, which has its own pixel limit.
  if (!bytes || !engine::PeekPngOrJpegSize(*bytes)) return nullptr;
  auto image = engine::DecodeImage(*bytes, kMaxPicturePixels);
  if (!image || image->IsEmpty()) return nullptr;
  return engine::Texture::FromImage(std::move(*image));
}

void MoreGamesDataDownloader::DownloadImageAsTexture(std::string url,
                                                     std::function<void(std::shared_ptr<engine::Texture>)> done) {
  StartRoutine(DownloadImage(std::move(url), std::move(done)));
}

engine::Routine MoreGamesDataDownloader::DownloadImage(std::string url,
                                                       std::function<void(std::shared_ptr<engine::Texture>)> done) {
  if (!IsWebAddress(url)) {
    // Waits a frame so that a refused address, too, is answered later and not inside the caller's
    // own call.
    co_await engine::NextFrame{};
    done(nullptr);
    co_return;
  }
  engine::HttpRequest request;
  request.url = std::move(url);
  request.decodeImage = true;
  request.maxResponseBytes = kMaxPictureBytes;
  request.timeoutSeconds = kPictureTimeoutSeconds;
  // Shared with the request's callback, so the place it writes to exists even if this routine is
  // gone by then.
  auto result = std::make_shared<std::optional<engine::HttpResponse>>();
  PictureGuard guard{engine::HttpClient::Current().Send(std::move(request), [result](engine::HttpResponse& r) {
    *result = std::move(r);
  })};
  co_await engine::Until{[result] { return result->has_value(); }};
  engine::HttpResponse& response = **result;
  std::shared_ptr<engine::Texture> texture;
  // Both sides are widened before multiplying: 50000 by 50000 is 2.5 billion, too much for a
  // 32-bit int. A picture over the limit is treated like a failed download.
  if (response.ok() && response.image && !response.image->IsEmpty() &&
      static_cast<std::size_t>(response.image->width) * static_cast<std::size_t>(response.image->height) <=
          kMaxPicturePixels) {
    texture = engine::Texture::FromImage(std::move(*response.image));
  } else {
    settings.Log(engine::LogLevel::Warning, "no picture from ", response.error);
  }
  // Called on failure as well, with null, so the caller can stop waiting.
  done(std::move(texture));
}

void MoreGamesDataDownloader::DowloadGameBoxTexture(int id, int tiles) {
  // The id must fit both the tiles on show and the list; otherwise nothing is raised.
  if (id < 0 || id >= tiles || id >= static_cast<int>(gameBoxDataList.size())) return;
  const GameBoxData& entry = gameBoxDataList[static_cast<std::size_t>(id)];
  if (entry.imageData) {
    // Embedded data is tried first and raised before this method returns. If it cannot be decoded,
    // the link is used instead.
    if (auto texture = ConvertBase64ToTexture(*entry.imageData)) {
      gameBoxImageResults_.Raise(texture, id);
      return;
    }
  }
  // A missing link becomes "", which DownloadImage refuses, so listeners get a null texture for
  // this id.
  DownloadImageAsTexture(entry.imageLink.value_or(""), [this, id](std::shared_ptr<engine::Texture> texture) {
    gameBoxImageResults_.Raise(texture, id);
  });
}

}  // namespace game
