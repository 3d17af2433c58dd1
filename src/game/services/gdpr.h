#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"

namespace game {

class GDPR_Popup;

enum class GDPR_Aswer { None = 0, Enable = 1, Disable = 2 };
enum class Privacy_Modified { Unknown = 0, Modified = 1, NotModified = 2 };

/// Consent to the privacy policy for personalised ads. Once per run, on its
/// first frame, it asks the player when no answer is stored and the EEA
/// check does not clearly answer "outside the EEA" (a failed or unclear
/// check asks too), and asks again after an acceptance when the privacy
/// page reports a change. The answer is stored as "GDPR_ads_enable" and
/// handed to the ad layer. The two checks go to the addresses of
/// `ServiceHosts::kConsentCheck` and `kPrivacyPolicy`. The first instance
/// survives scene loads; a later one destroys its object. Main thread.
class GDPR : public engine::SingletonBehaviour<GDPR, engine::SingletonRules{
    .persistent = true, .search = engine::SingletonSearch::None}> {
 public:
  static constexpr const char* kAdsRequestType = "ads";
  static constexpr const char* kLastModifiedKey = "lastmodif";
  static constexpr const char* kNotModified = "NOT_MODIFIED";

  static GDPR* Instance() { return FindInstance(); }

  /// The stored answer: 1 accepted, 0 declined, anything else none.
  static GDPR_Aswer GetRequestTypeAnswer(const std::string& requestType);
  /// The EEA check: true when the player may be in the EEA, or the check
  /// could not tell. On a later frame.
  void CheckGDPR(std::function<void(bool)> result);
  /// The privacy page's change check, against the date of the last
  /// acceptance. On a later frame; none without a stored date.
  void CheckModified(std::function<void(Privacy_Modified)> result);
  /// Fills and opens the popup; the choice is stored under the request type.
  void ShowPopup(const std::string& requestType, const std::string& title, const std::string& description,
                 const std::string& positive);
  void OpenPrivacyPolicyLink();

  /// Set by the popup's creator; `Start` builds one when none is set.
  engine::Handle<GDPR_Popup> popup;
  /// The privacy page's "Last-Modified" value once the change check has read it.
  std::string modifiedTime = kNotModified;

 protected:
  void Start() override;

 private:
  engine::Routine EeaCheck(std::function<void(bool)> result);
  engine::Routine ChangeCheck(std::string storedDate, std::function<void(Privacy_Modified)> result);
};

}  // namespace game
