#pragma once

#include <map>
#include <string>

#include "game/foundation/value_table.h"

namespace game {

/// The publisher's event channel: every analytics event goes to the
/// publisher SDK's event call and, as a "gameplay" record, to the
/// business-intelligence collector (`TrelmUtil::SendDataToTrelmBI`). The
/// desktop stands in for the phone here; the SDK's event call itself adds
/// nothing to what the analytics line already shows. Main thread.
class TrelmAnalytics {
 public:
  using Texts = std::map<std::string, std::string>;

  /// The name-only form: {"eventName", "eventId", "isTimed"} as parameters.
  static void logEvent(const std::string& name, bool isTimed = false);
  /// The full form: hyphens leave the name, "eventName", "eventId" and
  /// "isTimed" are added when missing, and the counted names get "group_"
  /// in front.
  static void logEvent(std::string name, Texts parameters, bool isTimed = false);
  /// The end of the TEA stream, which is not transmitted.
  static void TEALogEvent(const std::string& name, const ValueTable& parameters) {}
  /// How often this run sent an event under its final name.
  static int SentCount(const std::string& name);
  /// Every name sent this run with its count, by name.
  static std::map<std::string, int> SentCounts();
};

}  // namespace game
