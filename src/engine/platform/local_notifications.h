#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WallClock;

/// One scheduled local notification.
struct LocalNotification {
  int id = 0;  ///< 0 when scheduling: the scheduler picks a new one
  std::string title;
  std::string text;
  std::int64_t fireTimeUnixMs = 0;  ///< calendar time, see WallClock
  int smallIcon = 0;
  std::array<float, 4> smallIconColour{1, 1, 1, 1};
};

/// The phone's local notification scheduler. On the desktop the schedule is
/// kept in "notifications.json" in the data folder (so it survives a
/// restart), and each notification is logged when it falls due while the
/// game runs, then dropped. Times are calendar time from the wall clock, so
/// they hold across runs. Main thread.
class LocalNotifications {
 public:
  /// The running engine's (the platform system's).
  static LocalNotifications& Current();

  LocalNotifications(std::filesystem::path file, std::shared_ptr<WallClock> clock);

  /// Schedules a notification; one with the same id is replaced. Returns its id.
  int Schedule(LocalNotification notification);
  /// Schedules one `delaySeconds` from now. Returns its id.
  int ScheduleIn(double delaySeconds, std::string title, std::string text, int smallIcon = 0,
                 std::array<float, 4> smallIconColour = {1, 1, 1, 1});
  /// False when no notification has that id.
  bool Cancel(int id);
  void CancelAll();
  /// Those still to come, soonest first.
  std::vector<LocalNotification> Pending() const;

  /// Once per frame: logs and drops every notification that is due.
  void Tick();
  void SetClock(std::shared_ptr<WallClock> clock) { clock_ = std::move(clock); }

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::shared_ptr<WallClock> clock_;
  std::vector<LocalNotification> pending_;
  int nextId_ = 1;
};

}  // namespace engine
