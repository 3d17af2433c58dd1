#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/codec/image.h"

namespace engine {

class TaskPool;

enum class HttpMethod { Get, Post };

/// One field of a POST form. For a multipart form, a field with a file name
/// is sent as a file part (its value is the file's bytes).
struct FormField {
  FormField(std::string name_, std::string value_, std::string fileName_ = {}, std::string contentType_ = {})
      : name(std::move(name_)), value(std::move(value_)), fileName(std::move(fileName_)), contentType(std::move(contentType_)) {}

  std::string name;
  std::string value;
  std::string fileName;
  std::string contentType;
};

/// What to send. A POST carries `form` when it is not empty, else the raw
/// `body`.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  ///< http:// or https:// only
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<FormField> form;
  bool multipart = false;     ///< multipart/form-data instead of url-encoded
  std::string body;           ///< raw POST body
  std::string contentType;    ///< of the raw body; empty: application/octet-stream
  double timeoutSeconds = 30; ///< the whole request, connection included; <= 0: 30 s
  std::size_t maxResponseBytes = 0;  ///< 0: the client's limit
  bool decodeImage = false;   ///< a picture download: a PNG or JPEG answer is decoded into `image`
};

/// How a request ended.
enum class HttpResult {
  Success,              ///< an answer with a status below 400
  ProtocolError,        ///< an answer with a status of 400 or more
  ConnectionError,      ///< no answer: name look-up, refused connection, TLS, broken transfer
  TimedOut,             ///< no complete answer within the request's time-out
  TooLarge,             ///< the answer passed the size limit
  DataProcessingError,  ///< a picture download whose bytes are not a PNG or JPEG picture (or too large)
  InvalidRequest,       ///< not sent: a bad address or header
};

/// What came back. `error` says in one line what went wrong (empty on success).
struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  long statusCode = 0;  ///< the HTTP status, 0 without an answer
  std::string error;
  std::vector<std::uint8_t> body;
  std::vector<std::pair<std::string, std::string>> headers;  ///< names in lower case
  std::optional<Image> image;  ///< picture downloads only

  bool ok() const { return result == HttpResult::Success; }
  std::string text() const { return std::string(body.begin(), body.end()); }
  /// The first header of that name (any case); empty when there is none.
  std::string Header(std::string_view name) const;
};

/// Called once per request on the main thread, at frame start, unless the
/// request was cancelled first. It may send or cancel requests.
using HttpCallback = std::function<void(HttpResponse&)>;

namespace detail {
struct HttpCore;
}

/// Names one request. Copyable; outlives the client safely.
class HttpRequestHandle {
 public:
  HttpRequestHandle() = default;
  /// Drops the request: its callback is never called. Main thread only.
  void Cancel();
  /// True until its callback has run or it was cancelled.
  bool IsPending() const;

 private:
  friend class HttpClient;
  HttpRequestHandle(std::weak_ptr<detail::HttpCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
  std::weak_ptr<detail::HttpCore> core_;
  std::uint64_t id_ = 0;
};

/// HTTP over libcurl's multi interface: sending never blocks, and `Poll`
/// (once per frame, by the platform system) moves every transfer on and
/// delivers what finished. Name look-ups run on curl's resolver thread and
/// pictures are decoded on the task pool. TLS peers are always verified.
/// Answers larger than `maxResponseBytes` are cut off and reported as
/// TooLarge, so a hostile server cannot exhaust memory.
class HttpClient {
 public:
  /// The running engine's client (the platform system's).
  static HttpClient& Current();

  /// `pool` decodes pictures; null: they are decoded in `Poll`.
  explicit HttpClient(TaskPool* pool = nullptr);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a request. Main thread. The callback runs at a later frame start,
  /// never inside this call. A callback that captures a behaviour must
  /// capture its handle and check it: the owner may be gone by then.
  HttpRequestHandle Send(HttpRequest request, HttpCallback callback);
  HttpRequestHandle Get(std::string url, HttpCallback callback);
  /// GET of a picture; `image` holds it on success.
  HttpRequestHandle GetImage(std::string url, HttpCallback callback);
  /// POST of a raw body.
  HttpRequestHandle Post(std::string url, std::string body, std::string contentType, HttpCallback callback);
  /// POST of url-encoded form fields.
  HttpRequestHandle PostForm(std::string url, std::vector<FormField> form, HttpCallback callback);

  /// Moves transfers on and runs the callbacks of the finished ones.
  void Poll();
  /// Drops every request; no callback runs.
  void CancelAll();
  std::size_t pendingCount() const;

  /// The default limit on an answer's size (16 MiB).
  std::size_t maxResponseBytes() const;
  void SetMaxResponseBytes(std::size_t bytes);

 private:
  std::shared_ptr<detail::HttpCore> core_;
};

}  // namespace engine
