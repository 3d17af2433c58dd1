/*
 * Runs HTTP requests on curl's multi interface without blocking, driven by regular calls to Poll.
 * Start checks a request and puts it in `active`; Poll moves the transfers along, classifies the
 * finished ones and passes them to `delivering`, with picture downloads going through `decoding`
 * on the task pool first. RunCallbacks then hands out the answers in the order they became ready.
 * The id ties these maps together, and removing it from them is what cancels a request. The maps
 * have no lock, so calls belong on one thread, the one where the pool reports its results.
 */
#include "engine/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_map>

#include <curl/curl.h>

#include "engine/core/log.h"
#include "engine/net/task_pool.h"

namespace engine {
namespace {

// 16 MiB, used when neither the client nor the request sets a limit.
constexpr std::size_t kDefaultMaxResponseBytes = 16u << 20;
constexpr double kDefaultTimeoutSeconds = 30;

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsHttpUrl(std::string_view url) {
  std::string lower = Lower(url.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

// A header line is built from these; CR or LF would let a value add headers.
bool IsSafeHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    // Refuses spaces, control characters and anything outside ASCII; a colon would end the name
    // early.
    if (c <= ' ' || c >= 127 || c == ':') return false;
  }
  // The explicit length 3 makes the NUL part of the search set. A NUL inside a value would cut the
  // line short when it is passed on as a C string.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// Picture downloads take PNG and JPEG, whose declared size is checked before decoding.
std::optional<Image> DecodeDownloadedPicture(const std::vector<std::uint8_t>& bytes) {
  if (!PeekPngOrJpegSize(bytes)) return std::nullopt;
  return DecodeImage(bytes);
}

}  // namespace

namespace detail {

// One request in flight. curl keeps raw pointers to this object and to errorText, so it must stay
// at one address until the easy handle is gone; `active` therefore holds it by unique_ptr.
struct HttpTransfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_mime* mime = nullptr;
  HttpCallback callback;
  bool decodeImage = false;
  std::size_t limit = 0;
  std::size_t received = 0;
  bool tooLarge = false;
  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the form and the header list. It must
  // already be out of the multi handle.
  ~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    if (mime) curl_mime_free(mime);
    if (headerList) curl_slist_free_all(headerList);
  }

  // Headers and body share one limit, and the headers of redirects count too. With a limit of 1000
  // and 900 received, a block of 200 sets tooLarge and stops the transfer.
  bool Count(std::size_t bytes) {
    received += bytes;
    if (received > limit) tooLarge = true;
    return !tooLarge;
  }

  // curl takes any return value other than the block's size as a failure, so 0 ends the transfer
  // with a write error. Finish looks at tooLarge to tell this from a real connection error.
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    std::size_t bytes = size * count;
    if (!t->Count(bytes)) return 0;  // aborts the transfer
    t->response.body.insert(t->response.body.end(), data, data + bytes);
    return bytes;
  }

  // curl calls this once per header line. "Content-Type: text/html\r\n" is stored as
  // "content-type" and "text/html"; the lower-case name is what HttpResponse::Header relies on.
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    std::size_t bytes = size * count;
    if (!t->Count(bytes)) return 0;
    std::string_view line(data, bytes);
    // A new status line (after a redirect or a 100 Continue) starts a new header set.
    if (line.starts_with("HTTP/")) t->response.headers.clear();
    auto colon = line.find(':');
    // The status line and the blank line that ends the headers normally have no colon; they are
    // accepted but not stored.
    if (colon == std::string_view::npos) return bytes;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
    t->response.headers.emplace_back(Lower(line.substr(0, colon)), std::string(value));
    return bytes;
  }
};

// What is left of a request once its transfer is over: the answer and whom to tell.
struct HttpDelivery {
  HttpCallback callback;
  HttpResponse response;
};

// The client's state, held by shared_ptr so that request handles and decode tasks can refer to it
// weakly and notice when it is gone.
struct HttpCore : std::enable_shared_from_this<HttpCore> {
  CURLM* multi = nullptr;
  TaskPool* pool = nullptr;
  std::size_t maxResponseBytes = kDefaultMaxResponseBytes;
  std::uint64_t nextId = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<HttpTransfer>> active;
  // Finished (or refused before sending), waiting to be called back in this Poll or the next.
  std::unordered_map<std::uint64_t, HttpDelivery> delivering;
  std::vector<std::uint64_t> deliveryOrder;
  // Picture downloads whose bytes are being decoded on the pool.
  std::unordered_map<std::uint64_t, HttpDelivery> decoding;

  HttpCore() {
    static std::once_flag once;
    // curl's global setup is needed once per process, however many clients there are.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
  }
  ~HttpCore() {
    // Transfers must leave the multi handle and be freed before it is cleaned up.
    CancelAll();
    curl_multi_cleanup(multi);
  }

  void Deliver(std::uint64_t id, HttpDelivery delivery) {
    delivering.emplace(id, std::move(delivery));
    deliveryOrder.push_back(id);
  }

  // A refused request takes the same path as a finished one, so its callback runs from a later
  // RunCallbacks and never inside Send.
  void Refuse(std::uint64_t id, HttpCallback callback, std::string why) {
    HttpResponse response;
    response.result = HttpResult::InvalidRequest;
    response.error = std::move(why);
    Log::Warning("HTTP: ", response.error);
    Deliver(id, {std::move(callback), std::move(response)});
  }

  // Returns an id in every case, even for a refused request, so the caller's handle works the same
  // way. No bytes move here; that begins with the next Poll.
  std::uint64_t Start(HttpRequest request, HttpCallback callback) {
    std::uint64_t id = nextId++;
    if (!IsHttpUrl(request.url)) {
      Refuse(id, std::move(callback), "not an http or https address: '" + request.url + "'");
      return id;
    }
    for (const auto& [name, value] : request.headers) {
      if (!IsSafeHeader(name, value)) {
        Refuse(id, std::move(callback), "bad header '" + name + "' for " + request.url);
        return id;
      }
    }
    auto t = std::make_unique<HttpTransfer>();
    t->id = id;
    t->callback = std::move(callback);
    t->decodeImage = request.decodeImage;
    // The limit is fixed now, so a later SetMaxResponseBytes does not affect this request.
    t->limit = request.maxResponseBytes ? request.maxResponseBytes : maxResponseBytes;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    // Zero or a negative value selects the default; 2.5 seconds becomes 2500 ms below.
    double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : kDefaultTimeoutSeconds;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    // The handle carries the id rather than a pointer, and Poll looks it up in `active`.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Keeps curl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Cancelling during a name look-up must not wait for the resolver thread.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two protocols, so an answer cannot lead to another kind of
    // address.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Stops early when the server announces a size above the limit; Count covers answers that
    // announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "vrel");

    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
      // A content type among the caller's own headers wins over request.contentType, so that two
      // are not sent.
      if (Lower(name) == "content-type") hasContentType = true;
      t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
    }
    if (request.method == HttpMethod::Post) {
      // No "Expect: 100-continue" round trip before larger bodies.
      t->headerList = curl_slist_append(t->headerList, "Expect:");
      // A POST body takes one of three shapes: multipart parts, a URL-encoded form, or the raw
      // body. A form takes precedence over `body`.
      if (!request.form.empty() && request.multipart) {
        t->mime = curl_mime_init(e);
        for (const auto& field : request.form) {
          curl_mimepart* part = curl_mime_addpart(t->mime);
          curl_mime_name(part, field.name.c_str());
          curl_mime_data(part, field.value.data(), field.value.size());
          if (!field.fileName.empty()) curl_mime_filename(part, field.fileName.c_str());
          if (!field.contentType.empty()) curl_mime_type(part, field.contentType.c_str());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
      } else {
        std::string body;
        if (!request.form.empty()) {
          for (const auto& field : request.form) {
            if (!body.empty()) body += '&';
            // A field "a b" with the value "1&2" becomes "a%20b=1%262", so the separators inside
            // it cannot split the form. curl adds the matching content type by itself.
            body += Escape(e, field.name) + "=" + Escape(e, field.value);
          }
        } else {
          body = std::move(request.body);
          if (!hasContentType) {
            std::string type = request.contentType.empty() ? "application/octet-stream" : request.contentType;
            if (!IsSafeHeader("Content-Type", type)) {
              // `t` has not joined the multi handle yet, so leaving here simply frees its curl
              // objects.
              Refuse(id, std::move(t->callback), "bad content type for " + request.url);
              return id;
            }
            t->headerList = curl_slist_append(t->headerList, ("Content-Type: " + type).c_str());
          }
        }
        // The size must be set before the copy: without it curl would measure the body as a C
        // string and stop at the first NUL. The copy is needed because `body` ends with this
        // block.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
      }
    }
    // curl keeps the pointer and does not copy the list, so it is passed once complete and `t`
    // owns it until the transfer ends.
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl_multi_add_handle(multi, e);
    active.emplace(id, std::move(t));
    return id;
  }

  // curl allocates the escaped text, so it is copied and then released with curl_free.
  static std::string Escape(CURL* e, const std::string& text) {
    char* escaped = curl_easy_escape(e, text.c_str(), static_cast<int>(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
  }

  // Turns curl's code and the HTTP status into a result. curl counts a 404 as a completed
  // transfer, so statuses from 400 up are sorted out here; their body is kept for the caller.
  static void Finish(HttpTransfer& t, CURLcode code) {
    HttpResponse& r = t.response;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
    std::string url;
    if (char* effective = nullptr; curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
      url = effective;
    }
    // The error buffer often says more than the general text for the code, but it may be empty.
    std::string detail = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    if (code == CURLE_OK) {
      if (r.statusCode >= 400) {
        r.result = HttpResult::ProtocolError;
        r.error = "HTTP " + std::to_string(r.statusCode);
      } else {
        r.result = HttpResult::Success;
      }
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      // Tested before the other failures because a stop by Count reaches here as a plain write
      // error. The partial body is dropped.
      r.result = HttpResult::TooLarge;
      r.error = "answer larger than " + std::to_string(t.limit) + " bytes";
      r.body.clear();
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      r.result = HttpResult::TimedOut;
      r.error = "timed out: " + detail;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
      r.result = HttpResult::InvalidRequest;
      r.error = detail;
    } else {
      r.result = HttpResult::ConnectionError;
      r.error = detail;
    }
    if (!r.ok()) Log::Warning("HTTP: ", url, ": ", r.error);
  }

  // Does not wait for the network: it moves what is ready and returns, so it has to be called
  // again and again, for example each frame.
  void Poll() {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* priv = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      auto it = active.find(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv)));
      if (it == active.end()) continue;
      std::unique_ptr<HttpTransfer> t = std::move(it->second);
      active.erase(it);
      // The message is read before the handle is removed, since removal makes it invalid. `t` then
      // frees the easy handle at the end of the loop body.
      Finish(*t, msg->data.result);
      curl_multi_remove_handle(multi, t->easy);
      HttpDelivery delivery{std::move(t->callback), std::move(t->response)};
      // Failed downloads skip the decoder, so their own error reaches the caller.
      if (t->decodeImage && delivery.response.ok()) {
        DecodePicture(t->id, std::move(delivery));
      } else {
        Deliver(t->id, std::move(delivery));
      }
    }
    RunCallbacks();
  }

  // Without a pool the picture is decoded at once, inside Poll. With one, the request waits in
  // `decoding` until the result comes back.
  void DecodePicture(std::uint64_t id, HttpDelivery delivery) {
    if (!pool) {
      SetPicture(delivery.response, DecodeDownloadedPicture(delivery.response.body));
      Deliver(id, std::move(delivery));
      return;
    }
    // The worker and the completion share the bytes, so the worker never touches this object's
    // maps. The completion puts them back into the body once decoding is over.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(delivery.response.body));
    decoding.emplace(id, std::move(delivery));
    // A weak pointer, so that a running decode does not keep a destroyed client's state alive.
    std::weak_ptr<HttpCore> weak = weak_from_this();
    pool->Run([bytes] { return DecodeDownloadedPicture(*bytes); },
              [weak, id, bytes](std::optional<Image> image) {
                auto core = weak.lock();
                if (!core) return;
                auto it = core->decoding.find(id);
                if (it == core->decoding.end()) return;  // cancelled meanwhile
                HttpDelivery d = std::move(it->second);
                core->decoding.erase(it);
                d.response.body = std::move(*bytes);
                SetPicture(d.response, std::move(image));
                core->Deliver(id, std::move(d));
                // Delivers right away instead of waiting for the next Poll.
                core->RunCallbacks();
              });
  }

  // Bytes that do not decode turn a successful transfer into a DataProcessingError.
  static void SetPicture(HttpResponse& r, std::optional<Image> image) {
    if (image) {
      r.image = std::move(image);
    } else {
      r.result = HttpResult::DataProcessingError;
      r.error = "the answer is not a PNG or JPEG picture";
    }
  }

  void RunCallbacks() {
    // Callbacks may send or cancel requests: take each one out before calling it.
    std::vector<std::uint64_t> order;
    // The swap leaves a fresh list for whatever the callbacks add: a request refused inside a
    // callback is delivered on a later run, not in this loop.
    order.swap(deliveryOrder);
    for (std::uint64_t id : order) {
      auto it = delivering.find(id);
      // Cancel leaves the id in the order list, so an id without an entry was cancelled and is
      // skipped.
      if (it == delivering.end()) continue;
      HttpDelivery d = std::move(it->second);
      delivering.erase(it);
      if (d.callback) d.callback(d.response);
    }
  }

  // The callback will not run afterwards. An unknown or finished id does nothing, so a callback
  // may cancel its own request.
  void Cancel(std::uint64_t id) {
    if (auto it = active.find(id); it != active.end()) {
      // The handle must leave the multi handle before erase destroys it.
      curl_multi_remove_handle(multi, it->second->easy);
      active.erase(it);
    }
    delivering.erase(id);
    decoding.erase(id);
  }

  void CancelAll() {
    for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
    active.clear();
    delivering.clear();
    deliveryOrder.clear();
    // Decodes already on the pool run to their end, but their completion finds no entry and drops
    // the picture.
    decoding.clear();
  }

  // Already false while the request's own callback runs, because RunCallbacks takes the entry out
  // first.
  bool IsPending(std::uint64_t id) const {
    return active.contains(id) || delivering.contains(id) || decoding.contains(id);
  }
};

}  // namespace detail

// Gives the first match when a header is repeated, and an empty string when it is absent.
std::string HttpResponse::Header(std::string_view name) const {
  std::string lower = Lower(name);
  for (const auto& [n, v] : headers) {
    if (n == lower) return v;
  }
  return {};
}

void HttpRequestHandle::Cancel() {
  // The handle may outlive the client; it then does nothing.
  if (auto core = core_.lock()) core->Cancel(id_);
}

bool HttpRequestHandle::IsPending() const {
  auto core = core_.lock();
  return core && core->IsPending(id_);
}

HttpClient::HttpClient(TaskPool* pool) : core_(std::make_shared<detail::HttpCore>()) { core_->pool = pool; }

// Releasing the core cancels what is pending, through its destructor. During a Poll that happens
// only when Poll lets go of its own reference.
HttpClient::~HttpClient() = default;

HttpRequestHandle HttpClient::Send(HttpRequest request, HttpCallback callback) {
  return HttpRequestHandle(core_, core_->Start(std::move(request), std::move(callback)));
}

HttpRequestHandle HttpClient::Get(std::string url, HttpCallback callback) {
  HttpRequest request;
  request.url = std::move(url);
  return Send(std::move(request), std::move(callback));
}

HttpRequestHandle HttpClient::GetImage(std::string url, HttpCallback callback) {
  HttpRequest request;
  request.url = std::move(url);
  request.decodeImage = true;
  return Send(std::move(request), std::move(callback));
}

HttpRequestHandle HttpClient::Post(std::string url, std::string body, std::string contentType, HttpCallback callback) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  request.contentType = std::move(contentType);
  return Send(std::move(request), std::move(callback));
}

HttpRequestHandle HttpClient::PostForm(std::string url, std::vector<FormField> form, HttpCallback callback) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.form = std::move(form);
  return Send(std::move(request), std::move(callback));
}

void HttpClient::Poll() {
  auto keep = core_;  // a callback may destroy the client
  keep->Poll();
}

void HttpClient::CancelAll() { core_->CancelAll(); }

std::size_t HttpClient::pendingCount() const {
  // A request is in one of the three maps at a time, so the sum counts none twice.
  return core_->active.size() + core_->delivering.size() + core_->decoding.size();
}

std::size_t HttpClient::maxResponseBytes() const { return core_->maxResponseBytes; }
void HttpClient::SetMaxResponseBytes(std::size_t bytes) { core_->maxResponseBytes = bytes; }

}  // namespace engine
