/*
 * Counts player milestones and writes attribution events to the service event log.
 * `ChangeSaveData` advances a counter in `m_saveData`, calls `SendNormalEvent` when the counter
 * hits its threshold, then stores the counters through `SaveData`; types without a counter go
 * straight to `SendNormalEvent`. `Init` has to come first: before it, events reach just the info
 * log and counting would start from zero over the stored values.
 */
#include "game/services/trelm_adjust_adapter.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/services/service_event_log.h"

namespace game {
namespace {

// The attribution project's event tokens: placeholders of this build, kept
// here and never written to a log.
constexpr std::array<std::pair<AdjustEventType, const char*>, 8> kTokens = {{
    {AdjustEventType::FreeCoin, "fc0001"},  {AdjustEventType::Level50, "lv5001"},
    {AdjustEventType::Tutorial, "tu0001"},  {AdjustEventType::LevelDIY, "di0001"},
    {AdjustEventType::ReviveWithAD, "rv0001"}, {AdjustEventType::WatchADMoreThan10Times, "wa1001"},
    {AdjustEventType::TryBlob, "tb0001"},   {AdjustEventType::MediationVideosWatched, "mv0001"},
}};

// Null for a value outside the table, which `SendNormalEvent` takes as nothing to send.
const char* TokenOf(AdjustEventType type) {
  for (const auto& [t, token] : kTokens) {
    if (t == type) return token;
  }
  return nullptr;
}

}  // namespace

const char* AdjustEventName(AdjustEventType type) {
  switch (type) {
    case AdjustEventType::FreeCoin: return "FreeCoin";
    case AdjustEventType::Level50: return "Level50";
    case AdjustEventType::Tutorial: return "Tutorial";
    case AdjustEventType::LevelDIY: return "LevelDIY";
    case AdjustEventType::ReviveWithAD: return "ReviveWithAD";
    case AdjustEventType::WatchADMoreThan10Times: return "WatchADMoreThan10Times";
    case AdjustEventType::TryBlob: return "TryBlob";
    case AdjustEventType::MediationVideosWatched: return "MediationVideosWatched";
  }
  return "";
}

void TrelmAdjustAdapter::Init() {
  engine::Log::Info("====>>Adjust Init:");
  m_saveData.level50 = engine::PlayerPrefs::GetInt("Adjust_Level50", 0);
  m_saveData.tutorial = engine::PlayerPrefs::GetInt("Adjust_Tutorial", 0);
  m_saveData.levelDIY = engine::PlayerPrefs::GetInt("Adjust_LevelDIY", 0);
  m_saveData.watchADMoreThan10Times = engine::PlayerPrefs::GetInt("Adjust_WatchADMoreThan10Times", 0);
  // Set once the counters are loaded; from here `SendNormalEvent` writes to the event log.
  started_ = true;
  ServiceEventLog::Write("attribution", {{"session", "start"}, {"environment", "sandbox"}});
}

void TrelmAdjustAdapter::SendNormalEvent(AdjustEventType type) {
  const char* token = TokenOf(type);
  engine::Log::Info("====>>Adjust SendNormalEvent:", AdjustEventName(type));
  // The token only decides whether the type is known; the line written below carries the event's
  // name instead.
  if (!started_ || !token) return;
  ServiceEventLog::Write("attribution", {{"event", AdjustEventName(type)}});
}

void TrelmAdjustAdapter::ChangeSaveData(AdjustEventType type) {
  switch (type) {
    case AdjustEventType::Level50:
      // A flag, not a count: it goes from 0 to 1 once, and the stored 1 keeps later runs from
      // sending again.
      if (m_saveData.level50 == 0) {
        m_saveData.level50 = 1;
        SendNormalEvent(type);
      }
      break;
    case AdjustEventType::Tutorial:
      if (m_saveData.tutorial == 0) {
        m_saveData.tutorial = 1;
        SendNormalEvent(type);
      }
      break;
    case AdjustEventType::LevelDIY:
      // Compares after the increment: a stored 4 becomes 5 and sends, 5 becomes 6 and stays
      // silent.
      if (++m_saveData.levelDIY == 5) SendNormalEvent(type);
      break;
    case AdjustEventType::WatchADMoreThan10Times:
      // Sent at the tenth call exactly, when 9 becomes 10.
      if (++m_saveData.watchADMoreThan10Times == 10) SendNormalEvent(type);
      break;
    default:
      break;
  }
  // Also reached by types without a counter, which rewrites unchanged values.
  SaveData();
}

void TrelmAdjustAdapter::SaveData() const {
  engine::PlayerPrefs::SetInt("Adjust_Level50", m_saveData.level50);
  engine::PlayerPrefs::SetInt("Adjust_Tutorial", m_saveData.tutorial);
  engine::PlayerPrefs::SetInt("Adjust_LevelDIY", m_saveData.levelDIY);
  engine::PlayerPrefs::SetInt("Adjust_WatchADMoreThan10Times", m_saveData.watchADMoreThan10Times);
}

}  // namespace game
