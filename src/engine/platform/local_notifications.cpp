/*
 * Holds the pending notifications in a list sorted by fire time and mirrors it to a JSON file. The
 * constructor loads the file, and later changes to the list rewrite it whole. Tick relies on the
 * order: it takes due entries from the front and stops at the first that is not.
 */
#include "engine/platform/local_notifications.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/platform/saved_files.h"
#include "engine/platform/wall_clock.h"

namespace engine {
namespace {

constexpr std::size_t kMaxScheduleFileBytes = 1u << 20;

}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path file, std::shared_ptr<WallClock> clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
  Load();
}

int LocalNotifications::Schedule(LocalNotification notification) {
  if (notification.id <= 0) notification.id = nextId_;
  // Stays above the ids seen so far, so a picked id cannot clash: after a caller schedules id 7,
  // the next picked one is at least 8.
  nextId_ = std::max(nextId_, notification.id + 1);
  // The old entry goes before the search, since erasing would invalidate the insert position.
  std::erase_if(pending_, [&](const LocalNotification& n) { return n.id == notification.id; });
  // upper_bound places the new entry after those with the same time, so ties fire in the order
  // they were scheduled.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), notification.fireTimeUnixMs,
                             [](std::int64_t t, const LocalNotification& n) { return t < n.fireTimeUnixMs; });
  int id = notification.id;
  pending_.insert(at, std::move(notification));
  Save();
  return id;
}

int LocalNotifications::ScheduleIn(double delaySeconds, std::string title, std::string text, int smallIcon,
                                   std::array<float, 4> smallIconColour) {
  LocalNotification n;
  n.title = std::move(title);
  n.text = std::move(text);
  // Seconds become whole milliseconds: 1.5 adds 1500. A negative delay gives a time already past,
  // due at the next Tick.
  n.fireTimeUnixMs = clock_->NowUnixMs() + static_cast<std::int64_t>(delaySeconds * 1000);
  n.smallIcon = smallIcon;
  n.smallIconColour = smallIconColour;
  return Schedule(std::move(n));
}

bool LocalNotifications::Cancel(int id) {
  // An unknown id leaves the file unwritten.
  if (std::erase_if(pending_, [id](const LocalNotification& n) { return n.id == id; }) == 0) return false;
  Save();
  return true;
}

void LocalNotifications::CancelAll() {
  if (pending_.empty()) return;
  pending_.clear();
  Save();
}

std::vector<LocalNotification> LocalNotifications::Pending() const { return pending_; }

void LocalNotifications::Tick() {
  if (pending_.empty()) return;
  std::int64_t now = clock_->NowUnixMs();
  std::size_t due = 0;
  // With times 100, 200 and 300 and now = 200, the first two are logged and due ends at 2.
  while (due < pending_.size() && pending_[due].fireTimeUnixMs <= now) {
    Log::Info("Notification: ", pending_[due].title, ": ", pending_[due].text);
    ++due;
  }
  // Frames with nothing due never touch the disk, and several due at once cost one write.
  if (due == 0) return;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
  Save();
}

void LocalNotifications::Load() {
  std::error_code ec;
  // No file yet is normal, as on a first run, and is not logged as an error.
  if (!std::filesystem::exists(file_, ec)) return;
  auto bytes = AtomicFile::Read(file_, kMaxScheduleFileBytes);
  // With exceptions off, a syntax error yields a discarded value and a failed read a null one.
  // Neither is an array, so both end in the branch below.
  auto json = bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
  if (!json.is_array()) {
    Log::Error("Notifications: '", file_.string(), "' is damaged; starting with none");
    return;
  }
  for (const auto& item : json) {
    // Caught per entry, so one bad entry does not cost the rest. A missing id, title, text or time
    // throws; a missing icon or colour takes its default.
    try {
      LocalNotification n;
      n.id = item.at("id").get<int>();
      n.title = item.at("title").get<std::string>();
      n.text = item.at("text").get<std::string>();
      n.fireTimeUnixMs = item.at("fireTime").get<std::int64_t>();
      n.smallIcon = item.value("smallIcon", 0);
      n.smallIconColour = item.value("smallIconColour", n.smallIconColour);
      // Only positive ids are valid, since Schedule reads zero or less as a request for a new one.
      if (n.id <= 0) continue;
      pending_.push_back(std::move(n));
      nextId_ = std::max(nextId_, pending_.back().id + 1);
    } catch (const nlohmann::json::exception& e) {
      Log::Error("Notifications: skipped a damaged entry: ", e.what());
    }
  }
  // Restores the order Schedule and Tick depend on, whatever order the file had; ties keep their
  // file order.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireTimeUnixMs < b.fireTimeUnixMs; });
}

void LocalNotifications::Save() const {
  nlohmann::json json = nlohmann::json::array();
  for (const auto& n : pending_) {
    json.push_back({{"id", n.id},
                    {"title", n.title},
                    {"text", n.text},
                    {"fireTime", n.fireTimeUnixMs},
                    {"smallIcon", n.smallIcon},
                    {"smallIconColour", n.smallIconColour}});
  }
  // Texts come from translations: keep bytes that are not UTF-8 rather than throw.
  std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  AtomicFile::Write(file_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace engine
