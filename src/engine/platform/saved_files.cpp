/*
 * Writes bytes to a new file named by stem, UTC second and counter, after creating the folder if
 * needed. The counter goes up until a name is free, and a failure is logged and gives back
 * nothing.
 */
#include "engine/platform/saved_files.h"

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {

std::optional<std::filesystem::path> SavedFiles::WriteNew(const std::filesystem::path& folder, std::string_view stem,
                                                          std::string_view extension,
                                                          std::span<const std::uint8_t> bytes, std::int64_t unixMs) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::Error("Could not create '", folder.string(), "': ", ec.message());
    return std::nullopt;
  }
  // Whole seconds are enough for the name: 1767225600000 ms becomes 1767225600 s, stamped
  // "20260101-000000".
  std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &utc);
  // Two files of the same second get -1 and -2. A failed write ends the search instead of trying
  // the next number.
  for (int n = 1; n < 10000; ++n) {
    auto file = folder / (std::string(stem) + "-" + stamp + "-" + std::to_string(n) + "." + std::string(extension));
    if (std::filesystem::exists(file, ec)) continue;
    if (!AtomicFile::Write(file, bytes)) {
      Log::Error("Could not write '", file.string(), "'");
      return std::nullopt;
    }
    return file;
  }
  Log::Error("No free file name in '", folder.string(), "'");
  return std::nullopt;
}

}  // namespace engine
