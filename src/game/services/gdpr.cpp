/*
 * Runs the consent flow: `Start` reads the stored answer and launches two checks, whose callbacks
 * may open the popup. The popup's handler stores the choice in the player prefs and passes an ads
 * choice to the ad layer. `ChangeCheck` and that handler share `modifiedTime`: the check leaves
 * the page's date there, and an acceptance stores it for the next run's comparison.
 */
#include "game/services/gdpr.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/localization_manager.h"
#include "game/services/gdpr_popup.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_http.h"

namespace game {
namespace {

constexpr ServiceEndpoint kEeaCheck{ServiceHosts::kConsentCheck, "/getconfig/pubvendors", 0, true};
constexpr ServiceEndpoint kPrivacyPage{ServiceHosts::kPrivacyPolicy, "/"};
// The default for a missing date; `ChangeCheck` compares against it to tell a first check from a
// later one.
constexpr const char* kNoSavedDate = "NO_SAVED_DATA";
// A date header longer than this is not a date.
constexpr std::size_t kMaxDateLength = 64;

std::string AnswerKey(const std::string& requestType) { return "GDPR_" + requestType + "_enable"; }

// Without a localization manager the key itself is shown, so the popup is never left without text.
std::string Text(const char* key) {
  LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->GetString(key) : key;
}

}  // namespace

GDPR_Aswer GDPR::GetRequestTypeAnswer(const std::string& requestType) {
  switch (engine::PlayerPrefs::GetInt(AnswerKey(requestType), -1)) {
    case 1: return GDPR_Aswer::Enable;
    case 0: return GDPR_Aswer::Disable;
    default: return GDPR_Aswer::None;
  }
}

void GDPR::Start() {
  // Read once and captured below, so an acceptance given during this run does not also trigger the
  // "policy changed" popup.
  const GDPR_Aswer answer = GetRequestTypeAnswer(kAdsRequestType);
  if (answer == GDPR_Aswer::None) {
    CheckGDPR([this](bool mayBeInEea) {
      if (mayBeInEea) ShowPopup(kAdsRequestType, Text("ID_VREL"), Text("ID_PP_DESC"), "Accept & Continue");
    });
  }
  // Runs whatever the answer is, because without a stored date it fetches the one that an
  // acceptance will store.
  CheckModified([this, answer](Privacy_Modified modified) {
    if (modified == Privacy_Modified::Modified && answer == GDPR_Aswer::Enable) {
      ShowPopup(kAdsRequestType, Text("ID_VREL"), Text("ID_PP_CHANGE"), "Accept & Continue");
    }
  });
}

void GDPR::CheckGDPR(std::function<void(bool)> result) {
  // Without a clear "outside the EEA" the player is asked.
  if (!PluginManager::player().IsOnline()) return result(true);
  StartRoutine(EeaCheck(std::move(result)));
}

engine::Routine GDPR::EeaCheck(std::function<void(bool)> result) {
  auto answer = std::make_shared<ServiceAnswer>();
  co_await ServiceHttp::Exchange(kEeaCheck, engine::HttpRequest{}, answer);
  // Starts as true, so a failed request or an unreadable answer leads to asking the player.
  bool mayBeInEea = true;
  if (answer->response.ok()) {
    // Parsing with exceptions off turns malformed text into a discarded value, which is no object,
    // so `inEea` stays null.
    const auto body = nlohmann::json::parse(answer->response.text(), nullptr, false);
    const auto* inEea = body.is_object() && body.contains("is_request_in_eea_or_unknown")
                            ? &body["is_request_in_eea_or_unknown"]
                            : nullptr;
    if (inEea && inEea->is_boolean()) {
      mayBeInEea = inEea->get<bool>();
    } else {
      engine::Log::Warning("====>>GDPR: the EEA check answered ", answer->response.text(), "; asking the player");
    }
    // Written when the field was present and the result is true; a false answer or a missing field
    // leaves the stored value as it was.
    if (mayBeInEea && inEea) engine::PlayerPrefs::SetInt("GDPR", 1);
  } else {
    engine::Log::Info("====>>GDPR: the EEA check failed (", answer->response.error, "); asking the player");
  }
  result(mayBeInEea);
}

void GDPR::CheckModified(std::function<void(Privacy_Modified)> result) {
  if (!PluginManager::player().IsOnline()) return result(Privacy_Modified::Unknown);
  StartRoutine(ChangeCheck(engine::PlayerPrefs::GetString(kLastModifiedKey, kNoSavedDate), std::move(result)));
}

// With a stored date the request is conditional: 200 means the page changed since then, 304 that
// it did not, and anything else is Unknown. Without one, `result` is never called and only
// `modifiedTime` may be filled.
engine::Routine GDPR::ChangeCheck(std::string storedDate, std::function<void(Privacy_Modified)> result) {
  const bool hasDate = storedDate != kNoSavedDate;
  engine::HttpRequest request;
  if (hasDate) request.headers = {{"If-Modified-Since", storedDate}};
  auto answer = std::make_shared<ServiceAnswer>();
  co_await ServiceHttp::Exchange(kPrivacyPage, std::move(request), answer);
  const engine::HttpResponse& response = answer->response;
  for (const auto& [name, value] : response.headers) engine::Log::Debug(name, ": ", value);
  engine::Log::Debug("status: ", response.statusCode);
  std::string lastModified = response.Header("Last-Modified");
  // An overlong header counts as a missing one; exactly 64 characters still pass.
  if (lastModified.size() > kMaxDateLength) lastModified.clear();
  if (!hasDate) {
    if (!lastModified.empty()) modifiedTime = lastModified;
    co_return;
  }
  if (answer->sent && response.statusCode == 200) {
    result(Privacy_Modified::Modified);
    // Setting this after `result` is soon enough: the popup's handler reads it only when the
    // player answers.
    modifiedTime = lastModified;
  } else if (answer->sent && response.statusCode == 304) {
    result(Privacy_Modified::NotModified);
  } else {
    result(Privacy_Modified::Unknown);
  }
}

void GDPR::ShowPopup(const std::string& requestType, const std::string& title, const std::string& description,
                     const std::string& positive) {
  if (!popup) popup = GDPR_Popup::Build();
  popup->SetTexts(title, description, positive, "Decline");
  // The popup lives on its own object and may outlast this one. The answer is then still stored,
  // and only the date is skipped.
  engine::Handle<GDPR> self = this;
  popup->ShowPopup([self, requestType](bool accepted) {
    engine::PlayerPrefs::SetInt(AnswerKey(requestType), accepted ? 1 : 0);
    // A refusal stores no date, and neither does the initial "NOT_MODIFIED" placeholder or an
    // empty header.
    if (accepted && self && !self->modifiedTime.empty() && self->modifiedTime != kNotModified) {
      engine::PlayerPrefs::SetString(kLastModifiedKey, self->modifiedTime);
    }
    engine::PlayerPrefs::Save();
    if (requestType == kAdsRequestType) {
      if (AdManager* ads = PluginManager::ads()) ads->SetConsent(accepted);
    }
  });
}

void GDPR::OpenPrivacyPolicyLink() {
  if (auto url = ServiceHttp::Url(kPrivacyPage)) {
    engine::UrlOpener::OpenURL(*url);
  } else {
    engine::Log::Info("====>>GDPR: no privacy page address is set");
  }
}

}  // namespace game
