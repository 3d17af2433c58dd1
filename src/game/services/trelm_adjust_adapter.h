#pragma once

#include <string>

namespace game {

/// The attribution event types.
enum class AdjustEventType {
  FreeCoin = 0, Level50 = 1, Tutorial = 2, LevelDIY = 3, ReviveWithAD = 4, WatchADMoreThan10Times = 5,
  TryBlob = 6, MediationVideosWatched = 20
};

/// The name of an attribution event type ("LevelDIY"); "" for another value.
const char* AdjustEventName(AdjustEventType type);

/// Drives the attribution service: maps the game's event types to the
/// service's event tokens and keeps four milestone counters in the stored
/// settings "Adjust_Level50", "Adjust_Tutorial", "Adjust_LevelDIY" and
/// "Adjust_WatchADMoreThan10Times". The service stands in as "attribution"
/// lines of the service event log. The app token and the event tokens are
/// configuration; none of them is written to a log. Main thread.
class TrelmAdjustAdapter {
 public:
  struct EventSaveData {
    int level50 = 0;
    int tutorial = 0;
    int levelDIY = 0;
    int watchADMoreThan10Times = 0;
  };

  /// Reads the counters and starts the service. Once, at the publisher
  /// bridge's set-up.
  void Init();
  /// Tracks the event the type maps to.
  void SendNormalEvent(AdjustEventType type);
  /// Advances a milestone, sends it when it is reached, and stores the counters.
  void ChangeSaveData(AdjustEventType type);
  /// Writes the four counters to their stored settings.
  void SaveData() const;

  const EventSaveData& saveData() const { return m_saveData; }

 private:
  EventSaveData m_saveData;
  bool started_ = false;
};

}  // namespace game
